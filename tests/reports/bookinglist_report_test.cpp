// The booking list through the program's "Drucken" menu: title, selection, lines, total, layout.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include "base/datetime.h"
#include "journal/qd1u1.h"
#include "printing/pagerenderer.h"
#include "printing/pagestore.h"
#include "printing/previewcontrol.h"
#include "printing/report.h"
#include "reports/previewframe.h"
#include "reports/qd1u4.h"
#include "session/sharedstate.h"
#include "support/appfixture.h"
#include "support/pageitems.h"

namespace {

constexpr double May1 = 37742;  // 1 May 2003, the first day of the period at start-up
constexpr double May31 = 37772; // its last day

// Where the bands of page 1 start: margin 10 + page header 10.58, then title 17.99 and column
// header 7.41; every booking line is 5.29 high.
constexpr double TitleTop = 20.58;
// Each band starts where the one above ends: 20.58 + 17.99 = 38.57 and 38.57 + 7.41 = 45.98.
// Booking line n, counted from 0, is therefore at FirstLineTop + n * LineHeight.
constexpr double ColumnHeaderTop = 38.57;
constexpr double FirstLineTop = 45.98;
constexpr double LineHeight = 5.29;

// The usual order is to fill the store, call start(), choose an account if needed, run the
// command, and then read the pages and captions of the preview window. A test may change the store
// or a selector afterwards and run the command again.
class BookingListReport : public AppFixture
{
protected:
    // Chooses an account in the main window's selector as the user does (0: all accounts).
    void chooseAccount(int position)
    {
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user. Without the emit below, a handler of that signal would not learn of the change.
        MainForm->ComboBox1->setCurrentIndex(position);
        emit MainForm->ComboBox1->activated(position);
    }
    void runCommand()
    {
        // The action is triggered directly, and the pending events are handled before the test
        // looks at the result.
        MainForm->Rechnugen1->trigger();
        ProcessEvents();
    }
    const PageStore &pages() const { return *PreviewForm1->QRPreview1->store(); }
    // Pages count from 1. A test that expects no page has to ask pageCount() and must not come
    // here.
    const Page &page1() const { return pages().page(1); }
};

} // namespace

// One selection in the account selector with the title, filter and lines it must give. The
// position is that of the selector, where 0 means all accounts; for the account added in the test
// it is also its key, 2.
struct TitleCase
{
    const char *name;
    int accountPosition;
    const char *title;
    const char *filter;
    // The booking texts that must be on the page; the test checks that its other booking is
    // absent.
    QStringList listed;
};
// Shows the case's name in test output. It stands in the same namespace as its type, so that
// GoogleTest finds it by argument-dependent lookup.
void PrintTo(const TitleCase &c, std::ostream *os) { *os << c.name; }

class BookingListTitle : public BookingListReport, public ::testing::WithParamInterface<TitleCase>
{
};

TEST_P(BookingListTitle, theTitleAndTheSelectionFollowTheAccountSelector)
{
    const qint64 miete = store.addAccount(QStringLiteral("Miete"));
    // The booking below and the expected filter "[ArtRechnung]=2" both rely on this key, so the
    // test stops here if the store assigns another one.
    ASSERT_EQ(miete, 2);
    // The arguments are text, account key, invoice date, payment date and amount in
    // ten-thousandths: 5000000 is 500.00.
    store.addBooking(QStringLiteral("Honorar"), 1, May1, May1 + 3, 5000000);
    store.addBooking(QStringLiteral("Miete Mai"), 2, May1, May1 + 4, 750000);
    start();
    chooseAccount(GetParam().accountPosition);
    runCommand();

    EXPECT_EQ(PreviewForm1->TitleText, QString::fromUtf8(GetParam().title));
    EXPECT_EQ(PreviewForm1->KTRechnungen1.filter(), QString::fromUtf8(GetParam().filter));
    // The filter's text and its switch are separate properties, so the right text alone would not
    // show that it is in force.
    EXPECT_TRUE(PreviewForm1->KTRechnungen1.filtered());
    // The title prints whole in Arial 12 bold at the band's left edge.
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page1(), PreviewForm1->TitleText),
                           {10.0, TitleTop, -1, 6.35, 12, true, Qt::AlignLeft}));
    // Counting the items also catches a booking printed twice, which a plain search would miss.
    for (const QString &fima : {QStringLiteral("Honorar"), QStringLiteral("Miete Mai")})
        EXPECT_EQ(ItemsWithText(page1(), fima).size(), GetParam().listed.contains(fima) ? 1u : 0u)
            << fima.toStdString();
    // The list holds the bookings that the journal grid shows.
    EXPECT_EQ(PreviewForm1->KTRechnungen1.recordCount(), MainForm->KTRechnungen1.recordCount());
}

