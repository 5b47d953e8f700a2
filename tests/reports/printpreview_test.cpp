// What the print buttons print: the pages the preview shows, as they are where nothing changed,
// and made afresh from the store connected now where a reconnect closed the window's tables.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "base/datetime.h"
#include "base/formatsettings.h"
#include "journal/qd1u1.h"
#include "masterdata/qd1u6.h"
#include "printing/pagestore.h"
#include "printing/previewcontrol.h"
#include "printing/report.h"
#include "reports/previewframe.h"
#include "reports/qd1u4.h"
#include "reports/qd1u7.h"
#include "reports/qd1u8.h"
#include "reports/qd1u9.h"
#include "session/sharedstate.h"
#include "support/appfixture.h"
#include "support/pdftext.h"
#include "ui/bitbtn.h"
#include "ui/guard.h"

namespace {

// Day numbers on the scale where 37622 is 1 January 2003: April 10 is 99 days on, 37721, and May 5
// is 124 days on, 37746. The tests start the program on 22 May 2003, so May 5 falls in the month
// the reports open with and April 10 does not.
constexpr double May5 = 37746;
constexpr double April10 = 37721;

// A report of the "Drucken" menu and what it prints from each of the two stores below.
struct ReportCase
{
    const char *name;
    QAction *TMainForm::*command;
    // A function and not a pointer: the parameter list is built before a fixture has started the
    // program, so the window's global has to be read later, once the menu command has run.
    ReportWindow *(*window)();
    QStringList firstStore;  // texts it prints from the store the program starts on
    QStringList secondStore; // and from the other one
    const char *onlyInFirst; // a text of the first store that the second's print must not hold
};
// GoogleTest calls this to name the parameter in its messages; without it a failure would show the
// struct's raw bytes.
void PrintTo(const ReportCase &c, std::ostream *os) { *os << c.name; }

class PrintEqualsPreview : public AppFixture
{
protected:
    // The name goes into the SQL text as it stands, so it must hold no single quote.
    static void addCompany(const TestStore &books, const QString &name)
    {
        books.exec(QStringLiteral("INSERT INTO Stammdaten (StamID, Firmenname) VALUES (1, '%1')").arg(name));
    }

    // Fills both stores but does not start the program; the tests call start() themselves, so they
    // can still add bookings or pick the period first. Account 1 is the income account that a
    // store already holds, and the account added here gets key 2.
    void SetUp() override
    {
        AppFixture::SetUp();
        // The first store: income 1.000,00 and rent 100,00 in May, and rent 40,00 in April.
        store.addAccount(QStringLiteral("Miete"));
        // Amounts are counted in ten-thousandths of a euro: 10000000 is 1.000,00 €, 1000000 is
        // 100,00 € and 400000 is 40,00 €.
        store.addBooking(QStringLiteral("Honorar"), 1, May5, May5, 10000000);
        store.addBooking(QStringLiteral("Miete Mai"), 2, May5, May5 + 1, 1000000);
        store.addBooking(QStringLiteral("Miete April"), 2, April10, April10, 400000);
        addCompany(store, QStringLiteral("Erste GmbH"));
        // The other: income 2.000,00 and a lease of 300,00 in May.
        other.addAccount(QStringLiteral("Pacht"));
        other.addBooking(QStringLiteral("Neukunde"), 1, May5, May5, 20000000);
        other.addBooking(QStringLiteral("Pachtzins"), 2, May5, May5 + 2, 3000000);
        addCompany(other, QStringLiteral("Zweite GmbH"));
        writeIni("");
    }

    // Bearbeiten > Einstellungen, the path replaced when one is given, then OK.
    void settingsOk(const QString &path = QString())
    {
        // The answer has to be set up before the command is triggered, because the trigger does
        // not return while the modal window is open. The path is captured by value, so the answer
        // does not depend on the caller's string. With an empty path the field keeps its text and
        // OK confirms the store already in use.
        AnswerNextModal([path](QWidget *) {
            if (!path.isEmpty())
                SetupForm1->Edit1->setText(path);
            SetupForm1->BitBtn1->click();
        });
        MainForm->Einstellungen1->trigger();
        ProcessEvents();
    }

