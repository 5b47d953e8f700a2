// The annual-closing cover sheet: its two pages filled from the company data and the period's
// years, their layout in the page store, the menu command and a print to PDF.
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
#include "reports/qd1u9.h"
#include "session/sharedstate.h"
#include "support/appfixture.h"
#include "support/pageitems.h"

namespace {

// A company with a text in each field that the cover sheet tests look for, and short enough for
// the lines to print in their design size. Tests that need a long or missing value change single
// fields or start from empty data.
TFirmendaten SampleCompany()
{
    TFirmendaten f;
    f.Firmenname = QStringLiteral("Muster & Söhne GmbH");
    f.Branche = QStringLiteral("Tischlerei");
    f.Strasse = QStringLiteral("Hauptstraße");
    f.Hausnummer = QStringLiteral("12a");
    f.PLZ = QStringLiteral("80331");
    f.Ort = QStringLiteral("München");
    f.Finanzamt = QStringLiteral("München I");
    f.Steuernummer = QStringLiteral("143/123/45678");
    f.Rechtsform = QStringLiteral("GmbH");
    f.Betriebsgegenstand = QStringLiteral("Möbelbau");
    f.Gewinnermittlung = QStringLiteral("Einnahmen-Überschuss-Rechnung");
    return f;
}

// Runs the preview window on its own, without the main window or a database. The window takes its
// input from the shared variables PeriodFrom, PeriodTo and Firmendaten, so a test sets these
// first, then calls open(), and then reads the captions or the pages.
struct CoverSheetFixture : ::testing::Test
{
    void SetUp() override
    {
        // May 2003, the period at start-up on 22 May 2003.
        PeriodFrom = DateFromQDate(QDate(2003, 5, 1));
        PeriodTo = DateFromQDate(QDate(2003, 5, 31));
    }
    // The period and the company data are shared by the whole process and outlive the test. If
    // they were not reset, the test with empty company data could find the company of an earlier
    // one.
    void TearDown() override
    {
        window.close();
        PeriodFrom = PeriodTo = 0;
        Firmendaten = TFirmendaten();
    }
    // Showing the window is what takes over the company data and the period; RunPreview() then
    // generates the pages from the captions. Calling RunPreview() alone on an open window
    // therefore keeps the old values.
    void open()
    {
        window.show();
        window.RunPreview();
    }
    const PageStore &pages() const { return *window.QRPreview1->store(); }