// The filters hold the day numbers of the period, 37742 to 37772 with both ends included, while
// the titles show the same days as dates. The names become part of the test names, so they may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Accounts, BookingListTitle,
    ::testing::Values(
        TitleCase{"allAccounts", 0, "Quorvadin Buchungsliste, Zahlungsdatum 01.05.2003 - 31.05.2003",
                  "[Zahlungseingang]>=37742 and [Zahlungseingang]<=37772",
                  {QStringLiteral("Honorar"), QStringLiteral("Miete Mai")}},
        TitleCase{"oneAccount", 2, "Quorvadin Buchungsliste Miete, Zahlungsdatum 01.05.2003 - 31.05.2003",
                  "[ArtRechnung]=2 and [Zahlungseingang]>=37742 and [Zahlungseingang]<=37772",
                  {QStringLiteral("Miete Mai")}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BookingListReport, storedTextsWithLineBreaksPrintOnOneLine)
{
    // Written by another program: the breaks are the store's, and it keeps them.
    const qint64 account = store.addAccount(QStringLiteral("x"));
    // char(13, 10) is a carriage return and a line feed; together they must print as one blank,
    // not two.
    store.exec(QStringLiteral("UPDATE Art SET Art = 'Büro' || char(13, 10) || 'bedarf' WHERE ID = %1").arg(account));
    store.addBooking(QStringLiteral("x"), int(account), May1, May1 + 1, 10000);
    store.exec(QStringLiteral("UPDATE Rechnungen SET Fima = 'Müller' || char(10) || 'Bau' || char(9) || 'GmbH'"));
    start();
    chooseAccount(2);
    runCommand();
    // The checks below read page 1 only, so they cover the whole report only if there is no second
    // page.
    ASSERT_EQ(pages().pageCount(), 1);
    EXPECT_NE(ItemWithText(page1(), QStringLiteral("Müller Bau GmbH")), nullptr);
    EXPECT_NE(ItemWithText(page1(), QStringLiteral("Büro bedarf")), nullptr);
    for (const PageItem &item : page1().items) {
        EXPECT_FALSE(item.text.contains(QLatin1Char('\n')) || item.text.contains(QLatin1Char('\r'))
                     || item.text.contains(QLatin1Char('\t')))
            << item.text.toStdString();
    }
    EXPECT_TRUE(PreviewForm1->TitleText.endsWith(QStringLiteral("Büro bedarf, Zahlungsdatum 01.05.2003 - 31.05.2003")))
        << PreviewForm1->TitleText.toStdString();
    // The blanks are made for printing only: after the report the stored text still has its line
    // feed and tab.
    EXPECT_EQ(store.query(QStringLiteral("SELECT Fima FROM Rechnungen")).at(0).at(0).toString(),
              QStringLiteral("Müller\nBau\tGmbH"));
}

TEST_F(BookingListReport, anAccountNameOfFiftyCharactersPrintsWholeInTheTitle)
{
    const QString name = QStringLiteral("Abschreibungen auf Sachanlagen und Betriebsausstat");
    // Guards the literal: the case is about a name of exactly 50 characters, and an edit to the
    // text could change that unnoticed.
    ASSERT_EQ(name.size(), 50);
    store.addAccount(name);
    store.addBooking(QStringLiteral("AfA"), 2, May1, May1 + 1, 10000);
    start();
    chooseAccount(2);
    runCommand();
    const QString title = QStringLiteral("Quorvadin Buchungsliste ") + name
        + QStringLiteral(", Zahlungsdatum 01.05.2003 - 31.05.2003");
    // The search is for the complete title in a single item. A title that was cut or split gives a
    // null pointer, and the test then stops and prints the texts the page does hold.
    const PageItem *item = ItemWithText(page1(), title);
    ASSERT_NE(item, nullptr) << pages().pageTexts(1).join(QLatin1Char('|')).toStdString();
    // Wider than the 190 mm band in 12 pt: the whole title, period included, keeps its one line
    // inside the band in a smaller font.
    EXPECT_LE(item->boxMm.right(), 200.0 + 0.005);
    EXPECT_LT(item->font.pointSizeF(), 12.0);
    EXPECT_GE(item->font.pointSizeF(), 6.0);
    // The width is measured with the item's own font, so this shows that the reduced size is
    // really small enough for the text, not merely smaller than 12 pt.
    EXPECT_LE(TextWidthMm(item->font, title), 190.0);
    EXPECT_TRUE(item->font.bold());
}

TEST_F(BookingListReport, onlyBookingsPaidWithinThePeriodBothEndsIncludedAreListed)
{
    // The amounts double from booking to booking: 1, 2, 4, 8, 16 and 32 euros. Each selection of
    // them has its own sum, so a total of 3.00 can only come from the first two.
    store.addBooking(QStringLiteral("erster Tag"), 1, May1, May1, 10000);
    store.addBooking(QStringLiteral("letzter Tag"), 1, May1, May31, 20000);
    store.addBooking(QStringLiteral("Tag davor"), 1, May1, May1 - 1, 40000);
    store.addBooking(QStringLiteral("Tag danach"), 1, May1, May31 + 1, 80000);
    // The invoice date lies in May but there is no payment date, so this booking would appear if
    // the list went by invoices. The next one tests the same with a payment in June.
    store.addBooking(QStringLiteral("ohne Zahlung"), 1, May1 + 2, 0, 160000);
    store.addBooking(QStringLiteral("Rechnung im Mai, Zahlung im Juni"), 1, May1 + 5, May31 + 10, 320000);
    start();
    runCommand();
    const QStringList texts = pages().pageTexts(1);
    EXPECT_TRUE(texts.contains(QStringLiteral("erster Tag")));
    EXPECT_TRUE(texts.contains(QStringLiteral("letzter Tag")));
    for (const char *outside : {"Tag davor", "Tag danach", "ohne Zahlung", "Rechnung im Mai, Zahlung im Juni"})
        EXPECT_FALSE(texts.contains(QString::fromUtf8(outside))) << outside;
    EXPECT_TRUE(texts.contains(QStringLiteral("Summe: 3,00 €")));
}

TEST_F(BookingListReport, aBookingLineShowsTheFieldsDisplayTextsInTheirColumns)
{
    store.addAccount(QStringLiteral("Büromaterial"));
    // The opposite of the unpaid May invoice: the invoice is from April, yet the booking is listed
    // because it was paid on 9 May. The amount 12345000 is 1,234.50.
    store.addBooking(QStringLiteral("Papier & Toner"), 2, EncodeDate(2003, 4, 28), EncodeDate(2003, 5, 9), 12345000);
    start();
    runCommand();
    const Page &page = page1();
    // The comparison covers the whole line, so it also fails on a sixth text or on columns in
    // another order.
    EXPECT_EQ(TextsOnLine(page, FirstLineTop),
              (QStringList{QStringLiteral("Papier & Toner"), QStringLiteral("Büromaterial"), QStringLiteral("28.04.2003"),
                           QStringLiteral("09.05.2003"), QStringLiteral("1.234,50 €")}));
    // A placement gives left, top, width and height in millimetres, then the font size, bold or
    // not, and the alignment. Left positions count from the page's edge, so 10.0 is the margin.
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QStringLiteral("Papier & Toner")),
                           {10.0, FirstLineTop, 80.0, LineHeight, 10, false, Qt::AlignLeft}));
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QStringLiteral("Büromaterial")),
                           {91.0, FirstLineTop, 30.0, LineHeight, 10, false, Qt::AlignLeft}));
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QStringLiteral("28.04.2003")),
                           {123.0, FirstLineTop, 20.0, LineHeight, 10, false, Qt::AlignRight}));
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QStringLiteral("09.05.2003")),
                           {148.0, FirstLineTop, 20.0, LineHeight, 10, false, Qt::AlignRight}));
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QStringLiteral("1.234,50 €")),
                           {169.0, FirstLineTop, 20.0, LineHeight, 10, false, Qt::AlignRight}));
}