    void chooseAccount(int position)
    {
        // setCurrentIndex alone does not emit activated, which Qt sends only for a choice made by
        // the user, so the signal is emitted by hand here and in chooseMonth.
        MainForm->ComboBox1->setCurrentIndex(position);
        emit MainForm->ComboBox1->activated(position);
    }
    // Counts months from 0: 3 is April.
    void chooseMonth(int month0)
    {
        MainForm->ComboBox3->setCurrentIndex(month0);
        emit MainForm->ComboBox3->activated(month0);
    }

    // The print button, into a PDF file; the text of each page printed.
    QStringList print(ReportWindow *window)
    {
        // A file left by an earlier print would be read as the result of this one. With it gone, a
        // print that writes nothing gives an empty list, which the test without a connection
        // relies on.
        QFile::remove(pdf());
        window->QuickRep1->PrinterSettings.OutputFileName = pdf();
        window->Frame->SpeedButton10->click();
        ProcessEvents();
        return PdfPageTexts(pdf());
    }

    // Every text the preview shows, page by page.
    static std::vector<QStringList> shown(ReportWindow *window)
    {
        std::vector<QStringList> pages;
        // The store pointer may be null, which gives an empty list. Pages are numbered from 1 in
        // the store but from 0 in the vector returned.
        const PageStore *store = window->QRPreview1->store();
        for (int page = 1; store && page <= store->pageCount(); ++page)
            pages.push_back(store->pageTexts(page));
        return pages;
    }

    // The print holds every text of the preview, on the same page, and no page more (blanks
    // compared as the PDF's text keeps them: runs of them as one, none at the ends).
    static void expectPrintIsPreview(const QStringList &printed, const std::vector<QStringList> &preview)
    {
        // Equal counts are needed before the loop, which uses one index for both lists. A failure
        // here leaves only this helper; the calling test runs on.
        ASSERT_EQ(size_t(printed.size()), preview.size());
        for (size_t page = 0; page < preview.size(); ++page)
            for (const QString &text : preview[page])
                EXPECT_TRUE(printed[int(page)].simplified().contains(text.simplified()))
                    << "page " << page + 1 << " lacks '" << text.toStdString() << "':\n"
                    << printed[int(page)].toStdString();
    }

    // Compares the text as it stands, without the blank folding of expectPrintIsPreview, and
    // serves both to find a text and to prove one absent.
    static bool anyPageHolds(const QStringList &pages, const QString &text)
    {
        for (const QString &page : pages)
            if (page.contains(text))
                return true;
        return false;
    }

    QString pdf() const { return dir.filePath(QStringLiteral("bericht.pdf")); }

    TestStore other;
    QTemporaryDir dir;
};

// A class of its own, so that the TEST_F tests further down can use the base fixture without a
// parameter.
class PrintAfterReconnect : public PrintEqualsPreview, public ::testing::WithParamInterface<ReportCase>
{
protected:
    // Starting on 22 May makes May the period, so the April rent stays out and the first store's
    // list comes to 1.000,00 + 100,00 = 1.100,00 €. The visibility check is an EXPECT because
    // ASSERT macros need a function that returns void.
    ReportWindow *openReport()
    {
        start(QDate(2003, 5, 22));
        (MainForm->*GetParam().command)->trigger();
        ProcessEvents();
        ReportWindow *window = GetParam().window();
        EXPECT_TRUE(window->isVisible());
        return window;
    }
};

TEST_P(PrintAfterReconnect, settingsConfirmedUnchangedStillPrintTheStoresLinesAndTotals)
{
    ReportWindow *window = openReport();
    settingsOk();
    ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    const QStringList printed = print(window);
    ASSERT_FALSE(printed.isEmpty()) << "nothing printed; notices: " << notices.join(QLatin1Char('|')).toStdString();
    for (const QString &text : GetParam().firstStore)
        EXPECT_TRUE(anyPageHolds(printed, text)) << text.toStdString();
    // The preview is read after the print on purpose: printing lays the report out afresh, and it
    // is this new preview that the paper must match.
    expectPrintIsPreview(printed, shown(window));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('|')).toStdString();
}

TEST_P(PrintAfterReconnect, aSwitchToAnotherStorePrintsThatStoreAndThePreviewShowsIt)
{
    ReportWindow *window = openReport();
    settingsOk(other.path());
    ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    // Proves that the switch took place; otherwise the texts below would be looked for in a print
    // of the first store.
    ASSERT_EQ(MainForm->qdDb1.openedPath(), other.path());
    const QStringList printed = print(window);
    ASSERT_FALSE(printed.isEmpty());
    for (const QString &text : GetParam().secondStore)
        EXPECT_TRUE(anyPageHolds(printed, text)) << text.toStdString();
    EXPECT_FALSE(anyPageHolds(printed, QString::fromUtf8(GetParam().onlyInFirst)));
    expectPrintIsPreview(printed, shown(window));
}

