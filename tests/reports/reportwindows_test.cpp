// The four report windows: their frame, the booking list over a store, paging,
// zooming, printing to PDF, printer setup and closing during a generation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "data/database.h"
#include "printing/band.h"
#include "printing/pagestore.h"
#include "printing/previewcontrol.h"
#include "printing/report.h"
#include "printing/tabledataset.h"
#include "reports/previewframe.h"
#include "reports/qd1u4.h"
#include "reports/qd1u7.h"
#include "reports/qd1u8.h"
#include "reports/qd1u9.h"
#include "session/sharedstate.h"
#include "support/pdftext.h"
#include "support/teststore.h"
#include "ui/guard.h"
#include "ui/information.h"

#include <QLabel>
#include <sqlite3.h>

namespace {

// The enabled state of the four paging buttons as one value, so a test compares all of them in one
// EXPECT_EQ. The defaulted comparison goes member by member, and the members are filled by
// position.
struct ButtonStates
{
    bool first, previous, next, last;
    bool operator==(const ButtonStates &) const = default;
};

// Reads the buttons in the member order of ButtonStates: 6 is first, 7 previous, 8 next and 9
// last. The braces fill by position, so reordering either side would silently swap the meanings in
// each expected value below.
ButtonStates States(const PreviewFrame &frame)
{
    return {frame.SpeedButton6->isEnabled(), frame.SpeedButton7->isEnabled(), frame.SpeedButton8->isEnabled(),
            frame.SpeedButton9->isEnabled()};
}

// The booking list window over a fresh store, its bookings all in May 2003.
struct BookingListFixture : ::testing::Test
{
    // Both sinks are in place before the database is opened, so a failure there or in any later
    // step lands in the lists and raises no box that would block the run.
    void SetUp() override
    {
        SetErrorSinkForTesting([this](const QString &text) { errors << text; });
        SetInformationSinkForTesting([this](const QString &text) { notices << text; });
        db.setDatabaseName(store.path());
        db.open();
        window.setDatabase(&db);
        // May 2003, the month of the bookings below.
        PeriodFrom = 37742;
        PeriodTo = 37772;
    }
    // The window closes while the sinks still work, so a message raised by closing is still
    // collected. The sinks must then be cleared because their lambdas hold this fixture. The
    // period is shared between tests and goes back to 0, so the next test doesn't inherit May
    // 2003.
    void TearDown() override
    {
        window.close();
        SetErrorSinkForTesting({});
        SetInformationSinkForTesting({});
        PeriodFrom = PeriodTo = 0;
    }
    // Writes bookings 1 to count straight into the store. All carry the invoice date 37742 and
    // account 1; the amount is 10000 units per euro times the booking's number, so booking 60
    // holds 600000 and prints as 60,00 €.
    void addBookings(int count)
    {
        // One transaction for all rows: a file write per booking would make the fixture slow.
        QString sql = QStringLiteral("BEGIN;");
        // The payment date wraps with i % 30: booking 29 gets 37771, booking 30 starts again at
        // 37742. However many bookings are asked for, every date stays inside the period ending at
        // 37772. The page limits checked below expect the list in booking order, not in payment
        // order.
        for (int i = 1; i <= count; ++i)
            sql += QStringLiteral("INSERT INTO Rechnungen (Fima, ArtRechnung, Rechnungsdatum, Zahlungseingang, "
                                  "\"Rechnungsbetrag Netto\", bar, netto) VALUES ('Buchung %1', 1, 37742, %2, %3, 0, 0);")
                       .arg(i).arg(37742 + i % 30).arg(qint64(10000) * i);
        store.exec(sql + QStringLiteral("COMMIT;"));
    }
    // Title first, then show, then the generation. The generation has finished when this returns,
    // so tests look at labels and pages right away without waiting. It can be called again after a
    // close to show the report a second time.
    void open(const QString &title = QStringLiteral("Quorvadin Buchungsliste"))
    {
        window.TitleText = title;
        window.show();
        window.RunPreview();
    }
    PreviewFrame &frame() { return *window.Frame; }
    QString pdf() const { return dir.filePath(QStringLiteral("liste.pdf")); }

    TestStore store;
    Database db;
    TPreviewForm1 window;
    QTemporaryDir dir;
    QStringList errors;
    QStringList notices;
};

} // namespace

