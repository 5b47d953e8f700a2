// What the controls put on the page: texts, boxes, fonts, alignment and word wrap.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <ostream>

#include "printing/pagerenderer.h"
#include "printing/textmeasure.h"
#include "reportbuilders.h"

// Generates small reports into a PageStore and reads back the PageItem that a control left there:
// text, font, flags and a box in millimetres from the paper's corner. Controls are placed relative
// to their band, so expected boxes add the margins, and items stand in the order in which their
// controls were added. Expected text widths and baselines are measured with font helpers instead
// of being written down, since they depend on the installed fonts. Two parameterised suites cover
// texts without word wrap: one for shrinking to fit, one for texts still too wide at the smallest
// size.
TEST(ReportControls, anAutoSizedLabelTakesTheWidthOfItsTextAndAFixedOneKeepsItsBox)
{
    Report report;
    Band *band = report.addBand(BandKind::Title, 20);
    ReportLabel *title = band->addLabel(QStringLiteral("Quorvadin Buchungsliste, Zahlungsdatum 01.05.2003 - 31.05.2003"),
                                        QRectF(0, 0, 0, 6.35));
    title->autoSize = true;
    title->font = TestFont(12, true);
    band->addLabel(QStringLiteral("fest"), QRectF(100, 10, 30, 5), Qt::AlignRight);
    PageStore store;
    report.generate(store);
    const Page &page = store.page(1);
    ASSERT_EQ(page.items.size(), 2u);
    const double width = TextWidthMm(TestFont(12, true), title->caption);
    EXPECT_NEAR(page.items[0].boxMm.width(), width, 1e-9);
    EXPECT_GT(width, 100.0); // a 12 pt bold title of 63 characters is far wider than any column
    EXPECT_LT(width, 190.0);
    EXPECT_FALSE(page.items[0].flags & Qt::TextWordWrap);
    // Designed at 100, 10 in the band and printed at 110, 20: the left and top margins of 10 mm
    // are added to the band's coordinates.
    EXPECT_EQ(page.items[1].boxMm, QRectF(110, 20, 30, 5));
    EXPECT_TRUE(page.items[1].flags & Qt::AlignRight);
    EXPECT_TRUE(page.items[1].flags & Qt::TextWordWrap);
    EXPECT_EQ(page.items[1].font, report.font);
    EXPECT_EQ(report.font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(report.font.pointSizeF(), 10.0);
}

TEST(ReportControls, systemDataPrintsTheGenerationTimeInShortDateAndLongTime)
{
    Report report;
    report.addBand(BandKind::Title, 5)->addSysData(ReportSysData::Kind::DateTime, QRectF(0, 0, 40, 5));
    // Times taken on both sides of generate() allow for a run across midnight, where the printed
    // date may be either day.
    const QDateTime before = QDateTime::currentDateTime();
    PageStore store;
    report.generate(store);
    const QString text = store.page(1).items.at(0).text;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$")).match(text).hasMatch())
        << text.toStdString();
    const QDateTime after = QDateTime::currentDateTime();
    const QString date = text.left(10);
    EXPECT_TRUE(date == before.date().toString(QStringLiteral("dd.MM.yyyy"))
                || date == after.date().toString(QStringLiteral("dd.MM.yyyy")));
}

TEST(ReportControls, anExpressionIsComputedFromTheCurrentRow)
{
    MemoryDataSet accounts(QStringList{QStringLiteral("Art")});
    accounts.addRow({QStringLiteral("Einnahmen")});
    accounts.addRow({QStringLiteral("Miete")});
    Report report;
    report.DataSet = &accounts;
    Band *detail = report.addBand(BandKind::Detail, 5.29);
    // The lambda reads the data set itself, so its result depends on the row the report stands on
    // when it is called.
    detail->addExpression([&] {
        return accounts.displayText(QStringLiteral("Art")) == QLatin1String("Einnahmen") ? QString()
                                                                                          : QStringLiteral("Ausgaben - ");
    }, QRectF(0, 0, 31.75, 5.29));
    detail->addDataText(&accounts, QStringLiteral("Art"), QRectF(31.75, 0, 105.83, 5.29));
    PageStore store;
    report.generate(store);
    // Three texts, not four: on the first row the expression gives an empty string, which does not
    // appear in pageTexts().
    EXPECT_EQ(store.pageTexts(1), (QStringList{QStringLiteral("Einnahmen"), QStringLiteral("Ausgaben - "),
                                               QStringLiteral("Miete")}));
}

// ---- neighbours never touch ------------------------------------------------------------------

struct FitCase
{
    const char *name;
    QString text;
    double boxWidth;   // 0: an auto-sized label, whose room is the band's width from its left
    double boxLeft;
    bool shrinks;
};
// GoogleTest calls this to show a case in its output; without it the struct would be printed as
// raw bytes.
void PrintTo(const FitCase &c, std::ostream *os) { *os << c.name; }

class OneLineTexts : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(OneLineTexts, keepTheirLineAndPrintSmallerOnlyWhenWiderThanTheirRoom)
{
    const FitCase &c = GetParam();
    Report report;
    Band *band = report.addBand(BandKind::Title, 10);
    ReportLabel *label = band->addLabel(c.text, QRectF(c.boxLeft, 0, c.boxWidth, 5), Qt::AlignRight);
    label->font = TestFont(12, true);
    label->autoSize = c.boxWidth == 0;
    label->wordWrap = false;
    PageStore store;
    report.generate(store);
    const PageItem &item = store.page(1).items.at(0);
    // The amount in the narrow column has 20 mm, for example; a title with boxWidth 0 and boxLeft
    // 0 has the whole band width.
    const double room = c.boxWidth == 0 ? report.bandWidthMm() - c.boxLeft : c.boxWidth;
    EXPECT_EQ(item.text, c.text);
    EXPECT_FALSE(item.flags & Qt::TextWordWrap);
    EXPECT_LE(TextWidthMm(item.font, c.text), room);
    EXPECT_LE(item.boxMm.right(), report.marginsMm.left() + c.boxLeft + room + 1e-9);
    EXPECT_TRUE(item.font.bold());
    if (!c.shrinks) {
        EXPECT_EQ(item.font.pointSizeF(), 12.0);
        return;
    }
    EXPECT_LT(item.font.pointSizeF(), 12.0);
    // The largest half-point size that fits: half a point more would not.
    QFont larger = item.font;
    larger.setPointSizeF(item.font.pointSizeF() + 0.5);
    EXPECT_GT(TextWidthMm(larger, c.text), room);
    // Halves are exact in binary floating point, so the remainder is exactly 0 for a whole or half
    // size.
    EXPECT_DOUBLE_EQ(std::fmod(item.font.pointSizeF(), 0.5), 0.0);
    // The smaller text stands on the baseline that the designed font would have had.
    const double top = report.marginsMm.top();
    // The ascent shrinks with the font, so the box top moves down by the difference of the two
    // ascents.
    EXPECT_NEAR(item.boxMm.top() + AscentMm(item.font), top + AscentMm(TestFont(12, true)), 1e-9);
    EXPECT_NEAR(item.boxMm.bottom(), top + 5.0, 1e-9);
}

// The lambda makes the case name part of the test name, so names must be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneLineTexts,
    ::testing::Values(
        FitCase{"amountThatFits", QStringLiteral("1.234,50 €"), 33.07, 66.15, false},
        FitCase{"largestAmountInANarrowColumn", QStringLiteral("999.999.999,99 €"), 20.0, 159.0, true},
        FitCase{"titleThatFitsTheBand", QStringLiteral("Quorvadin Buchungsliste"), 0, 0, false},
        FitCase{"titleWiderThanTheBand",
                QStringLiteral("Quorvadin Buchungsliste Abschreibungen auf Sachanlagen und Betriebsausstat, "
                               "Zahlungsdatum 01.01.2026 - 31.12.2026"),
                0, 0, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReportControls, aWrappedTextTallerThanItsBandKeepsOnlyTheLinesThatFitWhole)
{
    Report report;
    Band *detail = report.addBand(BandKind::Title, 5.29);
    const QString text = QStringLiteral("Eine Buchung mit einem Text, der für eine einzige Zeile der Spalte zu lang ist");
    detail->addLabel(text, QRectF(0, 0, 40, 12));
    PageStore store;
    report.generate(store);
    const PageItem &item = store.page(1).items.at(0);
    // The box ends at the band's lower edge and holds whole lines only, none wrapped anew.
    EXPECT_NEAR(item.boxMm.height(), 5.29, 1e-9);
    // The text is already cut to its lines; with the wrap flag it could be broken again when
    // painted.
    EXPECT_FALSE(item.flags & Qt::TextWordWrap);
    EXPECT_FALSE(item.flags & Qt::TextDontClip);
    EXPECT_TRUE(text.startsWith(item.text));
    EXPECT_FALSE(item.text.contains(QLatin1Char('\n'))); // one line of 10 pt fits 5.29 mm, two do not
    EXPECT_LE(TextWidthMm(item.font, item.text), 40.0);
    // An empty text would pass the checks above, so this makes sure that something was printed.
    EXPECT_GT(item.text.size(), 5);
}

TEST(ReportControls, aWrappedTextThatFitsItsBandIsLeftToWrap)
{
    Report report;
    Band *band = report.addBand(BandKind::Title, 20);
    const QString text = QStringLiteral("Zwei Zeilen passen in diese hohe Box hinein");
    band->addLabel(text, QRectF(0, 0, 40, 12));
    PageStore store;
    report.generate(store);
    const PageItem &item = store.page(1).items.at(0);
    // With a 12 mm box inside a 20 mm band nothing has to be cut: the text stays whole and the
    // flag leaves the line breaking to the painting.
    EXPECT_EQ(item.text, text);
    EXPECT_TRUE(item.flags & Qt::TextWordWrap);
    EXPECT_NEAR(item.boxMm.height(), 12.0, 1e-9);
}

TEST(ReportControls, wrapTextCountsTheLinesThatFitAndAlwaysKeepsTheFirst)
{
    const QFont font = TestFont(10, false);
    const QString text = QStringLiteral("eins zwei drei vier fünf sechs sieben acht neun zehn elf zwölf");
    const WrappedText tall = WrapText(font, text, 30, 100);
    ASSERT_GT(tall.lines.size(), 2);
    EXPECT_EQ(tall.fitting, int(tall.lines.size()));
    // The space at a break belongs to neither line, so joining with single spaces gives the text
    // back.
    EXPECT_EQ(tall.lines.join(QLatin1Char(' ')), text);
    EXPECT_EQ(WrapText(font, text, 30, 9).fitting, 2);
    // 1 mm is too low for even one line of 10 pt, yet one is still reported as fitting.
    EXPECT_EQ(WrapText(font, text, 30, 1).fitting, 1);
}

// ---- the smallest readable size ----------------------------------------------------------------

struct SmallestCase
{
    const char *name;
    QString text;
    // May be less than bandHeight; the lines may then use the band's room below the box.
    double boxHeight;
    double bandHeight;
    double neighbourBelow; // top of a control under the text in the band; 0 for none
    int lines;
    // True when text is left over after the last line, which then ends with an ellipsis.
    bool cut;
};
void PrintTo(const SmallestCase &c, std::ostream *os) { *os << c.name; }

class OneLineTextsAtTheSmallestSize : public ::testing::TestWithParam<SmallestCase>
{
};

TEST_P(OneLineTextsAtTheSmallestSize, takeFurtherLinesWhereTheRowHasRoomAndAreCutWithAnEllipsisBeyond)
{
    const SmallestCase &c = GetParam();
    constexpr double Width = 30.0;
    Report report;
    Band *band = report.addBand(BandKind::Title, c.bandHeight);
    ReportLabel *label = band->addLabel(c.text, QRectF(20, 0, Width, c.boxHeight));
    label->wordWrap = false;
    // The neighbour is added second, so items.at(0) stays the text under test. It spans 0 to 100
    // mm and so lies under the label's 20 to 50 mm, where further lines would run into it.
    if (c.neighbourBelow > 0)
        band->addLabel(QStringLiteral("darunter"), QRectF(0, c.neighbourBelow, 100, 4));
    PageStore store;
    report.generate(store);
    const PageItem &item = store.page(1).items.at(0);
    // Each case is too wide for 30 mm even at this size, so shrinking stops here and breaking into
    // lines takes over.
    EXPECT_EQ(item.font.pointSizeF(), SmallestReadablePt);
    const QStringList lines = item.text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), c.lines) << item.text.toStdString();
    for (const QString &line : lines)
        EXPECT_LE(TextWidthMm(item.font, line), Width) << line.toStdString();
    EXPECT_EQ(lines.last().endsWith(QChar(0x2026)), c.cut) << item.text.toStdString();
    // What is printed is the text's beginning, broken between lines only.
    const QString printed = QString(item.text).remove(QChar(0x2026)).remove(QLatin1Char('\n'));
    // Spaces are taken out of both sides because a break between words drops the space, while a
    // break inside a long word has none to drop.
    EXPECT_TRUE(QString(c.text).remove(QLatin1Char(' ')).startsWith(QString(printed).remove(QLatin1Char(' '))));
    // The lines stay in the row and above the control below.
    const double top = report.marginsMm.top();
    EXPECT_LE(item.boxMm.bottom(), top + (c.neighbourBelow > 0 ? c.neighbourBelow : c.bandHeight) + 1e-9);
    EXPECT_GE(item.boxMm.top(), top - 1e-9);
    EXPECT_LE(lines.size() * TextMeasure::of(item.font).lineHeightMm(), item.boxMm.height() + 0.01);
    EXPECT_FALSE(item.flags & Qt::TextDontClip);
}

