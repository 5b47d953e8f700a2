// The journal beside another program on the same store: values it wrote in forms of its own are
// corrected in the grid, a refused post leaves the row as the store holds it, and a period or an
// account that cannot be read for the other's lock leaves the selectors on what the grid shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <ostream>

#include "journal/qd1u1.h"
#include "session/sharedstate.h"
#include "support/appfixture.h"
#include "ui/updown.h"

namespace {

// Starts the program on a store that the tests also change directly through store, which plays the
// other program. Checks on stored values go through store too, so they see what was written and
// not what the grid holds.
class SharedStoreTest : public AppFixture
{
protected:
    // Hides the base method of the same name so that the settings file is written before the
    // windows start.
    void startFocused()
    {
        writeIni("");
        AppFixture::startFocused();
    }
    DataGrid *grid() const { return MainForm->DBGrid1; }
    Table &journal() const { return MainForm->KTRechnungen1; }
    void key(int k) { QTest::keyClick(grid(), Qt::Key(k)); }
    QVariant storedAmount(const QString &fima) const
    {
        // The name is put straight into the SQL text, so it must not contain an apostrophe. With
        // several bookings of one name, the first row returned counts.
        return store.query(QStringLiteral("SELECT \"Rechnungsbetrag Netto\" FROM Rechnungen WHERE Fima = '%1'").arg(fima))
            .at(0)
            .at(0);
    }
};

TEST_F(SharedStoreTest, anAmountAnotherProgramStoredAsTextIsCorrectedInTheGrid)
{
    store.addBooking(QStringLiteral("Bürobedarf"), 1, 37750, 37750, 0);
    store.addBooking(QStringLiteral("Porto"), 1, 37751, 37751, 0);
    // SQLite cannot turn a text with a decimal comma into a number, so the column really holds a
    // string here, whatever its declared type.
    store.exec(QStringLiteral("UPDATE Rechnungen SET \"Rechnungsbetrag Netto\" = '12,50' WHERE Fima = 'Bürobedarf'"));
    startFocused();
    grid()->setSelectedIndex(JournalGrid::BetragNetto);
    QTest::keyClicks(grid(), QStringLiteral("12,50"));
    // Moving off the row posts the edit. Amounts are stored in ten-thousandths, so the typed 12,50
    // becomes 12.50 * 10000 = 125000 and replaces the text.
    key(Qt::Key_Down);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(storedAmount(QStringLiteral("Bürobedarf")), QVariant(qlonglong(125000)));
}

TEST_F(SharedStoreTest, escapeAfterARefusedPostShowsTheStoredRowAndTheNextEditIsStored)
{
    store.addBooking(QStringLiteral("Miete"), 1, 37750, 37750, 10000);
    store.addBooking(QStringLiteral("Porto"), 1, 37751, 37751, 500);
    startFocused();
    // Done after the start, so the grid has already read 10000 and its copy of the row is out of
    // date when it tries to post.
    store.exec(QStringLiteral("UPDATE Rechnungen SET \"Rechnungsbetrag Netto\" = 50000 WHERE Fima = 'Miete'"));
    grid()->setSelectedIndex(JournalGrid::BetragNetto);
    QTest::keyClicks(grid(), QStringLiteral("7"));
    key(Qt::Key_Down);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("seit dem Lesen von einem anderen Benutzer geändert")))
        << messages[0].toStdString();

    // Escape drops the typed 7 and shows the row as the store has it now: 50000 gives 5,00 €,
    // where the old copy would give 1,00 €.
    key(Qt::Key_Escape);
    EXPECT_EQ(journal().state(), DataSetState::Browse);
    EXPECT_EQ(grid()->cellText(0, JournalGrid::BetragNetto), QStringLiteral("5,00 €"));
    // The same edit now goes through, since it starts from the current row. The message count
    // stays at 1 and 7 is stored as 70000.
    QTest::keyClicks(grid(), QStringLiteral("7"));
    key(Qt::Key_Down);
    EXPECT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_EQ(storedAmount(QStringLiteral("Miete")), QVariant(qlonglong(70000)));
}

TEST_F(SharedStoreTest, aRowAnotherProgramDeletedIsRefusedOnceAndLeavesTheGridAtTheNextMove)
{
    for (const char *fima : {"Miete", "Porto", "Strom"})
        store.addBooking(QString::fromUtf8(fima), 1, 37750, 37750, 10000);
    startFocused();
    store.exec(QStringLiteral("DELETE FROM Rechnungen WHERE Fima = 'Miete'"));
    grid()->setSelectedIndex(JournalGrid::Fima);
    QTest::keyClicks(grid(), QStringLiteral("Pacht"));
    // The first move tries to post the edit to a row that is gone, which is refused with a
    // message.
    key(Qt::Key_Down);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("von einem anderen Benutzer gelöscht"))) << messages[0].toStdString();

    // The second move must not post again: the edit is dropped, the deleted row leaves the grid
    // and Porto moves up to the first line. The count in the store at the end shows that Pacht was
    // not inserted as a new row.
    key(Qt::Key_Down);
    EXPECT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_EQ(journal().state(), DataSetState::Browse);
    EXPECT_EQ(journal().recordCount(), 2);
    EXPECT_EQ(grid()->cellText(0, JournalGrid::Fima), QStringLiteral("Porto"));
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Rechnungen")).at(0).at(0).toInt(), 2);
}