// Takes a snapshot of label and buttons at each page while the generation is still running, then
// checks the finished pages. With 150 bookings the pages start at bookings 1, 44, 90 and 136.
TEST_F(BookingListFixture, theGenerationCountsUpThePageLabelPageByPage)
{
    addBookings(150); // 43 lines under the title on page 1, 46 on the others: 4 pages
    std::vector<std::pair<QString, ButtonStates>> seen;
    // Connected before open(), since the pages arrive during that call. The label and the buttons
    // must already count the new page when this handler runs.
    QObject::connect(window.QRPreview1, &PreviewControl::OnPageAvailable, &window,
                     [&](int) { seen.emplace_back(window.Label1->text(), States(frame())); });
    open();
    ASSERT_EQ(seen.size(), 4u);
    // With a single page there is nowhere to go, so all four buttons are off. From the second page
    // on, next and last are usable although the generation goes on.
    EXPECT_EQ(seen[0], (std::pair{QStringLiteral("Seite 1 von 1"), ButtonStates{false, false, false, false}}));
    EXPECT_EQ(seen[1], (std::pair{QStringLiteral("Seite 1 von 2"), ButtonStates{false, false, true, true}}));
    EXPECT_EQ(seen[3], (std::pair{QStringLiteral("Seite 1 von 4"), ButtonStates{false, false, true, true}}));
    EXPECT_EQ(window.PageCount(), 4);
    const PageStore *pages = window.QRPreview1->store();
    // 43 and 44 are the two sides of the first page break: the last booking under the title and
    // the first one on page 2.
    EXPECT_TRUE(pages->pageTexts(1).contains(QStringLiteral("Buchung 43")));
    EXPECT_TRUE(pages->pageTexts(2).contains(QStringLiteral("Buchung 44")));
    EXPECT_TRUE(pages->pageTexts(1).contains(QStringLiteral("Einnahmen"))); // the account follows each booking
    EXPECT_TRUE(pages->pageTexts(1).contains(QStringLiteral("Quorvadin Buchungsliste")));
    EXPECT_TRUE(pages->pageTexts(4).contains(QStringLiteral("gedruckt:")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(BookingListFixture, pagingStopsAtBothEndsAndShowsThePageInfoAgain)
{
    addBookings(150);
    open();
    // Qt's click() returns at once on a disabled button, so this click and the one on next at page
    // 4 must leave page, label and buttons as they were.
    frame().SpeedButton7->click(); // previous on page 1
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Seite 1 von 4"));
    EXPECT_EQ(States(frame()), (ButtonStates{false, false, true, true}));
    frame().SpeedButton8->click();
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Seite 2 von 4"));
    EXPECT_EQ(States(frame()), (ButtonStates{true, true, true, true}));
    frame().SpeedButton9->click();
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Seite 4 von 4"));
    EXPECT_EQ(States(frame()), (ButtonStates{true, true, false, false}));
    frame().SpeedButton8->click(); // next on the last page: the preview ignores it
    EXPECT_EQ(window.QRPreview1->PageNumber(), 4);
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Seite 4 von 4"));
    frame().SpeedButton7->click();
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Seite 3 von 4"));
    frame().SpeedButton6->click();
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Seite 1 von 4"));
    EXPECT_EQ(States(frame()), (ButtonStates{false, false, true, true}));
}

// Having no page is not an error: the label falls back to "Seite 1 von 1", paging is off, and
// printing answers with a notice and creates no file.
TEST_F(BookingListFixture, anEmptyPeriodShowsNoPageAndThePrintButtonSaysThereIsNothingToPrint)
{
    open();
    EXPECT_EQ(window.QRPreview1->pagesReached(), 0);
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Seite 1 von 1"));
    EXPECT_EQ(States(frame()), (ButtonStates{false, false, false, false}));
    // With a file name set, a print that did go ahead would leave a PDF in the temporary
    // directory, where the check below would find it.
    window.QuickRep1->PrinterSettings.OutputFileName = pdf();
    frame().SpeedButton10->click();
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_EQ(notices, QStringList{QStringLiteral("Es gibt nichts zu drucken: der Bericht hat keine Seite.")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
}

// The same empty report as above, but with the real message box, to check its icon, caption and
// text. The error sink stays set, so an error raised instead would show up in errors.
TEST_F(BookingListFixture, nothingToPrintIsToldInAnInformationBoxNotAnError)
{
    open();
    SetInformationSinkForTesting({}); // the real box
    window.QuickRep1->PrinterSettings.OutputFileName = pdf();
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption, text;
    QTimer answer;
    // The box is modal and holds up the click below until it is answered, so the answer has to
    // come from a timer running in the box's own event loop. The timer repeats because a tick may
    // come before the box is the active modal widget. If no box ever appears, icon stays NoIcon
    // and the check fails.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            icon = box->icon();
            caption = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    answer.start(10);
    frame().SpeedButton10->click();
    answer.stop();
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(caption, QApplication::applicationName());
    EXPECT_EQ(text, QStringLiteral("Es gibt nichts zu drucken: der Bericht hat keine Seite."));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
}

// 60 bookings make two pages: 43 on the first and the remaining 17 on the second.
TEST_F(BookingListFixture, printingFromTheToolbarWritesThePdfWithTheBookings)
{
    addBookings(60);
    open();
    window.QuickRep1->PrinterSettings.OutputFileName = pdf();
    frame().SpeedButton10->click();
    const QStringList pages = PdfPageTexts(pdf());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Quorvadin Buchungsliste")));
    // The trailing space keeps "Buchung 10" to "Buchung 19" from matching in place of booking 1.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Buchung 1 ")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Buchung 60")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("60,00 €")))
        << pages[1].toStdString();
    // The preview's pages stay as they were.
    EXPECT_EQ(window.PageCount(), 2);
}

// The range chosen in the printer setup holds for later prints while the window is open and is
// dropped when it is shown again; the output file chosen with it is kept.
TEST_F(BookingListFixture, setupWithPagesTwoToThreeLastsUntilTheWindowIsShownAgain)
{
    addBookings(150);
    open();
    // Stands in for the dialog: it sets the printer as a user would and returns true for accepted.
    // The file name is set here on the printer, not through PrinterSettings.
    window.QuickRep1->printDialog = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf());
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return true;
    };
    // The setup button prints as soon as the dialog is accepted, so the PDF exists without a click
    // on the print button.
    frame().SpeedButton11->click();
    QStringList pages = PdfPageTexts(pdf());
    ASSERT_EQ(pages.size(), 2);
    // Page 2 of the report holds bookings 44 to 89, so finding booking 45 on the first PDF page
    // shows that the range started at page 2.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Buchung 45")));

    // Without removing the file, the next check could read the PDF of the previous print and pass
    // although nothing was printed.
    QFile::remove(pdf());
    frame().SpeedButton10->click(); // a later print keeps the range
    EXPECT_EQ(PdfPageTexts(pdf()).size(), 2);

    window.close();
    QFile::remove(pdf());
    open();
    // A FirstPage of 0 means no range, so the next print covers all four pages again.
    EXPECT_EQ(window.QuickRep1->PrinterSettings.FirstPage, 0);
    frame().SpeedButton10->click(); // all pages, into the file still chosen
    EXPECT_EQ(PdfPageTexts(pdf()).size(), 4);
}

// A dialog returning false stands for cancel: Tag reads 1 afterwards and no file is written,
// although an output name was already set.
TEST_F(BookingListFixture, aCancelledSetupPrintsNothing)
{
    addBookings(10);
    open();
    window.QuickRep1->PrinterSettings.OutputFileName = pdf();
    window.QuickRep1->printDialog = [](QPrinter &) { return false; };
    frame().SpeedButton11->click();
    EXPECT_EQ(window.QuickRep1->Tag, 1);
    EXPECT_FALSE(QFile::exists(pdf()));
}

// Closes the window from inside the page signal, while the generation is still on the call stack.
// It has to unwind without touching the tables that closing shut, which would show up in errors.
TEST_F(BookingListFixture, closingTheWindowDuringTheGenerationStopsItWithoutReadingTheClosedTables)
{
    // 400 bookings would fill 9 pages (43, then 46 on each further one), so most of the work is
    // still ahead when page 1 arrives.
    addBookings(400);
    QObject::connect(window.QRPreview1, &PreviewControl::OnPageAvailable, &window, [&](int page) {
        if (page == 1)
            window.close();
    });
    open();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.KTRechnungen1.active());
    EXPECT_FALSE(window.KTArt1.active());
    EXPECT_FALSE(window.QuickRep1->generating());
    // A page already under way may still be finished after the close, so the limit is below 3 and
    // not exactly 1.
    EXPECT_LT(window.QRPreview1->pagesReached(), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
}

// Follows the zoom through the mode buttons and window sizes. Page width is worked out anew when
// the window changes size, a fixed 100 is not, and pressing one mode button releases the other.
TEST_F(BookingListFixture, theWidthButtonRefitsAfterZoomingAndTheHundredButtonKeepsHundredOnResize)
{
    addBookings(5);
    open();
    // The zoom the page-width mode gives at the opening size. It depends on the window and screen,
    // so the test compares with it and not with a fixed number.
    const int width = window.QRPreview1->Zoom();
    frame().SpeedButton4->click();
    EXPECT_EQ(window.QRPreview1->Zoom(), ZoomInStep(width));
    EXPECT_TRUE(frame().SpeedButton3->isChecked()); // zooming does not change the mode button
    frame().SpeedButton3->click();
    EXPECT_EQ(window.QRPreview1->Zoom(), width);
    EXPECT_TRUE(frame().SpeedButton3->isChecked());
    // In width mode the zoom must follow the window: from 752 to 1000 pixels wide it has to grow.
    window.resize(1000, 700);
    EXPECT_GT(window.QRPreview1->Zoom(), width);

    frame().SpeedButton2->click();
    EXPECT_EQ(window.QRPreview1->Zoom(), 100);
    window.resize(700, 500);
    EXPECT_EQ(window.QRPreview1->Zoom(), 100);
    frame().SpeedButton1->click();
    EXPECT_TRUE(frame().SpeedButton1->isChecked());
    EXPECT_FALSE(frame().SpeedButton2->isChecked());
    EXPECT_LT(window.QRPreview1->Zoom(), 100);
}

namespace {

// The statements run on a connection, in order.
class StatementLog
{
public:
    explicit StatementLog(sqlite3 *db) : m_db(db) { sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementLog::traced, this); }
    ~StatementLog() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    QStringList statements;

private:
    // Static because SQLite calls a plain C function; the object comes back through the context
    // pointer given at registration. For this event the third argument is the prepared statement.
    static int traced(unsigned, void *context, void *statement, void *)
    {
        // sqlite3_sql gives the text with its placeholders, not the bound values, so tests can
        // match on the wording. It may return null, and such a statement is left out.
        if (const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement)))
            static_cast<StatementLog *>(context)->statements << QString::fromUtf8(sql);
        return 0;
    }
    sqlite3 *m_db;
};

} // namespace