// One word without a space, so it can only be broken inside. With 15 letters to a line it needs
// four lines, 15 + 15 + 15 + 5; where fewer fit, it is cut.
const QString FiftyW(50, QLatin1Char('W'));

INSTANTIATE_TEST_SUITE_P(
    Cases, OneLineTextsAtTheSmallestSize,
    ::testing::Values(
        // A row of 5.29 mm holds two lines of 6 pt: 15 W fit a line of 30 mm.
        SmallestCase{"twoLinesInARowThatHoldsThem", QString(25, QLatin1Char('W')), 5.29, 5.29, 0, 2, false},
        SmallestCase{"theSecondLineCutWhenTwoDoNotHoldIt", FiftyW, 5.29, 5.29, 0, 2, true},
        SmallestCase{"wordsBreakBetweenThem", QStringLiteral("Geringwertige Wirtschaftsgüter Fremdleistungen"), 4.5,
                     6.09, 0, 2, false},
        // A box lower than its band may take the band's room below it...
        SmallestCase{"theBandsRoomBelowALowBox", FiftyW, 2.5, 10.0, 0, 4, false},
        // ...but not the room of a control under it, nor more than the band.
        SmallestCase{"notIntoTheControlBelow", FiftyW, 2.5, 10.0, 5.0, 2, true},
        SmallestCase{"oneLineCutWhenTheRowHoldsOnlyOne", FiftyW, 4.0, 4.0, 0, 1, true}),
    [](const auto &info) { return std::string(info.param.name); });