// A change of period or account whose re-read waits in vain for another program's lock.
struct RefusedChangeCase
{
    const char *name;
    std::function<void()> change;
};

// Found by GoogleTest to print the parameter by name, as it would otherwise dump the bytes of the
// struct.
void PrintTo(const RefusedChangeCase &c, std::ostream *os) { *os << c.name; }

void pick(QComboBox *box, int index)
{
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // it is emitted by hand to run the handler.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The table is built before the program starts, so the lambdas read MainForm only when they are
// called and must not be run before the windows exist.
const RefusedChangeCase RefusedChangeCases[] = {
    {"MonthSelector", [] { pick(MainForm->ComboBox3, 1); }},
    {"MonthUpDown", [] { QTest::mouseClick(MainForm->UpDown2->upButton(), Qt::LeftButton); }},
    {"YearSelector", [] { pick(MainForm->ComboBox2, 8); }},
    {"YearUpDown", [] { QTest::mouseClick(MainForm->UpDown1->downButton(), Qt::LeftButton); }},
    {"QuarterSelector", [] { pick(MainForm->ComboBox4, 0); }},
    {"AccountSelector", [] { pick(MainForm->ComboBox1, 2); }},
};

class RefusedChange : public SharedStoreTest, public ::testing::WithParamInterface<RefusedChangeCase>
{
};

// What shows the period and the account.
struct ShownChoice
{
    TDateTime from, to;
    qint32 account;
    // These are positions in the selectors and up-down controls, not calendar years or months.
    int year, month, quarter, accountItem, yearStep, monthStep, quarterStep;
    QString fromLabel, toLabel;
    QColor monthColour, quarterColour;
    bool operator==(const ShownChoice &) const = default;
};

// The raw dates and the colours are compared but not printed; if a failure shows two equal lines,
// one of those differs.
std::ostream &operator<<(std::ostream &os, const ShownChoice &d)
{
    return os << d.fromLabel.toStdString() << ' ' << d.toLabel.toStdString() << " account " << d.account << " selectors "
              << d.year << '/' << d.month << '/' << d.quarter << '/' << d.accountItem << " steps " << d.yearStep << '/'
              << d.monthStep << '/' << d.quarterStep;
}

ShownChoice shownChoice()
{
    const TMainForm *f = MainForm;
    // The values are matched to the members by order alone. Most of them are integers, so a
    // swapped pair would compile without complaint.
    return {PeriodFrom, PeriodTo, KontoIndex, f->ComboBox2->currentIndex(), f->ComboBox3->currentIndex(),
            f->ComboBox4->currentIndex(), f->ComboBox1->currentIndex(), f->UpDown1->position(), f->UpDown2->position(),
            f->UpDown3->position(), f->Label8->text(), f->Label9->text(), SelectorColor(f->ComboBox3),
            SelectorColor(f->ComboBox4)};
}

} // namespace

TEST_P(RefusedChange, leavesThePeriodAndAccountOnWhatTheGridStillShows)
{
    store.addAccount(QStringLiteral("Miete"));
    // Only Mai lies in the period shown at the start, hence the single record before the change
    // and again after it.
    store.addBooking(QStringLiteral("Mai"), 1, 37750, 37750, 10000);
    store.addBooking(QStringLiteral("Februar"), 1, 37660, 37660, 10000);
    startFocused();
    const ShownChoice before = shownChoice();
    ASSERT_EQ(journal().recordCount(), 1);

    StoreLock other(store.path());
    // The lock is released only after change() returns, on this same thread, so the wait cannot
    // succeed. The short timeout makes it give up after about 50 ms.
    MainForm->qdDb1.setBusyTimeout(50);
    GetParam().change();
    other.release();

    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("von einem anderen Programm benutzt"))) << messages[0].toStdString();
    // The handlers have already been given the new choice when the read fails, so selectors,
    // labels, colours and the shared period and account all have to be back at their earlier
    // values.
    EXPECT_EQ(shownChoice(), before);
    ASSERT_EQ(journal().recordCount(), 1);
    EXPECT_EQ(journal().fieldByName(QStringLiteral("Fima"))->asString(), QStringLiteral("Mai"));
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(, RefusedChange, ::testing::ValuesIn(RefusedChangeCases),
                         [](const auto &info) { return std::string(info.param.name); });