// Checks that the list is read from one consistent state of the store, and that the accounts come
// from a single read and not from a lookup for each of the 150 bookings.
TEST_F(BookingListFixture, theListReadsItsRowsInOneReadTransactionAndTheAccountsOnce)
{
    addBookings(150);
    // Created after the bookings are written, so the log holds just what opening the report runs.
    StatementLog log(db.handle());
    open();
    ASSERT_EQ(window.PageCount(), 4);
    const QStringList &sql = log.statements;
    // indexOf compares whole list entries and gives -1 when there is none. A missing COMMIT
    // therefore fails the check that it comes after begin.
    const qsizetype begin = sql.indexOf(QStringLiteral("BEGIN DEFERRED"));
    const qsizetype commit = sql.indexOf(QStringLiteral("COMMIT"));
    ASSERT_GE(begin, 0) << sql.join(QLatin1Char('\n')).toStdString();
    ASSERT_GT(commit, begin);
    int accountReads = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (!sql[i].startsWith(QStringLiteral("SELECT")))
            continue;
        EXPECT_TRUE(i > begin && i < commit) << "read outside the transaction: " << sql[i].toStdString();
        // The closing quote belongs to the match: it ties the test to the table "Art" and keeps
        // out longer names that begin the same way.
        if (sql[i].contains(QStringLiteral("FROM \"Art\"")))
            ++accountReads;
    }
    EXPECT_EQ(accountReads, 1) << "the accounts are read once, not once per booking";
    EXPECT_EQ(sql.count(QStringLiteral("BEGIN DEFERRED")), 1);
}