TEST_P(PrintAfterReconnect, withoutAConnectionNothingPrintsAndTheCommandsMessageShows)
{
    ReportWindow *window = openReport();
    settingsOk(QStringLiteral("fehlt.mdb"));
    ASSERT_FALSE(MainForm->qdDb1.connected());
    // Drops what the failed connection itself reported, so that the count below covers the print
    // alone.
    messages.clear();
    // Stays at -1 if no message comes, which tells that case apart from a message shown over an
    // empty preview, 0. The sink set below replaces the fixture's way of collecting, so it has to
    // append to messages itself.
    int pagesWhileTold = -1;
    SetErrorSinkForTesting([&](const QString &text) {
        messages << text;
        pagesWhileTold = window->QRPreview1->pagesReached();
    });
    EXPECT_TRUE(print(window).isEmpty());
    EXPECT_EQ(pagesWhileTold, 0) << "the old pages are gone while the message shows";
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_EQ(window->QRPreview1->pagesReached(), 0) << "no page shown";
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('|')).toStdString();
    // The same message as the menu command gives now.
    (MainForm->*GetParam().command)->trigger();
    ProcessEvents();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], messages[1]);
}

// The expected figures follow from the May bookings. First store: profit 1.000,00 - 100,00 =
// 900,00 €, and at 20 % tax 200,00 - 20,00 = 180,00 €. Second store: profit 2.000,00 - 300,00 =
// 1.700,00 €, tax 400,00 - 60,00 = 340,00 €. Both cover sheets carry the same date, so the company
// name alone tells them apart. The case name becomes part of the test's name and must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Reports, PrintAfterReconnect,
    ::testing::Values(
        ReportCase{"bookingList", &TMainForm::Rechnugen1, [] { return static_cast<ReportWindow *>(PreviewForm1); },
                   {QStringLiteral("Honorar"), QStringLiteral("Miete Mai"), QStringLiteral("Summe: 1.100,00 €")},
                   {QStringLiteral("Neukunde"), QStringLiteral("Pachtzins"), QStringLiteral("Summe: 2.300,00 €")},
                   "Honorar"},
        ReportCase{"incomeStatement", &TMainForm::EARechnung1,
                   [] { return static_cast<ReportWindow *>(PreviewForm2); },
                   {QStringLiteral("Miete"), QStringLiteral("1.000,00 €"), QStringLiteral("100,00 €"),
                    QStringLiteral("900,00 €")},
                   {QStringLiteral("Pacht"), QStringLiteral("2.000,00 €"), QStringLiteral("300,00 €"),
                    QStringLiteral("1.700,00 €")},
                   "Miete"},
        ReportCase{"inputTaxOfAMonth", &TMainForm::Monat1, [] { return static_cast<ReportWindow *>(PreviewForm3); },
                   {QStringLiteral("Honorar"), QStringLiteral("Miete Mai"), QStringLiteral("200,00 €"),
                    QStringLiteral("20,00 €"), QStringLiteral("180,00 €")},
                   {QStringLiteral("Neukunde"), QStringLiteral("Pachtzins"), QStringLiteral("400,00 €"),
                    QStringLiteral("60,00 €"), QStringLiteral("340,00 €")},
                   "Honorar"},
        ReportCase{"coverSheet", &TMainForm::Deckblatt1, [] { return static_cast<ReportWindow *>(PreviewForm4); },
                   {QStringLiteral("Erste GmbH"), QStringLiteral("31.12.2003")},
                   {QStringLiteral("Zweite GmbH"), QStringLiteral("31.12.2003")},
                   "Erste GmbH"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrintEqualsPreview, theReportMadeAfreshKeepsThePeriodAndAccountItsTitleNames)
{
    start(QDate(2003, 5, 22));
    // Position 0 stands for all accounts and position 1 for the income account, so the added
    // account is at 2.
    chooseAccount(2); // Miete
    chooseMonth(3);   // April
    MainForm->Rechnugen1->trigger();
    ProcessEvents();
    const QString title = PreviewForm1->TitleText;
    ASSERT_TRUE(title.contains(QStringLiteral("Miete, Zahlungsdatum 01.04.2003 - 30.04.2003"))) << title.toStdString();
    settingsOk(); // the main window is back at May and all accounts
    // Without this the main window might still agree with the report, and the test could not tell
    // whose account the print had used.
    ASSERT_EQ(KontoIndex, 0);

    const QStringList printed = print(PreviewForm1);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].contains(title));
    EXPECT_TRUE(printed[0].contains(QStringLiteral("Miete April")));
    EXPECT_FALSE(printed[0].contains(QStringLiteral("Miete Mai")));
    EXPECT_FALSE(printed[0].contains(QStringLiteral("Honorar")));
    EXPECT_TRUE(printed[0].contains(QStringLiteral("Summe: 40,00 €")));
    expectPrintIsPreview(printed, shown(PreviewForm1));
    // What the main window shows is its own again.
    EXPECT_EQ(KontoIndex, 0);
    EXPECT_EQ(QDateFromDate(PeriodFrom), QDate(2003, 5, 1));
    EXPECT_EQ(QDateFromDate(PeriodTo), QDate(2003, 5, 31));
    // The two May bookings, Honorar and Miete Mai: the main window's own table must not be left on
    // the April selection that the print needed.
    EXPECT_EQ(MainForm->KTRechnungen1.recordCount(), 2);
}

