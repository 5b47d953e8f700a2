// The main window's start-up, settings, period and account selection, filter and shutdown.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include "base/datetime.h"
#include "journal/qd1u1.h"
#include "session/sharedstate.h"
#include "support/appfixture.h"
#include "support/filefaults.h"
#include "ui/recordnavigator.h"
#include "app/appwindows.h"
#include "base/exceptions.h"
#include "data/field.h"
#include "ui/checkboxcell.h"
#include "ui/datagrid.h"

#include <QImage>
#include <QPainter>

#include <cstring>
#include <sqlite3.h>

namespace {

// The text colour of the selector that determines the period. A selector that merely follows along
// has another colour.
const QColor kBlue(0, 0, 255);

QStringList items(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Picks an item as the user does: the change event follows.
void pick(QComboBox *box, int index)
{
    // Setting the index by code does not make Qt emit activated, which it keeps for the user's
    // choice, so the signal is sent by hand. It goes out even when the index was already the
    // current one.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

class MainWindowTest : public AppFixture
{
protected:
    // The period is held in the shared variables PeriodFrom and PeriodTo, so these helpers show
    // the state after the latest selection, not a copy from start-up.
    QDate periodFrom() const { return QDateFromDate(PeriodFrom); }
    QDate periodTo() const { return QDateFromDate(PeriodTo); }
    int journalRows() const { return MainForm->KTRechnungen1.recordCount(); }
};

TEST_F(MainWindowTest, startUpShowsTheCurrentMonthWithYearAndMonthBlue)
{
    writeIni("");
    start(QDate(2003, 5, 22));
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    // Day 37742 is 1 May 2003 and day 37772 is 31 May. The tests below give booking dates in the
    // same day numbers.
    EXPECT_EQ(DayNumber(PeriodFrom), 37742);
    EXPECT_EQ(DayNumber(PeriodTo), 37772);
    // The list runs from 1994 to 2013, so a year's index is the year less 1994: 2003 is at 9,
    // which is also the up-down's position.
    EXPECT_EQ(items(MainForm->ComboBox2).first(), QStringLiteral("1994"));
    EXPECT_EQ(items(MainForm->ComboBox2).last(), QStringLiteral("2013"));
    EXPECT_EQ(MainForm->ComboBox2->count(), 20);
    EXPECT_EQ(MainForm->ComboBox2->currentText(), QStringLiteral("2003"));
    EXPECT_EQ(MainForm->ComboBox3->currentText(), QStringLiteral("Mai"));
    EXPECT_EQ(MainForm->ComboBox4->currentText(), QStringLiteral("2"));
    EXPECT_EQ(MainForm->UpDown1->position(), 9);
    // Months and quarters count from 0 as well: May is 4, and its quarter is 4 / 3 = 1, shown as
    // "2".
    EXPECT_EQ(MainForm->UpDown2->position(), 4);
    EXPECT_EQ(MainForm->UpDown3->position(), 1);
    EXPECT_EQ(SelectorColor(MainForm->ComboBox2), kBlue);
    EXPECT_EQ(SelectorColor(MainForm->ComboBox3), kBlue);
    EXPECT_NE(SelectorColor(MainForm->ComboBox4), kBlue);
    EXPECT_EQ(MainForm->Label8->text(), QStringLiteral("von 01.05.2003"));
    EXPECT_EQ(MainForm->Label9->text(), QStringLiteral("bis 31.05.2003"));
    // No account was added here, so "Einnahmen" belongs to the store as the fixture provides it.
    // Accounts added by a test therefore begin at list index 2.
    EXPECT_EQ(items(MainForm->ComboBox1), QStringList({QStringLiteral("*"), QStringLiteral("Einnahmen")}));
    // The star is selected at start-up, and the navigator is enabled only once a single account is
    // chosen.
    EXPECT_FALSE(MainForm->DBNavigator1->isEnabled());
    EXPECT_EQ(SessionDate, EncodeDate(2003, 5, 22));
}

TEST_F(MainWindowTest, startUpOnTheFirstAndLastDayOfTheYear)
{
    start(QDate(2003, 1, 1));
    EXPECT_EQ(MainForm->ComboBox3->currentIndex(), 0);
    EXPECT_EQ(MainForm->ComboBox4->currentIndex(), 0);
    EXPECT_EQ(periodTo(), QDate(2003, 1, 31));
    // The first set of windows has to go before the same test can start the program a second time
    // with another date.
    DestroyAppWindows();

    start(QDate(2003, 12, 31));
    EXPECT_EQ(MainForm->ComboBox3->currentIndex(), 11);
    // December is month index 11, and 11 / 3 gives quarter index 3, the last one.
    EXPECT_EQ(MainForm->ComboBox4->currentIndex(), 3);
    EXPECT_EQ(periodFrom(), QDate(2003, 12, 1));
    EXPECT_EQ(periodTo(), QDate(2003, 12, 31));
}

TEST_F(MainWindowTest, choosingYearThenMonthThenQuarterFollowsTheWorkedExample)
{
    start(QDate(2003, 5, 22));
    pick(MainForm->ComboBox2, 7); // 2001
    EXPECT_EQ(periodFrom(), QDate(2001, 1, 1));
    EXPECT_EQ(periodTo(), QDate(2001, 12, 31));
    // A whole year puts the month and quarter lists on the last ones of the period, December and
    // 4, but without the blue that would mark them as the choice.
    EXPECT_EQ(MainForm->ComboBox3->currentText(), QStringLiteral("Dezember"));
    EXPECT_EQ(MainForm->ComboBox4->currentText(), QStringLiteral("4"));
    EXPECT_EQ(SelectorColor(MainForm->ComboBox2), kBlue);
    EXPECT_NE(SelectorColor(MainForm->ComboBox3), kBlue);
    EXPECT_NE(SelectorColor(MainForm->ComboBox4), kBlue);

    pick(MainForm->ComboBox3, 2); // March
    EXPECT_EQ(periodFrom(), QDate(2001, 3, 1));
    EXPECT_EQ(periodTo(), QDate(2001, 3, 31));
    // The quarter follows the month: March has index 2, and 2 / 3 = 0 is the first quarter.
    EXPECT_EQ(MainForm->ComboBox4->currentText(), QStringLiteral("1"));
    EXPECT_EQ(SelectorColor(MainForm->ComboBox3), kBlue);

    // Quarter index 2 starts at month 2 * 3 + 1 = 7 and covers July to September. The month list
    // again shows the last month of the period.
    pick(MainForm->ComboBox4, 2); // third quarter
    EXPECT_EQ(periodFrom(), QDate(2001, 7, 1));
    EXPECT_EQ(periodTo(), QDate(2001, 9, 30));
    EXPECT_EQ(MainForm->ComboBox3->currentText(), QStringLiteral("September"));
    EXPECT_EQ(SelectorColor(MainForm->ComboBox4), kBlue);
    EXPECT_NE(SelectorColor(MainForm->ComboBox3), kBlue);
    EXPECT_EQ(MainForm->Label8->text(), QStringLiteral("von 01.07.2001"));
    EXPECT_EQ(MainForm->Label9->text(), QStringLiteral("bis 30.09.2001"));
}

TEST_F(MainWindowTest, februaryOfALeapYearEndsOnThe29th)
{
    start(QDate(2004, 6, 10));
    // February is taken in the year already selected, 2004, so the end of the month has to be
    // worked out with the leap day.
    pick(MainForm->ComboBox3, 1);
    EXPECT_EQ(periodTo(), QDate(2004, 2, 29));
}

TEST_F(MainWindowTest, yearStepFromAMonthSelectsTheWholeNextYear)
{
    start(QDate(2003, 5, 22));
    pick(MainForm->ComboBox2, 7); // 2001
    pick(MainForm->ComboBox3, 2); // March 2001
    // The step starts from a single month, March 2001, yet selects all of 2002. March is not
    // carried over.
    QTest::mouseClick(MainForm->UpDown1->upButton(), Qt::LeftButton);
    EXPECT_EQ(periodFrom(), QDate(2002, 1, 1));
    EXPECT_EQ(periodTo(), QDate(2002, 12, 31));
    EXPECT_EQ(MainForm->ComboBox3->currentText(), QStringLiteral("Dezember"));
    EXPECT_EQ(MainForm->ComboBox4->currentText(), QStringLiteral("4"));
    EXPECT_NE(SelectorColor(MainForm->ComboBox3), kBlue);
    // A click on a button passes the focus to the list beside it, whereas a step by key leaves it
    // on the up-down.
    EXPECT_EQ(QApplication::focusWidget(), MainForm->ComboBox2);

    // The year step left the month list on December, so one step down gives November 2002 and
    // narrows the period to that month.
    QTest::mouseClick(MainForm->UpDown2->downButton(), Qt::LeftButton);
    EXPECT_EQ(periodFrom(), QDate(2002, 11, 1));
    EXPECT_EQ(periodTo(), QDate(2002, 11, 30));
    EXPECT_EQ(QApplication::focusWidget(), MainForm->ComboBox3);
}

TEST_F(MainWindowTest, upDownStopsAtTheEndsOfItsRange)
{
    start(QDate(2003, 5, 22));
    pick(MainForm->ComboBox2, 18); // 2012
    QTest::mouseClick(MainForm->UpDown1->upButton(), Qt::LeftButton);
    EXPECT_EQ(periodFrom(), QDate(2013, 1, 1));
    EXPECT_EQ(periodTo(), QDate(2013, 12, 31));

    // A single month is chosen first so that a click without effect can be told apart: had the
    // year step acted at 2013, the period would be the whole year and the month no longer blue.
    pick(MainForm->ComboBox3, 10); // November 2013
    MainForm->ComboBox1->setFocus();
    QTest::mouseClick(MainForm->UpDown1->upButton(), Qt::LeftButton); // already at the last year
    EXPECT_EQ(periodFrom(), QDate(2013, 11, 1));
    EXPECT_EQ(SelectorColor(MainForm->ComboBox3), kBlue);

    QTest::mouseClick(MainForm->UpDown2->upButton(), Qt::LeftButton);
    EXPECT_EQ(periodTo(), QDate(2013, 12, 31));
    // December is position 11, the upper end. The click neither wraps round to January nor moves
    // on into the next year.
    QTest::mouseClick(MainForm->UpDown2->upButton(), Qt::LeftButton); // at December
    EXPECT_EQ(periodFrom(), QDate(2013, 12, 1));
    EXPECT_EQ(MainForm->UpDown2->position(), 11);

    pick(MainForm->ComboBox4, 0);
    QTest::mouseClick(MainForm->UpDown3->downButton(), Qt::LeftButton); // at the first quarter
    EXPECT_EQ(periodFrom(), QDate(2013, 1, 1));
    EXPECT_EQ(periodTo(), QDate(2013, 3, 31));
}

TEST_F(MainWindowTest, journalShowsThePeriodsBookingsByPaymentDate)
{
    const qint32 miete = qint32(store.addAccount(QStringLiteral("Miete")));
    // The bookings try the edges of the period. This one was invoiced in March but paid on 1 May,
    // day 37742, so it counts. The next, paid on 31 May, counts too, as both bounds are inclusive.
    // The third was invoiced in May but paid on 1 June, day 37773, and stays out, as does the one
    // without a payment date.
    store.addBooking(QStringLiteral("in May"), miete, 37700, 37742, 10000);
    store.addBooking(QStringLiteral("last of May"), 1, 37772, 37772, 10000);
    store.addBooking(QStringLiteral("invoice in May, paid June"), miete, 37750, 37773, 10000);
    store.addBooking(QStringLiteral("no payment date"), miete, 37750, 0, 10000);
    start(QDate(2003, 5, 22));
    EXPECT_EQ(journalRows(), 2);
    EXPECT_EQ(MainForm->KTRechnungen1.filter(),
              QStringLiteral("[Zahlungseingang]>=37742 and [Zahlungseingang]<=37772"));

    // Index 0 is the star and 1 is "Einnahmen", so the added account is at 2.
    pick(MainForm->ComboBox1, 2); // Miete
    EXPECT_EQ(KontoIndex, 2);
    EXPECT_EQ(MainForm->KTRechnungen1.filter(),
              QStringLiteral("[ArtRechnung]=%1 and [Zahlungseingang]>=37742 and [Zahlungseingang]<=37772").arg(miete));
    // Of the two bookings in May the other one belongs to account 1, so the account condition
    // removes it.
    EXPECT_EQ(journalRows(), 1);
    EXPECT_TRUE(MainForm->DBNavigator1->isEnabled());

    pick(MainForm->ComboBox1, 0);
    EXPECT_FALSE(MainForm->DBNavigator1->isEnabled());
    EXPECT_EQ(journalRows(), 2);
}

// Rows stepped by statements that read the bookings, on every connection opened meanwhile.
int g_bookingRowsRead = 0;

// SQLite calls this once for each row a traced statement returns and passes the statement as the
// third argument for row events.
int CountBookingRow(unsigned, void *, void *statement, void *)
{
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    // sqlite3_sql may return null, so the pointer is tested first. The text is matched with the
    // quotes around the table name, so a statement that writes the name without them is not
    // counted.
    if (sql && std::strstr(sql, "FROM \"Rechnungen\""))
        ++g_bookingRowsRead;
    return 0;
}

// Has the signature of an SQLite extension's entry point, because that is how it gets called for a
// new connection. Any result other than SQLITE_OK would make the opening of that connection fail.
int TraceConnection(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_ROW, &CountBookingRow, nullptr);
    return SQLITE_OK;
}

TEST_F(MainWindowTest, startUpReadsTheShownMonthsBookingsOnly)
{
    // Days 37600 to 37639 run from 10 December 2002 to 18 January 2003, all outside May.
    for (int day = 0; day < 40; ++day)
        store.addBooking(QStringLiteral("other month"), 1, 37600 + day, 37600 + day, 10000);
    store.addBooking(QStringLiteral("in May"), 1, 37750, 37750, 10000);
    store.addBooking(QStringLiteral("also in May"), 1, 37760, 37760, 10000);
    // Set back after the bookings are stored, so that only the start-up is measured.
    g_bookingRowsRead = 0;
    using Init = void (*)();
    // The program opens its own connection inside start(), out of the test's reach, so the trace
    // is registered for every connection opened from here on. SQLite declares the parameter as a
    // function without arguments, hence the cast.
    sqlite3_auto_extension(reinterpret_cast<Init>(&TraceConnection));
    start(QDate(2003, 5, 22));
    // The registration holds for the whole process. Left in place, it would also trace the
    // connections of later tests.
    sqlite3_cancel_auto_extension(reinterpret_cast<Init>(&TraceConnection));
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(journalRows(), 2);
    // Two bookings are shown, so 4 lets each be read twice. Returning the whole table would give
    // at least 42 rows.
    EXPECT_LE(g_bookingRowsRead, 4) << "no booking of another month is read";
}

TEST_F(MainWindowTest, aLockedStoreLeavesTheJournalNavigatorAndGridAsTheyWere)
{
    const qint32 miete = qint32(store.addAccount(QStringLiteral("Miete")));
    store.addBooking(QStringLiteral("Miete Mai"), miete, 37750, 37750, 10000);
    store.addBooking(QStringLiteral("Einnahme Mai"), 1, 37750, 37750, 10000);
    store.addBooking(QStringLiteral("Miete Juni"), miete, 37780, 37780, 10000);
    start(QDate(2003, 5, 22));
    pick(MainForm->ComboBox1, 2); // Miete
    ASSERT_EQ(journalRows(), 1);
    const QString filter = MainForm->KTRechnungen1.filter();
    // Waits 20 milliseconds at most for the lock, so the read fails soon and the test does not
    // stand still.
    sqlite3_busy_timeout(MainForm->qdDb1.handle(), 20);
    {
        sqlite3 *other = nullptr;
        sqlite3_open_v2(store.path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
        // The exclusive transaction of a second connection keeps the window's connection from
        // reading until the ROLLBACK. It is opened just before the selection, as start() needs the
        // store unlocked.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // A successful read would show "Miete Juni" from day 37780, 8 June, under another filter,
        // so a half-done change would be noticed below.
        pick(MainForm->ComboBox3, 5); // June
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Fehler beim Lesen der Tabelle \"Rechnungen\": die Datenbank wird gerade von einem "
                                          "anderen Programm benutzt (database is locked). Bitte später noch einmal versuchen."));
    EXPECT_EQ(MainForm->KTRechnungen1.filter(), filter);
    // Both months hold one booking for this account, so the count alone proves nothing. The filter
    // and the text of the current record show that the rows are still those of May.
    EXPECT_EQ(journalRows(), 1);
    EXPECT_EQ(MainForm->KTRechnungen1.recNo(), 0);
    EXPECT_EQ(MainForm->KTRechnungen1.fieldByName(QStringLiteral("Fima"))->asString(), QStringLiteral("Miete Mai"));
    EXPECT_TRUE(MainForm->DBNavigator1->isEnabled());
}

TEST_F(MainWindowTest, eachNettoCellShowsItsOwnRowsFlag)
{
    // The pattern is irregular, so a cell that took its flag from a neighbouring row would differ
    // somewhere.
    const bool flags[] = {true, false, false, true, true, false, true};
    for (int i = 0; i < 7; ++i)
        store.addBooking(QStringLiteral("Buchung %1").arg(i), 1, 37750 + i, 37750 + i, 10000, flags[i]);
    start(QDate(2003, 5, 22));
    ASSERT_EQ(journalRows(), 7);
    MainForm->DBGrid1->setSelectedIndex(JournalGrid::Netto);
    // The current record is row 3, whose flag is set. Drawing code that read the current record
    // instead of the row asked for would tick every cell and fail at rows 1, 2 and 5.
    MainForm->KTRechnungen1.moveTo(3);
    // Paints at the cell's own coordinates on an image just large enough to hold it, then cuts the
    // cell out. The white brush is set beforehand because the expected picture fills its
    // background from the same brush.
    auto drawn = [](const QRect &cell, const std::function<void(QPainter &)> &draw) {
        QImage image(cell.right() + 4, cell.bottom() + 4, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setBrush(Qt::white);
        draw(painter);
        return image.copy(cell);
    };
    for (int row = 0; row < 7; ++row) {
        const QRect cell = MainForm->DBGrid1->cellRect(row, JournalGrid::Netto);
        ASSERT_FALSE(cell.isNull()) << row;
        const QImage shown = drawn(cell, [&](QPainter &p) {
            MainForm->DBGrid1DrawColumnCell(p, cell, row, JournalGrid::Netto, MainForm->DBGrid1->column(JournalGrid::Netto));
        });
        // Both states are compared: the cell must match the picture for its flag and must not
        // match the other. This also fails if the two pictures looked the same.
        for (bool checked : {false, true}) {
            const QImage expected = drawn(cell, [&](QPainter &p) {
                p.fillRect(cell, p.brush());
                DrawCheckBoxCell(p, cell.adjusted(2, 2, -2, -2), checked, MainForm->DBGrid1);
            });
            EXPECT_EQ(shown == expected, checked == flags[row]) << "row " << row << (checked ? " checked" : " clear");
        }
    }
}

TEST_F(MainWindowTest, theGridPaintsEachNettoCellWithItsOwnRowsFlagWhenScrolled)
{
    const int count = 40;
    for (int i = 0; i < count; ++i)
        store.addBooking(QStringLiteral("Buchung %1").arg(i), 1, 37750, 37750, 10000, i % 3 == 0);
    start(QDate(2003, 5, 22));
    ASSERT_EQ(journalRows(), count);
    DataGrid *grid = MainForm->DBGrid1;
    grid->setSelectedIndex(JournalGrid::Netto);
    // Going to the last record makes the grid scroll, and from then on the first visible line is
    // no longer row 0.
    MainForm->KTRechnungen1.moveTo(count - 1);
    grid->viewport()->repaint();
    ASSERT_GT(grid->topRow(), 0) << "the rows must be scrolled for the test to tell rows apart";
    // Both images are brought to the same format, because images of different formats do not
    // compare as equal.
    const QImage shown = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor base = grid->palette().color(QPalette::Base);
    int compared = 0;
    // The last row is left out because it holds the current record, which the grid may paint
    // differently from the plain background used below.
    for (int row = grid->topRow(); row < count - 1; ++row) {
        const QRect cell = grid->cellRect(row, JournalGrid::Netto);
        // Stops at the first row that has no rectangle or is cut off at the bottom, where the
        // grabbed image lacks part of the cell.
        if (cell.isNull() || cell.bottom() >= shown.height())
            break;
        for (bool checked : {false, true}) {
            QImage expected(shown.size(), QImage::Format_ARGB32);
            expected.fill(Qt::white);
            QPainter painter(&expected);
            painter.fillRect(cell, base);
            DrawCheckBoxCell(painter, cell.adjusted(2, 2, -2, -2), checked, grid);
            // Painting has to be finished before the image is read.
            painter.end();
            EXPECT_EQ(shown.copy(cell) == expected.copy(cell), checked == (row % 3 == 0))
                << "row " << row << (checked ? " checked" : " clear");
        }
        ++compared;
    }
    // The loop may break at its first row, and the test would then pass without comparing
    // anything. At least three neighbouring rows are required, and among three there is one with
    // the flag and two without.
    EXPECT_GT(compared, 2);
}

struct ColumnCase { const char *name; int column; const char *fieldName; };
// Lets GoogleTest print a case by its name instead of as raw bytes.
void PrintTo(const ColumnCase &c, std::ostream *os) { *os << c.name; }
// Built on the window fixture, so each case starts a window of its own.
class JournalColumnTest : public MainWindowTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(JournalColumnTest, namesTheColumnOfItsField)
{
    start();
    // Checked as an assertion, because the next line uses the number as an index.
    ASSERT_LT(GetParam().column, MainForm->DBGrid1->columnCount());
    EXPECT_EQ(MainForm->DBGrid1->column(GetParam().column).fieldName, QLatin1String(GetParam().fieldName));
}

// The column numbers must stay in step with the grid's column order. Konto and ArtRechnung are two
// columns, the first showing the lookup field LU_ArtRechnung and the second the stored number. The
// lambda turns each name into a part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Columns, JournalColumnTest, ::testing::Values(
    ColumnCase{"ID", JournalGrid::ID, "ID"},
    ColumnCase{"Fima", JournalGrid::Fima, "Fima"},
    ColumnCase{"Konto", JournalGrid::Konto, "LU_ArtRechnung"},
    ColumnCase{"ArtRechnung", JournalGrid::ArtRechnung, "ArtRechnung"},
    ColumnCase{"Rechnungsdatum", JournalGrid::Rechnungsdatum, "Rechnungsdatum"},
    ColumnCase{"Zahlungseingang", JournalGrid::Zahlungseingang, "Zahlungseingang"},
    ColumnCase{"BetragNetto", JournalGrid::BetragNetto, "Rechnungsbetrag Netto"},
    ColumnCase{"Bar", JournalGrid::Bar, "bar"},
    ColumnCase{"Netto", JournalGrid::Netto, "netto"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, accountSelectorListsTableOrderWithNamesCutTo50)
{
    store.addAccount(QString(60, QLatin1Char('x')));
    store.addAccount(QStringLiteral("Porto"));
    store.addAccount(QStringLiteral("Porto"));
    start();
    const QStringList list = items(MainForm->ComboBox1);
    // The star, "Einnahmen" and the three added accounts. The store takes the same name twice, and
    // both entries are listed.
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list[2], QString(50, QLatin1Char('x')));
    EXPECT_EQ(list[3], QStringLiteral("Porto"));
    EXPECT_EQ(list[4], QStringLiteral("Porto"));
    // The star has no entry in KontenListe, so its index is the list index less one: list entry 4
    // is KontenListe[3].
    EXPECT_EQ(KontenCount, 4);
    // The two accounts of the same name differ by their ID alone, and the filter must use that of
    // the entry picked.
    EXPECT_NE(KontenListe[2].ID, KontenListe[3].ID);

    pick(MainForm->ComboBox1, 4);
    EXPECT_TRUE(MainForm->KTRechnungen1.filter().startsWith(
        QStringLiteral("[ArtRechnung]=%1 and").arg(KontenListe[3].ID)));
}

TEST_F(MainWindowTest, accountNamesAreCutByCharactersSoAnEmojiStaysWhole)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The emoji is one character but two QChars. With 49 letters before it, a cut after 50 QChars
    // would keep half of it, whereas a cut after 50 characters keeps it whole in 51 QChars.
    store.addAccount(QString(49, QLatin1Char('x')) + emoji + QStringLiteral("zu viel"));
    start();
    EXPECT_EQ(MainForm->ComboBox1->itemText(2), QString(49, QLatin1Char('x')) + emoji);
    EXPECT_EQ(KontenListe[1].Art, QString(49, QLatin1Char('x')) + emoji);
}

TEST_F(MainWindowTest, anAmountTooWideForTheNetColumnShowsAsHashesNotAsASmallerFigure)
{
    // Amounts are whole numbers with four decimal places: 12345678900 / 10000 = 1234567.89.
    store.addBooking(QStringLiteral("Grosskunde"), 1, 37750, 37750, 12345678900); // 1.234.567,89
    store.addBooking(QStringLiteral("Storno"), 1, 37750, 37750, -12345600);       // -1.234,56
    writeIni("");
    start(QDate(2003, 5, 22));
    ASSERT_EQ(journalRows(), 2);
    const QString big = MainForm->DBGrid1->cellText(0, 6);
    // An empty text would equal a row of zero hashes, so the next check needs this one.
    EXPECT_FALSE(big.isEmpty());
    EXPECT_EQ(big, QString(big.size(), QLatin1Char('#')));
    EXPECT_EQ(MainForm->DBGrid1->cellText(1, 6), QStringLiteral("-1.234,56 €"));
}

TEST_F(MainWindowTest, manyAccountsAllFindTheirEntry)
{
    // The statements are joined into one text and run in a single call, so the store is not opened
    // 300 times over.
    QString sql;
    for (int i = 0; i < 300; ++i)
        sql += QStringLiteral("INSERT INTO Art (Art) VALUES ('Konto %1');").arg(i);
    store.exec(sql);
    start();
    // The star and "Einnahmen" come before the 300 added accounts. The last is list entry 301,
    // named "Konto 299", and lies at KontenListe[300].
    ASSERT_EQ(MainForm->ComboBox1->count(), 302);
    pick(MainForm->ComboBox1, 301);
    EXPECT_EQ(MainForm->ComboBox1->currentText(), QStringLiteral("Konto 299"));
    EXPECT_TRUE(MainForm->KTRechnungen1.filter().startsWith(
        QStringLiteral("[ArtRechnung]=%1 and").arg(KontenListe[300].ID)));
}

TEST_F(MainWindowTest, withoutSettingsFileDefaultsHoldAndNoFileIsMade)
{
    start();
    EXPECT_EQ(DbPathName, QStringLiteral("qd1.mdb"));
    EXPECT_EQ(KontoLookupLen, 15);
    EXPECT_EQ(UstSatz, 20);
    EXPECT_EQ(UstRate, 0.2f);
    EXPECT_EQ(MainForm->ComboBox1->maxVisibleItems(), 15);
    EXPECT_TRUE(MainForm->qdDb1.connected());
    // Closing is part of the test: neither the start nor the shutdown may create the file.
    MainForm->close();
    EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(MainWindowTest, anEmptySettingsFileGetsTheThreeKeysInOrder)
{
    writeIni("");
    start();
    // An existing file, even an empty one, is filled with the defaults, unlike a missing one. The
    // expected text has its line ends reduced to plain line feeds before the comparison.
    EXPECT_EQ(readIni(), QByteArray("[sys]\r\ndbpathname=qd1.mdb\r\nkontolookuplen=15\r\nustsatz=20\r\n")
                             .replace("\r\n", "\n"))
        << readIni().toStdString();
}

struct UstCase { const char *name; const char *value; qint32 expected; };
void PrintTo(const UstCase &c, std::ostream *os) { *os << c.name; }
class UstSatzTest : public MainWindowTest, public ::testing::WithParamInterface<UstCase> {};

// The value is read first and then written back as a decimal number, so "0x10" and "$10" both
// become 16 in the file. Text that is no number gives the default of 20, and -5 passes unchanged.
TEST_P(UstSatzTest, isReadAndWrittenBack)
{
    writeIni(QByteArray("[sys]\nustsatz=") + GetParam().value + "\n");
    start();
    EXPECT_EQ(UstSatz, GetParam().expected);
    EXPECT_EQ(UstRate, float(GetParam().expected) / 100.0f);
    EXPECT_TRUE(readIni().contains(QByteArray("ustsatz=") + QByteArray::number(GetParam().expected) + "\n"))
        << readIni().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Values, UstSatzTest, ::testing::Values(
    UstCase{"garbage", "zwanzig", 20},
    UstCase{"hexWithZeroX", "0x10", 16},
    UstCase{"hexWithDollar", "$10", 16},
    UstCase{"negative", "-5", -5}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, sixteenPercentIsTheSingleNearestToPointSixteen)
{
    writeIni("[sys]\nustsatz=16\n");
    start();
    EXPECT_EQ(UstRate, 0.16f);
    // The single nearest to 0.16 lies slightly below it, at about 0.159999996. A rate held in
    // double precision would not be smaller.
    EXPECT_LT(double(UstRate), 0.16);
}

TEST_F(MainWindowTest, aBareFileNameOpensInTheProgramFolderWhateverTheWorkingFolder)
{
    QFile::copy(store.path(), store.folder() + QStringLiteral("daten.mdb"));
    // The copy differs from the fixture's store by one account, so the last list entry tells which
    // of the two files was opened.
    ExecSql(store.folder() + QStringLiteral("daten.mdb"), QStringLiteral("INSERT INTO Art (Art) VALUES ('Daten')"));
    writeIni("[sys]\ndbpathname=daten.mdb\n");
    const QString cwd = QDir::currentPath();
    // A name resolved against the working folder would be looked for in the temporary folder,
    // where the copy does not lie.
    QDir::setCurrent(QDir::tempPath());
    start();
    // The working folder belongs to the whole process, so it is put back before the checks.
    QDir::setCurrent(cwd);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(items(MainForm->ComboBox1).last(), QStringLiteral("Daten"));
}

TEST_F(MainWindowTest, aMissingDatabaseLeavesTheWindowEmptyAndTheSettingsUnwritten)
{
    writeIni("[sys]\ndbpathname=/nowhere/fehlt.mdb\n");
    const QByteArray before = readIni();
    start();
    ASSERT_EQ(messages.size(), 1);
    // The message names the program folder with the file name, not the folder from the settings.
    EXPECT_EQ(messages[0], QStringLiteral("Cannot find Database:\n%1fehlt.mdb.").arg(store.folder()));
    EXPECT_EQ(MainForm->ComboBox1->count(), 0);
    EXPECT_EQ(MainForm->ComboBox2->count(), 0);
    EXPECT_EQ(MainForm->Label8->text(), QString());
    EXPECT_FALSE(MainForm->DBNavigator1->isEnabled());
    EXPECT_FALSE(MainForm->qdDb1.connected());
    // The start stopped before the period and the session date were set, so both are still 0,
    // although the tax rate already has its default.
    EXPECT_EQ(PeriodFrom, 0);
    EXPECT_EQ(SessionDate, 0);
    EXPECT_EQ(UstSatz, 20);
    // The file lacks two of the three keys, and a start with a database would have added them.
    EXPECT_EQ(readIni(), before);
}

TEST_F(MainWindowTest, anEmptyDatabasePathFailsOnTheProgramFolder)
{
    writeIni("[sys]\ndbpathname=\n");
    start();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Cannot find Database:\n") + store.folder()))
        << messages[0].toStdString();
}

TEST_F(MainWindowTest, upDownWithEmptyListsReportsAnErrorAndChangesNothing)
{
    writeIni("[sys]\ndbpathname=fehlt.mdb\n");
    // With the store gone the start fails and the year list stays empty, which is the state the
    // click needs.
    QFile::remove(store.path());
    start();
    // Removes the message of the failed start, so that the count below covers the click alone.
    messages.clear();
    QTest::mouseClick(MainForm->UpDown1->upButton(), Qt::LeftButton);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(PeriodFrom, 0);
    EXPECT_EQ(PeriodTo, 0);
    EXPECT_EQ(MainForm->Label8->text(), QString());
}

TEST_F(MainWindowTest, aSettingsFileThatCannotBeWrittenReportsItsPath)
{
    writeIni("[sys]\n");
    // The file can still be read, so the settings load and only writing the missing keys back
    // fails. The database opens regardless.
    QFile::setPermissions(iniPath(), QFile::ReadOwner);
    start();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("nach %1 kann nicht geschrieben werden.").arg(iniPath()));
    EXPECT_TRUE(MainForm->qdDb1.connected());
}

TEST_F(MainWindowTest, aStartUpWriteThatFailsOnAFullDiskLeavesTheSettingsFileAsItWasAndSaysSo)
{
    const QByteArray before = "[sys]\nustsatz=16";
    writeIni(before);
    {
        // The disk takes no more than the old file and a few bytes.
        const FileSizeLimit limit(before.size() + 4);
        // The old file has 16 bytes, so the limit is 20, too little for the two keys the start
        // would add. The limit is lifted at the end of the block, before the checks.
        start();
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("nach %1 kann nicht geschrieben werden.").arg(iniPath()));
    EXPECT_EQ(readIni(), before);
    EXPECT_EQ(UstSatz, 16);
    // The pattern and the Hidden flag would also find a temporary file left beside the settings.
    EXPECT_EQ(QDir(store.folder()).entryList({QStringLiteral("qd1.ini*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("qd1.ini")});
}

TEST_F(MainWindowTest, closingSavesAPendingBookingAndRunsShutdownOnce)
{
    writeIni("");
    start();
    // Entry 1 is "Einnahmen", whose ID is 1. Insert needs a single account to be chosen, as the
    // star gives a message instead.
    pick(MainForm->ComboBox1, 1);
    MainForm->KTRechnungen1.insert();
    MainForm->KTRechnungen1.fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("offen"));
    MainForm->Beenden1->trigger();
    // The menu item also leads to the window's closing, so the count shows that the two together
    // run the shutdown a single time.
    EXPECT_EQ(MainForm->closeDataRuns(), 1);
    EXPECT_FALSE(MainForm->qdDb1.connected());
    // Read through the fixture's store after the window has disconnected, so the booking is known
    // to have reached the database.
    const auto rows = store.query(QStringLiteral("SELECT Fima, ArtRechnung FROM Rechnungen"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("offen"));
    // The test never set this field. The account came from the selector.
    EXPECT_EQ(rows[0][1].toInt(), 1);
}

TEST_F(MainWindowTest, reloadSettlesAPendingEditInsteadOfDiscardingIt)
{
    const qint64 id = store.addBooking(QStringLiteral("alt"), 1, 37750, 37750, 500);
    writeIni("");
    start();
    ASSERT_EQ(MainForm->KTRechnungen1.recordCount(), 1);
    MainForm->KTRechnungen1.edit();
    MainForm->KTRechnungen1.fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("neu"));
    MainForm->LoadSettings();
    EXPECT_TRUE(messages.isEmpty());
    // Asks the database itself, as the dataset would show the new text even if it had not been
    // stored.
    EXPECT_EQ(store.query(QStringLiteral("SELECT Fima FROM Rechnungen WHERE ID=%1").arg(id)).at(0).at(0).toString(),
              QStringLiteral("neu"));
    EXPECT_EQ(MainForm->KTRechnungen1.state(), DataSetState::Browse);
}

TEST_F(MainWindowTest, reloadStopsWhenThePendingEditCannotBeStored)
{
    // Day 36900 is 9 January 2001. The booking shows up only after that year is picked, which
    // gives the reload a period it could visibly reset.
    store.addBooking(QStringLiteral("alt"), 1, 36900, 36900, 500); // in 2001
    // Aborts every update of a booking, so the reload cannot store the edit below.
    store.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Rechnungen "
                              "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    start();
    pick(MainForm->ComboBox2, 7); // 2001, a period the reload would reset
    ASSERT_EQ(MainForm->KTRechnungen1.recordCount(), 1);
    MainForm->KTRechnungen1.edit();
    MainForm->KTRechnungen1.fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("neu"));
    EXPECT_THROW(MainForm->LoadSettings(), EDatabaseError);
    // The unsaved text and the edit state survive the failure, so the user can correct the entry
    // or try again.
    EXPECT_EQ(MainForm->KTRechnungen1.fieldByName(QStringLiteral("Fima"))->asString(), QStringLiteral("neu"));
    EXPECT_NE(MainForm->KTRechnungen1.state(), DataSetState::Browse);
    // The period is still 2001, which shows that the edit is settled before the reload changes
    // anything else.
    EXPECT_EQ(periodFrom(), QDate(2001, 1, 1));
}

} // namespace

namespace {

// Visible separators are returned as "-", so a separator left without its hidden neighbours would
// appear in a comparison.
QStringList visibleCaptions(const QMenu *menu)
{
    QStringList captions;
    for (const QAction *action : menu->actions())
        if (action->isVisible())
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

TEST_F(MainWindowTest, theMenuShowsItsCaptionsWithTheHiddenItemsHidden)
{
    start();
    QStringList bar;
    for (const QAction *action : MainForm->menuBar()->actions())
        bar << action->text();
    EXPECT_EQ(bar, QStringList({"&Datei", "&Bearbeiten", "Dr&ucken", "&Hilfe"}));
    // Any separator in this menu must be hidden along with the items around it, or a "-" would
    // stand in the list.
    EXPECT_EQ(visibleCaptions(MainForm->Datei1), QStringList({"&Beenden"}));
    EXPECT_EQ(visibleCaptions(MainForm->Bearbeiten1),
              QStringList({"&Konten...", "&Firmendaten...", "&Einstellungen..."}));
    EXPECT_EQ(visibleCaptions(MainForm->Ansicht1),
              QStringList({"&Buchungsliste", "&E/A-Rechnung", "&Vorsteuer", "&Deckblatt Jahreabschluss"}));
    EXPECT_EQ(visibleCaptions(MainForm->Vorsteuer1), QStringList({"&Monat", "&Quartal", "&Jahr"}));
    EXPECT_EQ(visibleCaptions(MainForm->Hilfe1), QStringList({"Inf&o"}));
    EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Quorvadin"));
}

TEST_F(MainWindowTest, theCloseBoxRunsTheShutdownOnce)
{
    writeIni("[sys]\nustsatz=0x10\n");
    start();
    EXPECT_TRUE(MainForm->close());
    EXPECT_EQ(MainForm->closeDataRuns(), 1);
    EXPECT_FALSE(MainForm->qdDb1.connected());
    // The file held "0x10" at the start, so the decimal form shows that the value was written
    // back.
    EXPECT_TRUE(readIni().contains("ustsatz=16")) << readIni().toStdString();
}

} // namespace