// Closing must free the page store and shut both tables at once, not when the window object is
// destroyed.
TEST_F(BookingListFixture, closingTheWindowLetsGoOfItsPagesAndRows)
{
    addBookings(150);
    open();
    ASSERT_NE(window.QRPreview1->store(), nullptr);
    bool released = false;
    // The destroyed signal proves the store itself is gone; a null store() alone would also hold
    // if the window had merely dropped its pointer. The flag is read straight after close(), so a
    // deletion put off to the event loop would fail.
    QObject::connect(window.QRPreview1->store(), &QObject::destroyed, [&released] { released = true; });
    window.close();
    EXPECT_TRUE(released) << "the pages of a closed window are freed";
    EXPECT_EQ(window.QRPreview1->store(), nullptr);
    EXPECT_FALSE(window.KTRechnungen1.active());
    EXPECT_FALSE(window.KTArt1.active());
}

// Leaves the report on the last page at 100 percent before closing, so both page and zoom have to
// be reset by the second showing.
TEST_F(BookingListFixture, aReportShownAgainOpensAtPageOneAtPageWidth)
{
    addBookings(150);
    open();
    const int width = window.QRPreview1->Zoom();
    frame().SpeedButton9->click();
    frame().SpeedButton2->click();
    window.close();
    open();
    EXPECT_EQ(window.QRPreview1->PageNumber(), 1);
    EXPECT_EQ(window.QRPreview1->Zoom(), width);
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Seite 1 von 4"));
}