TEST_F(BookingListReport, theColumnTitlesAndTheTotalStandAtTheirPlacesInBold)
{
    store.addBooking(QStringLiteral("Honorar"), 1, May1, May1, 10000);
    start();
    runCommand();
    const Page &page = page1();
    // The headings are aligned left even above the date and amount columns, whose values are
    // aligned right. Their positions also differ slightly from those of the lines, 90.96 against
    // 91.0 and 168.75 against 169.0, so one set cannot stand in for the other.
    const Placement headings[] = {
        {10.0, ColumnHeaderTop, 18.00, 5.29, 10, true, Qt::AlignLeft},
        {90.96, ColumnHeaderTop, 30.16, 5.29, 10, true, Qt::AlignLeft},
        {123.24, ColumnHeaderTop, 20.11, 5.29, 10, true, Qt::AlignLeft},
        {148.11, ColumnHeaderTop, 20.11, 5.29, 10, true, Qt::AlignLeft},
        {168.75, ColumnHeaderTop, 20.11, 5.29, 10, true, Qt::AlignLeft},
    };
    const char *captions[] = {"Firma", "Konto", "Rechnung", "Zahlung", "Nettobetrag"};
    // Caption and placement are paired by index, so both arrays must keep the same order and
    // length.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QString::fromUtf8(captions[i])), headings[i])) << captions[i];
    // The summary follows the one line; the total ends at 177.27 mm from the band's edge.
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QStringLiteral("Summe: 1,00 €")),
                           {126.42, FirstLineTop + LineHeight, 60.85, 5.29, 10, true, Qt::AlignRight}));
    // The standard page footer.
    const double footerTop = 297.0 - 10.0 - 10.58;
    // The footer begins its own height above the bottom margin of an A4 page: 297 - 10 - 10.58 =
    // 276.42 mm.
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QStringLiteral("gedruckt:")),
                           {10.0, footerTop, 15.35, 4.50, 8, false, Qt::AlignLeft}));
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QStringLiteral("Seite:")),
                           {69.27, footerTop, 15.35, 4.50, 8, false, Qt::AlignLeft}));
    // Besides the two captions checked above, the footer line must hold exactly two more texts.
    EXPECT_EQ(TextsOnLine(page, footerTop).size(), 4);
}