    // GoogleTest makes a new fixture for each test, so no captions are left over from another. The
    // window is constructed before SetUp() sets the period, so it cannot take the period over in
    // its constructor.
    TPreviewForm4 window;
};

TEST_F(CoverSheetFixture, aMonthPeriodClosesAtTheEndOfItsYear)
{
    Firmendaten = SampleCompany();
    open();
    // Stops the test before page 2 is read if it does not exist.
    ASSERT_EQ(pages().pageCount(), 2);
    const QStringList first = pages().pageTexts(1);
    // The whole list is compared, so a missing, additional or displaced text fails. "zum " keeps
    // its trailing blank, and street with number and postcode with town are one text each.
    EXPECT_EQ(first, (QStringList{QStringLiteral("Jahresabschluss"), QStringLiteral("zum "),
                                  QStringLiteral("31.12.2003"), QStringLiteral("Muster & Söhne GmbH"),
                                  QStringLiteral("Tischlerei"), QStringLiteral("Hauptstraße 12a"),
                                  QStringLiteral("80331 München"), QStringLiteral("Finanzamt: München I"),
                                  QStringLiteral("Steuernummer: 143/123/45678")}));
    const QStringList second = pages().pageTexts(2);
    EXPECT_EQ(second, (QStringList{QStringLiteral("Angaben zum Jahresabschluss"),
                                   QStringLiteral("Firma: Muster & Söhne GmbH"),
                                   QStringLiteral("Sitz: Hauptstraße 12a"), QStringLiteral("80331 München"),
                                   QStringLiteral("Rechtsform: GmbH"),
                                   QStringLiteral("Geschäftsjahr: 01.01.2003-31.12.2003"),
                                   QStringLiteral("Betriebsgegenstand: Möbelbau"),
                                   QStringLiteral("Gewinnermittlung: Einnahmen-Überschuss-Rechnung"),
                                   QStringLiteral("Finanzamt: München I"),
                                   QStringLiteral("Steuernummer: 143/123/45678")}));
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Seite 1 von 2"));
}

// A period and the two captions that must follow from it. The captions are complete texts,
// including the prefix of the business year.
struct YearCase
{
    const char *name;
    QDate from, to;
    const char *closing;
    const char *businessYear;
};
void PrintTo(const YearCase &c, std::ostream *os) { *os << c.name; }

class CoverSheetYears : public CoverSheetFixture, public ::testing::WithParamInterface<YearCase>
{
};

TEST_P(CoverSheetYears, theClosingDateAndBusinessYearComeFromTheYearsOfThePeriod)
{
    // Replaces the May 2003 set by SetUp(). This has to happen before open(), because the window
    // reads the period when it is shown.
    PeriodFrom = DateFromQDate(GetParam().from);
    PeriodTo = DateFromQDate(GetParam().to);
    open();
    EXPECT_EQ(window.QRLabel2->caption, QString::fromUtf8(GetParam().closing));
    EXPECT_EQ(window.QRLabel16->caption, QString::fromUtf8(GetParam().businessYear));
}

// Only the year of the period counts, not its months. The quarter from October to December 2004
// still gives a business year from 01.01.2004, and January 2005 closes on 31.12.2005.
INSTANTIATE_TEST_SUITE_P(
    Periods, CoverSheetYears,
    ::testing::Values(
        YearCase{"month", {2003, 5, 1}, {2003, 5, 31}, "31.12.2003", "Geschäftsjahr: 01.01.2003-31.12.2003"},
        YearCase{"quarter", {2004, 10, 1}, {2004, 12, 31}, "31.12.2004", "Geschäftsjahr: 01.01.2004-31.12.2004"},
        YearCase{"year", {2002, 1, 1}, {2002, 12, 31}, "31.12.2002", "Geschäftsjahr: 01.01.2002-31.12.2002"},
        YearCase{"january", {2005, 1, 1}, {2005, 1, 31}, "31.12.2005", "Geschäftsjahr: 01.01.2005-31.12.2005"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CoverSheetFixture, emptyCompanyDataLeavesThePrefixesAndSingleBlanks)
{
    open();
    // In Qt a null string equals an empty one, so either passes here.
    EXPECT_EQ(window.QRLabel3->caption, QString());
    EXPECT_EQ(window.QRLabel4->caption, QString());
    // Two empty parts still have the blank between them, so the caption is a single blank and not
    // empty.
    EXPECT_EQ(window.QRLabel6->caption, QStringLiteral(" "));
    EXPECT_EQ(window.QRLabel7->caption, QStringLiteral(" "));
    EXPECT_EQ(window.QRLabel8->caption, QStringLiteral("Finanzamt: "));
    EXPECT_EQ(window.QRLabel9->caption, QStringLiteral("Steuernummer: "));
    EXPECT_EQ(window.QRLabel10->caption, QStringLiteral("Firma: "));
    // The prefix ends in a blank and the empty address adds its own, which makes two.
    EXPECT_EQ(window.QRLabel12->caption, QStringLiteral("Sitz:  "));
    EXPECT_EQ(window.QRLabel14->caption, QStringLiteral(" "));
    EXPECT_EQ(window.QRLabel15->caption, QStringLiteral("Rechtsform: "));
    EXPECT_EQ(window.QRLabel16->caption, QStringLiteral("Geschäftsjahr: 01.01.2003-31.12.2003"));
    EXPECT_EQ(window.QRLabel17->caption, QStringLiteral("Betriebsgegenstand: "));
    EXPECT_EQ(window.QRLabel18->caption, QStringLiteral("Gewinnermittlung: "));
    EXPECT_EQ(window.QRLabel19->caption, QStringLiteral("Finanzamt: "));
    EXPECT_EQ(window.QRLabel20->caption, QStringLiteral("Steuernummer: "));
    // Page 1 still carries its fixed texts and the date.
    const QStringList first = pages().pageTexts(1);
    EXPECT_TRUE(first.contains(QStringLiteral("Jahresabschluss")));
    EXPECT_TRUE(first.contains(QStringLiteral("zum ")));
    EXPECT_TRUE(first.contains(QStringLiteral("31.12.2003")));
    EXPECT_EQ(pages().pageCount(), 2);
}

TEST_F(CoverSheetFixture, streetAndTownAreJoinedWithOneBlankAlsoWhenAPartIsEmpty)
{
    // Only the first part of one pair and the second part of the other are filled, so the blank is
    // seen once at the end and once at the start. Neither is trimmed.
    Firmendaten.Strasse = QStringLiteral("Ringstraße");
    Firmendaten.Ort = QStringLiteral("Köln");
    open();
    EXPECT_EQ(window.QRLabel6->caption, QStringLiteral("Ringstraße "));
    EXPECT_EQ(window.QRLabel7->caption, QStringLiteral(" Köln"));
    EXPECT_EQ(window.QRLabel12->caption, QStringLiteral("Sitz: Ringstraße "));
    EXPECT_EQ(window.QRLabel14->caption, QStringLiteral(" Köln"));
}

TEST_F(CoverSheetFixture, companyTextsStoredWithLineBreaksPrintOnOneLine)
{
    // The carriage return and line feed must become one blank together, and the tab becomes
    // another.
    Firmendaten.Firmenname = QStringLiteral("Muster\r\nBau\tGmbH");
    Firmendaten.Ort = QStringLiteral("Bad\nTölz");
    open();
    ASSERT_EQ(pages().pageCount(), 2);
    const QStringList first = pages().pageTexts(1);
    EXPECT_TRUE(first.contains(QStringLiteral("Muster Bau GmbH"))) << first.join(QLatin1Char('|')).toStdString();
    // The leading blank comes from the empty postcode, not from the line break within the town's
    // name.
    EXPECT_TRUE(first.contains(QStringLiteral(" Bad Tölz")));
    EXPECT_TRUE(pages().pageTexts(2).contains(QStringLiteral("Firma: Muster Bau GmbH")));
}

TEST_F(CoverSheetFixture, theLabelsStandAtTheirPlacesInBoldArial)
{
    Firmendaten = SampleCompany();
    open();
    // A label's expected position, measured from the corner of its band and not from the page. The
    // page number is needed because texts such as "80331 München" stand on both pages in different
    // places.
    struct Place
    {
        int page;
        const char *text;
        QRectF box; // within the band
        qreal size;
        bool centred;
    };
    // The sample texts all fit their lines, so the sizes given are those of the design. Page 1 is
    // centred throughout; on page 2 only the heading is.
    const Place places[] = {
        {1, "Jahresabschluss", {0, 42.33, 188.65, 11.11}, 26, true},
        {1, "zum ", {0, 57.15, 187.85, 6.61}, 16, true},
        {1, "31.12.2003", {0, 65.62, 187.85, 6.61}, 16, true},
        {1, "Muster & Söhne GmbH", {0, 95.25, 188.65, 9.26}, 20, true},
        {1, "Tischlerei", {0, 105.83, 187.85, 6.61}, 16, true},
        {1, "Hauptstraße 12a", {0, 124.88, 187.85, 6.61}, 16, true},
        {1, "80331 München", {0.53, 133.35, 187.85, 6.61}, 16, true},
        {1, "Finanzamt: München I", {0, 152.40, 187.85, 6.61}, 16, true},
        {1, "Steuernummer: 143/123/45678", {0, 162.98, 187.85, 6.61}, 16, true},
        {2, "Angaben zum Jahresabschluss", {0, 23.28, 188.65, 9.26}, 20, true},
        {2, "Firma: Muster & Söhne GmbH", {13.23, 42.33, 158.75, 6.61}, 16, false},
        {2, "Sitz: Hauptstraße 12a", {13.23, 52.92, 158.75, 6.61}, 16, false},
        {2, "80331 München", {25.93, 61.38, 145.52, 6.61}, 16, false},
        {2, "Rechtsform: GmbH", {13.23, 80.43, 158.75, 6.61}, 16, false},
        {2, "Geschäftsjahr: 01.01.2003-31.12.2003", {13.23, 91.02, 158.75, 6.61}, 16, false},
        {2, "Betriebsgegenstand: Möbelbau", {13.23, 101.60, 158.75, 6.61}, 16, false},
        {2, "Gewinnermittlung: Einnahmen-Überschuss-Rechnung", {13.23, 112.18, 158.75, 6.61}, 16, false},
        {2, "Finanzamt: München I", {13.23, 129.12, 158.75, 6.61}, 16, false},
        {2, "Steuernummer: 143/123/45678", {13.23, 139.70, 158.75, 6.61}, 16, false},
    };
    // On both pages the bands begin below the 10 mm margin and the 10.58 mm page header.
    const QPointF bandOrigin(10.0, 20.58);
    for (const Place &place : places) {
        SCOPED_TRACE(place.text);
        const PageItem *item = FirstItemWithText(pages().page(place.page), QString::fromUtf8(place.text));
        ASSERT_NE(item, nullptr);
        // Moves the box from the band to the page: a top of 42.33 becomes 42.33 + 20.58 = 62.91
        // mm.
        const QRectF expected = place.box.translated(bandOrigin);
        // The tolerance allows only for floating-point error, so a position that is off by a
        // hundredth of a millimetre fails.
        EXPECT_NEAR(item->boxMm.left(), expected.left(), 1e-6);
        EXPECT_NEAR(item->boxMm.top(), expected.top(), 1e-6);
        EXPECT_NEAR(item->boxMm.width(), expected.width(), 1e-6);
        EXPECT_NEAR(item->boxMm.height(), expected.height(), 1e-6);
        EXPECT_EQ(item->font.family(), QStringLiteral("Arial"));
        EXPECT_TRUE(item->font.bold());
        EXPECT_EQ(item->font.pointSizeF(), place.size);
        // The flags hold alignment and word wrap in one value, so the single bit is masked out
        // before it is compared.
        EXPECT_EQ(bool(item->flags & Qt::AlignHCenter), place.centred);
        EXPECT_TRUE(item->flags & Qt::TextWordWrap);
    }
}

TEST_F(CoverSheetFixture, aTextTooWideForItsLineKeepsEveryCharacterInASmallerFont)
{
    // Longer than a stored company field: the cover sheet prints what the company data hold.
    const QString longName = QStringLiteral("Internationale Handelsgesellschaft für Büro- und Objektmöbel mbH & Co. KG");
    // Makes sure that the name stays longer than 50 characters if the text is ever edited.
    ASSERT_GT(longName.size(), 50);
    Firmendaten = SampleCompany();
    Firmendaten.Firmenname = longName;
    Firmendaten.Betriebsgegenstand = QStringLiteral("Handel mit Büromöbeln, Objekteinrichtung und Montage");
    open();
    const PageItem *title = FirstItemWithText(pages().page(1), longName);
    ASSERT_NE(title, nullptr);
    EXPECT_LT(title->font.pointSizeF(), 20);
    EXPECT_LE(TextWidthMm(title->font, longName), title->boxMm.width());
    // The prefix shares the line with the company's text, so the two together must fit and are
    // measured together.
    const QString object = QStringLiteral("Betriebsgegenstand: ") + Firmendaten.Betriebsgegenstand;
    const PageItem *line = FirstItemWithText(pages().page(2), object);
    ASSERT_NE(line, nullptr);
    EXPECT_LT(line->font.pointSizeF(), 16);
    EXPECT_LE(TextWidthMm(line->font, object), line->boxMm.width());
    // A text that fits keeps the design size, also after a long one was shown before.
    window.close();
    Firmendaten = SampleCompany();
    open();
    const PageItem *shortTitle = FirstItemWithText(pages().page(1), Firmendaten.Firmenname);
    ASSERT_NE(shortTitle, nullptr);
    EXPECT_EQ(shortTitle->font.pointSizeF(), 20);
}

TEST_F(CoverSheetFixture, reopeningAfterAChangeOfYearAndCompanyShowsTheNewValues)
{
    Firmendaten = SampleCompany();
    open();
    EXPECT_EQ(window.QRLabel2->caption, QStringLiteral("31.12.2003"));
    // A change while the window is open reaches it only at its next opening.
    PeriodFrom = DateFromQDate(QDate(2004, 5, 1));
    PeriodTo = DateFromQDate(QDate(2004, 5, 31));
    Firmendaten.Ort = QStringLiteral("Augsburg");
    // Generates the pages again, but from the captions taken over at opening, so the sheet still
    // shows 2003.
    window.RunPreview();
    EXPECT_TRUE(pages().pageTexts(1).contains(QStringLiteral("31.12.2003")));
    window.close();
    // Now the window is shown afresh and reads the new year and town.
    open();
    EXPECT_TRUE(pages().pageTexts(1).contains(QStringLiteral("31.12.2004")));
    EXPECT_TRUE(pages().pageTexts(1).contains(QStringLiteral("80331 Augsburg")));
    EXPECT_TRUE(pages().pageTexts(2).contains(QStringLiteral("Geschäftsjahr: 01.01.2004-31.12.2004")));
}

TEST_F(CoverSheetFixture, printingWritesBothPagesIntoAPdf)
{
    Firmendaten = SampleCompany();
    open();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("deckblatt.pdf"));
    window.QuickRep1->ShowProgress = false; // no progress window in the offscreen run
    window.QuickRep1->PrinterSettings.OutputFileName = pdf;
    // The file is read straight afterwards, so the print must be complete when click() returns.
    window.Frame->SpeedButton10->click();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last of
    // them empty. That piece is removed below, so that the count equals the number of pages.
    QStringList out = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!out.isEmpty() && out.last().trimmed().isEmpty())
        out.removeLast();
    // Both pages are addressed by index below, so the test must not go on with fewer than two.
    ASSERT_EQ(out.size(), 2);
    EXPECT_TRUE(out[0].contains(QStringLiteral("Jahresabschluss")));
    EXPECT_TRUE(out[0].contains(QStringLiteral("Muster & Söhne GmbH")));
    EXPECT_TRUE(out[1].contains(QStringLiteral("Geschäftsjahr: 01.01.2003-31.12.2003")));
    // If the variable names a directory, the PDF is copied there and survives the temporary
    // directory. QFile::copy() does not overwrite, so an existing copy stays as it was.
    const QByteArray keep = qgetenv("QD_KEEP_PDF");
    if (!keep.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(keep) + QStringLiteral("/deckblatt.pdf"));
}

// Runs the sheet through the program's menu, with the main window and its database, where the
// fixture above shows the preview window directly.
class CoverSheetCommand : public AppFixture
{
};

TEST_F(CoverSheetCommand, theMenuCommandShowsTheStoredCompanyAndTheCurrentYear)
{
    // The company is written before start(), so that it is in the store when the program comes up.
    store.exec(QStringLiteral(
        "INSERT INTO Stammdaten (StamID, Firmenname, Branche, Strasse, Hausnummer, PLZ, Ort, Finanzamt, "
        "Steuernummer, Rechtsform, Betriebsgegenstand, Gewinnermittlung) VALUES (1, 'Beispiel KG', 'Handel', "
        "'Marktplatz', '3', '50667', 'Köln', 'Köln-Altstadt', '214/5678/9012', 'KG', 'Großhandel', 'Bilanz')"));
    // The date fixes the start-up period to May 2003, which makes the closing date independent of
    // the day the test runs.
    start(QDate(2003, 5, 22));
    MainForm->Deckblatt1->trigger();
    ProcessEvents();
    ASSERT_TRUE(PreviewForm4->isVisible());
    EXPECT_EQ(PreviewForm4->windowTitle(), QStringLiteral("Quorvadin- Deckblatt Jahresabschluss"));
    const PageStore *pages = PreviewForm4->QRPreview1->store();
    ASSERT_EQ(pages->pageCount(), 2);
    EXPECT_TRUE(pages->pageTexts(1).contains(QStringLiteral("Beispiel KG")));
    EXPECT_TRUE(pages->pageTexts(1).contains(QStringLiteral("31.12.2003")));
    EXPECT_TRUE(pages->pageTexts(2).contains(QStringLiteral("Sitz: Marktplatz 3")));
    EXPECT_TRUE(pages->pageTexts(2).contains(QStringLiteral("Gewinnermittlung: Bilanz")));
    EXPECT_EQ(PreviewForm4->Label1->text(), QStringLiteral("Seite 1 von 2"));
    // A command that works must not leave any message behind.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(CoverSheetCommand, aCommandWhileTheSheetIsShownTakesTheYearAndCompanyOfThatMoment)
{
    start(QDate(2003, 5, 22));
    MainForm->Deckblatt1->trigger();
    ProcessEvents();
    ASSERT_TRUE(PreviewForm4->isVisible());
    // Leaves the first page on purpose: the check further down shows that the next command goes
    // back to page 1.
    PreviewForm4->QRPreview1->setPageNumber(2);
    MainForm->ComboBox2->setCurrentIndex(10); // 2004
    // Setting the index does not emit this signal, so it is sent by hand, as a user's choice
    // would.
    emit MainForm->ComboBox2->activated(10);
    // Changed in memory only, not in the store: the command must print what the shared company
    // data hold at that moment.
    Firmendaten.Firmenname = QStringLiteral("Neuer Name GmbH");
    MainForm->Deckblatt1->trigger();
    ProcessEvents();
    const PageStore *pages = PreviewForm4->QRPreview1->store();
    ASSERT_EQ(pages->pageCount(), 2);
    EXPECT_TRUE(pages->pageTexts(1).contains(QStringLiteral("31.12.2004")));
    EXPECT_TRUE(pages->pageTexts(1).contains(QStringLiteral("Neuer Name GmbH")));
    EXPECT_EQ(PreviewForm4->QRPreview1->PageNumber(), 1);
    EXPECT_EQ(PreviewForm4->Label1->text(), QStringLiteral("Seite 1 von 2"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(CoverSheetCommand, withoutAConnectionTheCommandShowsTheErrorOnceAndNoSheet)
{
    start(QDate(2003, 5, 22));
    // The connection is cut after start-up, so it is the command itself that meets the error.
    MainForm->qdDb1.close();
    MainForm->Deckblatt1->trigger();
    ProcessEvents();
    // Exactly one message: the same error must not be reported a second time on its way up.
    EXPECT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(PreviewForm4->isVisible());
    const PageStore *pages = PreviewForm4->QRPreview1->store();
    // The preview may have no store at all if no sheet was generated, so the pointer is tested
    // before the page count is asked for.
    EXPECT_TRUE(!pages || pages->pageCount() == 0);
}

} // namespace