// Exactly one error is expected for the whole opening, not one per table or step. The window still
// appears, with the same label as an empty report.
TEST_F(BookingListFixture, withoutAConnectionTheShowStepsFailVisiblyAndTheReportHasNoPage)
{
    db.close();
    open();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Seite 1 von 1"));
}

// The cover sheet is given no database, so this runs without the fixture. Generating both pages
// must leave the view on page 1, with next and last usable.
TEST(ReportWindows, theCoverSheetHasTwoPagesAndTheFrameEndsAtPageOneOfTwo)
{
    TPreviewForm4 window;
    window.show();
    window.RunPreview();
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Seite 1 von 2"));
    EXPECT_EQ(States(*window.Frame), (ButtonStates{false, false, true, true}));
    window.Frame->SpeedButton8->click();
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Seite 2 von 2"));
    EXPECT_EQ(States(*window.Frame), (ButtonStates{true, true, false, false}));
    EXPECT_TRUE(window.QRPreview1->store()->pageTexts(2).contains(QStringLiteral("Angaben zum Jahresabschluss")));
    window.Frame->SpeedButton12->click();
    EXPECT_FALSE(window.isVisible());
}

// One report window for the parameterised test. It holds a function that makes the window, so no
// widget exists while the cases are being registered and each test gets a fresh one to own.
struct WindowCase
{
    const char *name;
    std::function<QWidget *()> create;
    const char *caption;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WindowCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const WindowCase &c, std::ostream *os) { *os << c.name; }

class ReportWindowSettings : public ::testing::TestWithParam<WindowCase>
{
};

// Looks at each window as constructed, before show and before any generation. At that point next
// and last are enabled although PageCount is 0, and the width button is down although the zoom is
// still 100.
TEST_P(ReportWindowSettings, eachWindowCarriesTheFrameAtItsPlaces)
{
    std::unique_ptr<QWidget> window(GetParam().create());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(window->size(), QSize(752, 513));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    auto *frame = window->findChild<PreviewFrame *>();
    ASSERT_NE(frame, nullptr);
    // The buttons are 24 wide, so a step of 24 puts two side by side. A step of 32 leaves a gap of
    // 8 between groups, and button 12 stands 16 apart, since 272 + 24 is 296.
    const std::vector<std::pair<QToolButton *, int>> lefts = {
        {frame->SpeedButton1, 8},    {frame->SpeedButton2, 32},   {frame->SpeedButton3, 56},
        {frame->SpeedButton4, 88},   {frame->SpeedButton5, 112},  {frame->SpeedButton6, 144},
        {frame->SpeedButton7, 168},  {frame->SpeedButton8, 192},  {frame->SpeedButton9, 216},
        {frame->SpeedButton10, 248}, {frame->SpeedButton11, 272}, {frame->SpeedButton12, 312}};
    for (const auto &[button, left] : lefts) {
        EXPECT_EQ(button->geometry().topLeft(), QPoint(left, 4));
        EXPECT_TRUE(button->autoRaise());
    }
    EXPECT_EQ(frame->SpeedButton12->size(), QSize(73, 24));
    EXPECT_EQ(frame->SpeedButton12->text(), QStringLiteral("Schließen"));
    EXPECT_EQ(frame->SpeedButton1->size(), QSize(24, 24));
    // The label ends at 592 + 150 = 742, ten pixels short of the window's width of 752. Its text
    // is right-aligned, so a longer page count grows to the left.
    EXPECT_EQ(frame->Label1->geometry(), QRect(592, 16, 150, 13));
    EXPECT_TRUE(frame->Label1->alignment() & Qt::AlignRight);
    EXPECT_EQ(frame->Panel1->height(), 33);
    EXPECT_TRUE(frame->SpeedButton3->isChecked());
    EXPECT_FALSE(frame->SpeedButton1->isChecked());
    EXPECT_EQ(States(*frame), (ButtonStates{false, false, true, true}));
    EXPECT_EQ(frame->QRPreview1->Zoom(), 100);
    EXPECT_EQ(frame->PageCount, 0);
    EXPECT_EQ(frame->QuickRep1->ReportTitle, QStringLiteral("Quorvadin"));
    // A greyed picture for the disabled state, different from the normal one.
    const QIcon icon = frame->SpeedButton6->icon();
    EXPECT_NE(icon.pixmap(16, 16, QIcon::Normal).toImage(), icon.pixmap(16, 16, QIcon::Disabled).toImage());
    // A click on the zoom-mode button that is down leaves it down.
    frame->SpeedButton3->click();
    EXPECT_TRUE(frame->SpeedButton3->isChecked());
}