// A list of amounts, one booking for each, and the complete caption of the total that they must
// give.
struct TotalCase
{
    const char *name;
    std::vector<qint64> amounts; // ten-thousandths
    const char *total;
};
void PrintTo(const TotalCase &c, std::ostream *os) { *os << c.name; }

class BookingListTotal : public BookingListReport, public ::testing::WithParamInterface<TotalCase>
{
};

TEST_P(BookingListTotal, theTotalIsTheExactSumOfThePrintedAmounts)
{
    // The remainder keeps each payment between 1 and 28 May however many amounts a case has, so no
    // booking drops out of the period and changes the total.
    for (size_t i = 0; i < GetParam().amounts.size(); ++i)
        store.addBooking(QStringLiteral("Buchung %1").arg(i + 1), 1, May1, May1 + double(i % 28),
                         GetParam().amounts[i]);
    start();
    runCommand();
    EXPECT_EQ(PreviewForm1->QRLabel9->caption, QString::fromUtf8(GetParam().total));
    // The total follows the last booking line, so it is looked for on the last page, whatever the
    // number of pages.
    EXPECT_TRUE(pages().pageTexts(pages().pageCount()).contains(QString::fromUtf8(GetParam().total)));
}

// Each amount is rounded to cents before it is added. In halfCentsRoundUpOnEachLine the unrounded
// sum is 110834, which would print as 11.08, while the rounded lines give 2.68 + 0.01 + 8.40 =
// 11.09. Ten times 15 makes 150, or 0.015, yet each line shows 0.00 and so must the total.
// Negative halves round away from zero, so that a refund cancels its booking.
INSTANTIATE_TEST_SUITE_P(
    Sums, BookingListTotal,
    ::testing::Values(
        TotalCase{"exactCentsBelowTwoToTheSeventeenth", {13107199}, "Summe: 1.310,72 €"},
        TotalCase{"largestExactCents", {1310719900}, "Summe: 131.071,99 €"},
        TotalCase{"oneCentAboveTwoToTheSeventeenth", {1310720100}, "Summe: 131.072,01 €"},
        // 100 000 + ten times 0.01: every cent counts.
        TotalCase{"smallAdditionsToALargeTotalKeepTheirCents",
                  {1000000000, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100},
                  "Summe: 100.000,10 €"},
        // Each line shows 0,00 €: the total is the sum of what the lines show.
        TotalCase{"fractionsOfACentCountAsTheCentsTheirLinesShow", {15, 15, 15, 15, 15, 15, 15, 15, 15, 15}, "Summe: 0,00 €"},
        // 2,675 + 0,005 + 8,4034 (a net from 10,00 gross) print as 2,68 + 0,01 + 8,40.
        TotalCase{"halfCentsRoundUpOnEachLine", {26750, 50, 84034}, "Summe: 11,09 €"},
        TotalCase{"negativeHalfCentsRoundDownOnEachLine", {-26750, -50, -84034}, "Summe: -11,09 €"},
        TotalCase{"aRefundCancelsItsBookingAsPrinted", {26750, -26750, 50, -50}, "Summe: 0,00 €"},
        TotalCase{"largestAmountsOfTheColumn", {9999999999900, 9999999999900}, "Summe: 1.999.999.999,98 €"},
        TotalCase{"negativeAmounts", {-250000, 100000}, "Summe: -15,00 €"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BookingListReport, aSingleLargeBookingKeepsItsCentsOnItsLineAndInTheTotal)
{
    // 131,072 is 2^17. From there on a single-precision number moves in steps of 1/64, about
    // 0.016, so it could not hold the one cent.
    store.addBooking(QStringLiteral("Grundstück"), 1, May1, May1 + 1, 1310720100);
    start();
    runCommand();
    const QStringList texts = pages().pageTexts(1);
    EXPECT_TRUE(texts.contains(QStringLiteral("131.072,01 €")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Summe: 131.072,01 €")));
}

// A double of 1152921504606847100 / 10000 reads back as …846976: the line and the total would
// print ,70 where the grid shows ,71.
TEST_F(BookingListReport, aBookingBeyondWhatADoubleHoldsPrintsItsLastCentOnItsLineAndInTheTotal)
{
    store.addBooking(QStringLiteral("Grosskunde"), 1, May1, May1 + 1, 1152921504606847100);
    // One more cent turns the ending ,71 of the large amount into ,72, so the total has to be
    // exact in its own right and cannot pass by repeating the line.
    store.addBooking(QStringLiteral("Porto"), 1, May1, May1 + 2, 100);
    start();
    runCommand();
    // The amount is wider than its column: it takes a second line there.
    QStringList texts = pages().pageTexts(1);
    // Taking the break out without putting a blank in restores the amount wherever it was wrapped.
    texts.replaceInStrings(QStringLiteral("\n"), QString());
    EXPECT_TRUE(texts.contains(QStringLiteral("115.292.150.460.684,71 €"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Summe: 115.292.150.460.684,72 €")))
        << texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(BookingListReport, aTotalBeyondTheCountsRangeIsAnErrorAndNoReport)
{
    // Each amount fits into 64 bits, whose signed limit is about 9.22e18, but their sum of 9.4e18
    // does not.
    store.addBooking(QStringLiteral("riesig"), 1, May1, May1 + 1, 4700000000000000000);
    store.addBooking(QStringLiteral("noch einmal"), 1, May1, May1 + 2, 4700000000000000000);
    start();
    runCommand();
    // front() must not be called on an empty list, so the test stops here if no message came.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith(QStringLiteral("Betragsüberlauf"))) << messages.front().toStdString();
    EXPECT_FALSE(PreviewForm1->isVisible());
    // A sum that wrapped around would be negative, and a minus sign in the caption would give it
    // away.
    EXPECT_FALSE(PreviewForm1->QRLabel9->caption.contains(QLatin1Char('-')));
    // Nothing is lost: the bookings stay as they were.
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Rechnungen")).at(0).at(0).toInt(), 2);
}

TEST_F(BookingListReport, aBookingWithoutAmountOrOfADeletedAccountIsListedWithBlanks)
{
    store.addBooking(QStringLiteral("Honorar"), 1, May1, May1 + 1, 25000);
    store.addBooking(QStringLiteral("verwaist"), 7, May1, May1 + 2, 50000); // no account 7 in Art
    // Written as SQL so that the net amount is left unset. Day 37745 is 4 May 2003.
    store.exec(QStringLiteral("INSERT INTO Rechnungen (Fima, ArtRechnung, Zahlungseingang) "
                              "VALUES ('ohne Betrag', 1, 37745)"));
    start();
    runCommand();
    const Page &page = page1();
    const QStringList orphan = TextsOnLine(page, FirstLineTop + LineHeight);
    // There are four texts where a full line has five: the account column is blank, and nothing is
    // printed in its place.
    EXPECT_EQ(orphan, (QStringList{QStringLiteral("verwaist"), QStringLiteral("01.05.2003"),
                                   QStringLiteral("03.05.2003"), QStringLiteral("5,00 €")}));
    const QStringList noAmount = TextsOnLine(page, FirstLineTop + 2 * LineHeight);
    EXPECT_EQ(noAmount, (QStringList{QStringLiteral("ohne Betrag"), QStringLiteral("Einnahmen"),
                                     QStringLiteral("04.05.2003")}));
    // 2.50 + 5.00 = 7.50: the booking without an account counts, and the one without an amount
    // adds nothing.
    EXPECT_TRUE(pages().pageTexts(1).contains(QStringLiteral("Summe: 7,50 €")));
}

TEST_F(BookingListReport, anEmptySelectionGeneratesNoPageAndReadsPageOneOfOne)
{
    store.addAccount(QStringLiteral("Miete"));
    store.addBooking(QStringLiteral("Honorar"), 1, May1, May1 + 1, 25000); // not on the account chosen
    start();
    // Position 2 is the new account, which has no booking; the only one belongs to account 1.
    chooseAccount(2);
    runCommand();
    EXPECT_EQ(pages().pageCount(), 0);
    // Having no pages could also mean that the run is not complete, so its end is checked as well.
    EXPECT_TRUE(pages().finished());
    // The label does not repeat the page count of 0; it reads as if there were one page.
    EXPECT_EQ(PreviewForm1->Label1->text(), QStringLiteral("Seite 1 von 1"));
    PreviewFrame &frame = *PreviewForm1->Frame;
    EXPECT_FALSE(frame.SpeedButton6->isEnabled() || frame.SpeedButton7->isEnabled()
                 || frame.SpeedButton8->isEnabled() || frame.SpeedButton9->isEnabled());
}

TEST_F(BookingListReport, aCommandWhileTheWindowIsShownTakesTheTitleTotalAndLinesOfThatMoment)
{
    store.addBooking(QStringLiteral("Honorar"), 1, May1, May1 + 1, 25000);
    // Two days after 31 May is 2 June, so the first report leaves this booking out.
    store.addBooking(QStringLiteral("Juni-Honorar"), 1, May1, May31 + 2, 40000);
    start();
    runCommand();
    PreviewForm1->QRPreview1->setPageNumber(1);
    ASSERT_TRUE(PreviewForm1->isVisible());
    // A new period while the window stays open: the command shows the new month at once.
    MainForm->ComboBox3->setCurrentIndex(5);
    // Months count from 0, so position 5 is June. As with the accounts, the signal has to be
    // emitted by hand.
    emit MainForm->ComboBox3->activated(5);
    runCommand();
    const QString june = QStringLiteral("Quorvadin Buchungsliste, Zahlungsdatum 01.06.2003 - 30.06.2003");
    EXPECT_EQ(PreviewForm1->TitleText, june);
    const QStringList texts = pages().pageTexts(1);
    EXPECT_TRUE(texts.contains(june));
    EXPECT_TRUE(texts.contains(QStringLiteral("Juni-Honorar")));
    // contains() on a string list compares whole entries, so "Juni-Honorar" does not count as
    // "Honorar".
    EXPECT_FALSE(texts.contains(QStringLiteral("Honorar")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Summe: 4,00 €")));
    EXPECT_EQ(PreviewForm1->QRPreview1->PageNumber(), 1);
    // A booking changed while the window is shown: the next command lists it with its total.
    store.exec(QStringLiteral("UPDATE Rechnungen SET \"Rechnungsbetrag Netto\" = 123456 WHERE Fima = 'Juni-Honorar'"));
    runCommand();
    // 123456 is 12.3456 and rounds to 12.35, on the line as well as in the total.
    EXPECT_TRUE(pages().pageTexts(1).contains(QStringLiteral("Summe: 12,35 €")));
    EXPECT_TRUE(pages().pageTexts(1).contains(QStringLiteral("12,35 €")));
    // An account renamed while the window is shown: the next command prints the new name.
    store.exec(QStringLiteral("UPDATE Art SET Art = 'Erlöse' WHERE ID = 1"));
    runCommand();
    EXPECT_TRUE(pages().pageTexts(1).contains(QStringLiteral("Erlöse")));
    EXPECT_FALSE(pages().pageTexts(1).contains(QStringLiteral("Einnahmen")));
}

TEST_F(BookingListReport, printingToPdfWritesTheLinesAndTheTotal)
{
    store.addAccount(QStringLiteral("Miete"));
    store.addBooking(QStringLiteral("Honorar Müller"), 1, May1, May1 + 1, 12345000);
    store.addBooking(QStringLiteral("Büromiete Mai"), 2, May1, May1 + 2, 7500000);
    start();
    runCommand();
    // The directory and the PDF in it are deleted when this object goes out of scope, so the file
    // has to be read within the test.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    // With a file name set, the print goes into that PDF. It must be set before the button is
    // clicked.
    PreviewForm1->QuickRep1->PrinterSettings.OutputFileName = pdf;
    PreviewForm1->Frame->SpeedButton10->click();
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess process;
    // The tool pdftotext must be installed: if it cannot start, the wait below returns false and
    // the test fails. The final "-" sends the text to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Quorvadin Buchungsliste, Zahlungsdatum 01.05.2003 - 31.05.2003")));
    EXPECT_TRUE(text.contains(QStringLiteral("Honorar Müller")));
    // The search respects case, so "Büromiete Mai" does not satisfy it; only the printed account
    // name does.
    EXPECT_TRUE(text.contains(QStringLiteral("Miete")));
    EXPECT_TRUE(text.contains(QStringLiteral("1.234,50 €")));
    // 1,234.50 + 750.00 = 1,984.50.
    EXPECT_TRUE(text.contains(QStringLiteral("Summe: 1.984,50 €"))) << text.toStdString();
}