TEST_F(PrintEqualsPreview, whereNothingChangedThePreviewsPagesArePrintedDownToTheirTimeStamp)
{
    start(QDate(2003, 5, 22));
    MainForm->Rechnugen1->trigger();
    ProcessEvents();
    const PageStore *before = PreviewForm1->QRPreview1->store();
    // Taken before the print, unlike in the reconnect tests: here the paper must match the old
    // pages, time stamp included.
    const std::vector<QStringList> preview = shown(PreviewForm1);
    ASSERT_EQ(preview.size(), 1u);
    // The page footer says when the page was laid out, to the second: a print laid out anew
    // would say a later time.
    const QString stamp = DateTimeToStr(QDateTime::currentDateTime());
    // The stamp is read after the layout, so once the clock shows another second it also differs
    // from the footer's. Laid out at 10:00:07 and read at 10:00:08, the loop ends at 10:00:09. The
    // wait is about a second at most.
    while (DateTimeToStr(QDateTime::currentDateTime()) == stamp)
        QTest::qWait(20);
    const QStringList printed = print(PreviewForm1);
    expectPrintIsPreview(printed, preview);
    EXPECT_EQ(PreviewForm1->QRPreview1->store(), before) << "the preview was not laid out again either";
}

TEST_F(PrintEqualsPreview, aPageRangeChosenInTheSetupHoldsForTheReportMadeAfresh)
{
    // A hundred bookings of 1,00 € on one day, enough for several pages, written in one
    // transaction before the program starts.
    QString sql = QStringLiteral("BEGIN;");
    for (int i = 1; i <= 100; ++i)
        sql += QStringLiteral("INSERT INTO Rechnungen (Fima, ArtRechnung, Rechnungsdatum, Zahlungseingang, "
                              "\"Rechnungsbetrag Netto\", bar, netto) VALUES ('Posten %1', 1, %2, %2, 10000, 0, 0);")
                   .arg(i, 3, 10, QLatin1Char('0')).arg(May5);
    store.exec(sql + QStringLiteral("COMMIT;"));
    start(QDate(2003, 5, 22));
    MainForm->Rechnugen1->trigger();
    ProcessEvents();
    // With three pages or more, page 2 is neither the first nor the last, so a range that was
    // ignored or shifted would show.
    ASSERT_GE(PreviewForm1->QRPreview1->store()->pageCount(), 3);
    settingsOk();
    // Stands in for the print setup dialog: it directs the printer to the PDF file, picks page 2
    // alone and returns true, as if the user had confirmed. print() cannot be used here, since it
    // clicks the button that prints without this dialog.
    PreviewForm1->QuickRep1->printDialog = [this](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf());
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        return true;
    };
    PreviewForm1->Frame->SpeedButton11->click();
    ProcessEvents();
    const QStringList printed = PdfPageTexts(pdf());
    ASSERT_EQ(printed.size(), 1);
    const std::vector<QStringList> preview = shown(PreviewForm1);
    ASSERT_GE(preview.size(), 2u);
    // The one printed page is compared with the second page of the preview, index 1, so the list
    // passed holds just that page.
    expectPrintIsPreview(printed, {preview[1]});
}

} // namespace