// The generator at the end turns each case's name into the test's suffix, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, ReportWindowSettings,
    ::testing::Values(WindowCase{"bookingList", [] { return static_cast<QWidget *>(new TPreviewForm1); },
                                 "Quorvadin- Buchungsliste"},
                      WindowCase{"incomeStatement", [] { return static_cast<QWidget *>(new TPreviewForm2); },
                                 "Quorvadin- EA-Rechnung"},
                      WindowCase{"inputTax", [] { return static_cast<QWidget *>(new TPreviewForm3); },
                                 "Quorvadin- Vorsteuer"},
                      WindowCase{"coverSheet", [] { return static_cast<QWidget *>(new TPreviewForm4); },
                                 "Quorvadin- Deckblatt Jahresabschluss"}),
    [](const auto &info) { return std::string(info.param.name); });

// Placed and resized while visible, then hidden and shown again: showing must not put the designed
// size or position back.
TEST(ReportWindows, aWindowKeepsThePlaceTheUserGaveItWhenShownAgain)
{
    TPreviewForm4 window;
    window.show();
    window.move(40, 30);
    window.resize(800, 600);
    window.close();
    window.show();
    EXPECT_EQ(window.size(), QSize(800, 600));
    EXPECT_EQ(window.pos(), QPoint(40, 30));
}

// The statement gets its income as a sum worked out by the store. The trace shows that no single
// booking is fetched, just one grouped query over "Rechnungen".
TEST_F(BookingListFixture, theStatementHasTheStoreSumItsBookingsAndReadsNoneOfThem)
{
    addBookings(150);
    // Account 1 is the one addBookings gives to every booking, so all 150 count as income.
    EinnahmenKontoID = 1; // as the program's start-up sets it
    TPreviewForm2 statement;
    statement.setDatabase(&db);
    statement.TitleText = QStringLiteral("Quorvadin E/A-Rechnung");
    StatementLog log(db.handle());
    statement.show();
    statement.RunPreview();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    // The bookings run from 10000 to 150 × 10000, so the sum is 10000 × 11325 = 113250000, or
    // 11325 euros.
    EXPECT_EQ(statement.SumIn, qint64(10000) * 150 * 151 / 2);
    int grouped = 0;
    for (const QString &sql : log.statements) {
        // The count through the index that tells a large selection from a small one reads no
        // booking.
        if (!sql.contains(QStringLiteral("FROM \"Rechnungen\""))
            || sql.startsWith(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM")))
            continue;
        EXPECT_TRUE(sql.contains(QStringLiteral("GROUP BY"))) << "reads bookings: " << sql.toStdString();
        ++grouped;
    }
    // Exactly one: zero would mean the sum never came from the bookings table, and more would mean
    // it was read repeatedly.
    EXPECT_EQ(grouped, 1);
    statement.close();
    EinnahmenKontoID = 0;
}
