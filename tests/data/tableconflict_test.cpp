// Two programs on one store: a post never overwrites unseen what the other wrote since the read.
#include "tablefixture.h"

#include "base/exceptions.h"

#include <functional>
#include <ostream>

namespace {

// One case feeds two tests: the conflict test uses all members, the test without a conflict only
// the edit. The edit must therefore also be valid on a row nobody else touched.
struct ConflictCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char *name;
    // What this program types into the booking.
    std::function<void(Table &)> edit;
    // What the other program wrote into the same column in between.
    const char *otherWrite;
    // The column as the store must still hold it: the other program's value.
    const char *check;
    // Invalid stands for NULL. The type counts too, since the value is compared as a QVariant:
    // qlonglong for an integer column, double for a date.
    QVariant othersValue;
};

// GoogleTest finds this by the argument's namespace and prints the name of a failing case instead
// of the bytes of the struct.
void PrintTo(const ConflictCase &c, std::ostream *os) { *os << c.name; }

// The booking both programs show: read by both before either writes.
class TableConflict : public TableTest, public ::testing::WithParamInterface<ConflictCase>
{
protected:
    void SetUp() override
    {
        // Has to run first: the booking and the second connection below both need the store it
        // sets up.
        TableTest::SetUp();
        key = store.addBooking(QStringLiteral("Miete"), 1, 37742, 37742, 10000);
        other.setDatabaseName(store.path());
        other.open();
        otherAccounts.open();
    }

    // Declared before the table that points to it. Members are destroyed in reverse order, so the
    // table goes before its connection.
    Database other;
    Table otherAccounts{&other, QStringLiteral("Art")};
    qint64 key = 0;
};

// Own, other and original values all differ, so the store shows who wrote last: the amount is
// 10000 at first, 50000 from the other program and 70000 from this one. The flag uses 2 for the
// same reason, as this program stores only 0 or 1.
const ConflictCase ConflictCases[] = {
    {"Amount", [](Table &t) { t.fieldByName(QStringLiteral("Rechnungsbetrag Netto"))->setAsCurrency(70000); },
     "UPDATE Rechnungen SET \"Rechnungsbetrag Netto\" = 50000", "SELECT \"Rechnungsbetrag Netto\" FROM Rechnungen",
     QVariant(qlonglong(50000))},
    {"Text", [](Table &t) { t.fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("Pacht")); },
     "UPDATE Rechnungen SET Fima = 'Miete Mai'", "SELECT Fima FROM Rechnungen", QVariant(QStringLiteral("Miete Mai"))},
    {"Date", [](Table &t) { t.fieldByName(QStringLiteral("Zahlungseingang"))->setAsDateTime(37750); },
     "UPDATE Rechnungen SET Zahlungseingang = 37745", "SELECT Zahlungseingang FROM Rechnungen", QVariant(37745.0)},
    {"Flag", [](Table &t) { t.fieldByName(QStringLiteral("netto"))->setAsBoolean(true); },
     "UPDATE Rechnungen SET netto = 2", "SELECT netto FROM Rechnungen", QVariant(qlonglong(2))},
    {"TextEmptiedByTheOther", [](Table &t) { t.fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("Pacht")); },
     "UPDATE Rechnungen SET Fima = NULL", "SELECT Fima FROM Rechnungen", QVariant()},
    // Every changed column is compared, not only the first one.
    {"TextAndTheAmountTheOtherChanged",
     [](Table &t) {
         t.fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("Pacht"));
         // Fima is still 'Miete' in the store. A post that compared only that column would pass
         // and put 70000 over the other program's 50000.
         t.fieldByName(QStringLiteral("Rechnungsbetrag Netto"))->setAsCurrency(70000);
     },
     "UPDATE Rechnungen SET \"Rechnungsbetrag Netto\" = 50000", "SELECT \"Rechnungsbetrag Netto\" FROM Rechnungen",
     QVariant(qlonglong(50000))},
};

} // namespace

// The order makes the conflict: open() reads the row, the other program writes, and only then does
// the edit start. The post has to compare with the values from the read, as nothing tells this
// table about the change.
TEST_P(TableConflict, postOverAnotherProgramsChangeFailsAndKeepsTheEdit)
{
    auto mine = makeJournal();
    mine->open();
    ASSERT_EQ(mine->recordCount(), 1);
    store.exec(QString::fromUtf8(GetParam().otherWrite));

    GetParam().edit(*mine);
    try {
        mine->post();
        FAIL() << "the other program's change was overwritten";
    } catch (const EDatabaseError &e) {
        // Compared in full, because a deleted row gives a different message and the user has to be
        // able to tell the two apart.
        EXPECT_EQ(e.message(), QStringLiteral("Der Datensatz in Tabelle \"Rechnungen\" wurde seit dem Lesen von einem "
                                              "anderen Benutzer geändert. Die Änderung wurde nicht gespeichert"));
    }
    EXPECT_EQ(mine->state(), DataSetState::Edit) << "the edit stays for the user to decide";
    EXPECT_TRUE(mine->modified());
    const QVariant stored = store.query(QString::fromUtf8(GetParam().check)).at(0).at(0);
    // NULL is checked by validity alone; the values are compared only when there is one.
    EXPECT_EQ(stored.isValid(), GetParam().othersValue.isValid());
    if (GetParam().othersValue.isValid()) {
        EXPECT_EQ(stored, GetParam().othersValue);
    }
    mine->cancel();
    EXPECT_EQ(mine->state(), DataSetState::Browse);
}

// The flags are NULL before the read. In the Flag case the post must find the row although the
// field reads as No: neither netto = 0 nor netto = NULL is true for a NULL in SQL, and a plain
// comparison would report a conflict that does not exist.
TEST_P(TableConflict, ownEditOfARowNobodyElseChangedIsWritten)
{
    // A flag left empty by another program counts as No and is no change of the other's.
    store.exec(QStringLiteral("UPDATE Rechnungen SET netto = NULL, bar = NULL"));
    auto mine = makeJournal();
    mine->open();
    GetParam().edit(*mine);
    mine->post();
    EXPECT_EQ(mine->state(), DataSetState::Browse);
    // A second edit of the same row goes on from what the first one wrote.
    mine->fieldByName(QStringLiteral("ArtRechnung"))->setAsInteger(3);
    mine->post();
    EXPECT_EQ(store.query(QStringLiteral("SELECT ArtRechnung FROM Rechnungen")).at(0).at(0).toInt(), 3);
}

// Six cases run through both tests of the class, which gives twelve. The empty first argument
// leaves out the prefix of the suite name.
INSTANTIATE_TEST_SUITE_P(, TableConflict, ::testing::ValuesIn(ConflictCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Here both sides are real tables on separate connections. Both read 10000 before either posts;
// the first stores 50000, so the second one's post must fail instead of replacing it with 70000.
TEST_F(TableTest, twoProgramsPostingTheSameAmountLoseNoChangeSilently)
{
    store.addBooking(QStringLiteral("Miete"), 1, 37742, 37742, 10000);
    Database other;
    other.setDatabaseName(store.path());
    other.open();
    Table otherAccounts(&other, QStringLiteral("Art"));
    auto first = makeJournal();
    Table second(&other, QStringLiteral("Rechnungen"));
    first->open();
    second.open();

    first->fieldByName(QStringLiteral("Rechnungsbetrag Netto"))->setAsCurrency(50000);
    first->post();
    second.fieldByName(QStringLiteral("Rechnungsbetrag Netto"))->setAsCurrency(70000);
    EXPECT_THROW(second.post(), EDatabaseError);
    EXPECT_EQ(store.query(QStringLiteral("SELECT \"Rechnungsbetrag Netto\" FROM Rechnungen")).at(0).at(0).toLongLong(), 50000);

    // Once the second program has read the row again, its change goes through.
    second.cancel();
    second.refresh();
    // The cancel dropped the refused amount, so it is entered again, this time against the 50000
    // just read.
    second.fieldByName(QStringLiteral("Rechnungsbetrag Netto"))->setAsCurrency(70000);
    second.post();
    EXPECT_EQ(store.query(QStringLiteral("SELECT \"Rechnungsbetrag Netto\" FROM Rechnungen")).at(0).at(0).toLongLong(), 70000);
}

// A post compares and writes only the columns changed here. Writing the whole row would put
// 'Miete' back over 'Miete Mai', and comparing the whole row would refuse a change that hurts
// nobody.
TEST_F(TableTest, editsOfDifferentFieldsOfOneRowMerge)
{
    store.addBooking(QStringLiteral("Miete"), 1, 37742, 37742, 10000);
    auto mine = makeJournal();
    mine->open();
    store.exec(QStringLiteral("UPDATE Rechnungen SET Fima = 'Miete Mai'"));
    mine->fieldByName(QStringLiteral("Rechnungsbetrag Netto"))->setAsCurrency(70000);
    mine->post();
    const auto row = store.query(QStringLiteral("SELECT Fima, \"Rechnungsbetrag Netto\" FROM Rechnungen")).at(0);
    EXPECT_EQ(row.at(0).toString(), QStringLiteral("Miete Mai"));
    EXPECT_EQ(row.at(1).toLongLong(), 70000);
}

// A deleted row and a changed one both leave the UPDATE without a match, so the post has to find
// out which it was to give the right message. It does not insert the row again, and the typed text
// stays in the edit.
TEST_F(TableTest, postOfARowAnotherProgramDeletedFailsAndKeepsTheEdit)
{
    store.addBooking(QStringLiteral("Miete"), 1, 37742, 37742, 10000);
    auto mine = makeJournal();
    mine->open();
    store.exec(QStringLiteral("DELETE FROM Rechnungen"));
    mine->fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("Pacht"));
    try {
        mine->post();
        FAIL() << "posted into a deleted row";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Der Datensatz in Tabelle \"Rechnungen\" wurde von einem anderen Benutzer gelöscht"));
    }
    EXPECT_EQ(mine->state(), DataSetState::Edit);
    EXPECT_EQ(mine->fieldByName(QStringLiteral("Fima"))->asString(), QStringLiteral("Pacht"));
    EXPECT_TRUE(store.query(QStringLiteral("SELECT * FROM Rechnungen")).empty()) << "nothing is written back";
}

namespace {

// A value another program wrote in a form of its own, of another storage class than this
// program writes: it reads as something else here, and correcting it must still be stored.
struct OddValueCase
{
    const char *name;
    const char *oddWrite; // lays the value
    std::function<void(Table &)> correct; // what the user types or ticks
    // Set into the SQL text as it stands, so a name with a space brings its own quotes.
    const char *column;   // after the post it holds this, of this storage class
    QVariant stored;
    const char *storageClass;
    const char *othersChange; // another program's later change of the odd value
};

void PrintTo(const OddValueCase &c, std::ostream *os) { *os << c.name; }

// Writes the opposite of what the flag reads as, so that each call is a real change. 'ja' reads as
// No and becomes 1; -1 reads as Yes and becomes 0.
void toggleNetto(Table &t)
{
    Field *netto = t.fieldByName(QStringLiteral("netto"));
    netto->setAsBoolean(!netto->asBoolean());
}

// Amounts are stored as ten-thousandths, so 12,50 must end as 12.5 × 10000 = 125000, whether the
// odd value was text or a real number. The typed date 01.05.2003 must end as the day count
// 37742.0.
const OddValueCase OddValueCases[] = {
    {"AmountAsText", "UPDATE Rechnungen SET \"Rechnungsbetrag Netto\" = '12,50'",
     [](Table &t) { t.fieldByName(QStringLiteral("Rechnungsbetrag Netto"))->setText(QStringLiteral("12,50")); },
     "\"Rechnungsbetrag Netto\"", QVariant(qlonglong(125000)), "integer",
     "UPDATE Rechnungen SET \"Rechnungsbetrag Netto\" = '13,00'"},
    {"AmountAsReal", "UPDATE Rechnungen SET \"Rechnungsbetrag Netto\" = 12.5",
     [](Table &t) { t.fieldByName(QStringLiteral("Rechnungsbetrag Netto"))->setText(QStringLiteral("12,50")); },
     "\"Rechnungsbetrag Netto\"", QVariant(qlonglong(125000)), "integer",
     "UPDATE Rechnungen SET \"Rechnungsbetrag Netto\" = 13.5"},
    {"FlagAsText", "UPDATE Rechnungen SET netto = 'ja'", toggleNetto, "netto", QVariant(qlonglong(1)), "integer",
     "UPDATE Rechnungen SET netto = 'nein'"},
    // A Yes/No flag is compared as the store holds it, not as it reads here (Yes, that is 1).
    {"FlagAsMinusOne", "UPDATE Rechnungen SET netto = -1", toggleNetto, "netto", QVariant(qlonglong(0)), "integer",
     "UPDATE Rechnungen SET netto = 0"},
    {"DateAsText", "UPDATE Rechnungen SET Zahlungseingang = '01.05.2003'",
     [](Table &t) { t.fieldByName(QStringLiteral("Zahlungseingang"))->setText(QStringLiteral("01.05.2003")); },
     "Zahlungseingang", QVariant(37742.0), "real", "UPDATE Rechnungen SET Zahlungseingang = '02.05.2003'"},
};

// The odd value is laid before a test opens its journal, so it belongs to what the journal reads
// and is not itself a conflict.
class OddValue : public TableTest, public ::testing::WithParamInterface<OddValueCase>
{
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        store.addBooking(QStringLiteral("Miete"), 1, 37742, 37742, 10000);
        store.exec(QString::fromUtf8(GetParam().oddWrite));
    }

    // Returns the value together with its storage class, so comparing two results also notices a
    // value that kept its look but changed its type.
    std::vector<QVariant> column() const
    {
        return store.query(QStringLiteral("SELECT %1, typeof(%1) FROM Rechnungen").arg(QString::fromUtf8(GetParam().column)))
            .at(0);
    }
};

} // namespace

TEST_P(OddValue, isCorrectedAndStoredAndCanBeChangedAgain)
{
    auto mine = makeJournal();
    mine->open();
    GetParam().correct(*mine);
    // The comparison must use the odd value as the store holds it. Using the value it reads as
    // would match no row, and the user could never correct it.
    ASSERT_NO_THROW(mine->post());
    EXPECT_EQ(column().at(0), GetParam().stored);
    EXPECT_EQ(column().at(1).toString(), QString::fromUtf8(GetParam().storageClass));
    // The next edit of the row compares with what this post stored.
    mine->fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("Pacht"));
    // Amounts and dates get the same value again, while a flag flips back, for example from 1 to
    // 0. The expected value in the case therefore holds only after the first post.
    GetParam().correct(*mine);
    ASSERT_NO_THROW(mine->post());
    EXPECT_EQ(store.query(QStringLiteral("SELECT Fima FROM Rechnungen")).at(0).at(0).toString(), QStringLiteral("Pacht"));
}

// Accepting odd values must not weaken the conflict check: a change from one odd value to another
// still counts. For the flag at -1 the other program writes 0, just what the toggle would store,
// so there only the error proves the refusal.
TEST_P(OddValue, changedByAnotherProgramSinceTheReadIsStillRefused)
{
    auto mine = makeJournal();
    mine->open();
    store.exec(QString::fromUtf8(GetParam().othersChange));
    const std::vector<QVariant> others = column();
    GetParam().correct(*mine);
    try {
        mine->post();
        FAIL() << "the other program's change was overwritten";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("seit dem Lesen von einem anderen Benutzer geändert")))
            << e.message().toStdString();
    }
    EXPECT_EQ(column(), others);
}

INSTANTIATE_TEST_SUITE_P(, OddValue, ::testing::ValuesIn(OddValueCases),
                         [](const auto &info) { return std::string(info.param.name); });

// After a refused post, cancel() reads the row from the store again instead of restoring the first
// read. Restoring 10000 would make each further post of the amount fail in the same way.
TEST_F(TableTest, cancelAfterARefusedPostShowsTheRowAsTheStoreHoldsItAndTheNextEditStartsFromIt)
{
    store.addBooking(QStringLiteral("Miete"), 1, 37742, 37742, 10000);
    auto mine = makeJournal();
    mine->open();
    store.exec(QStringLiteral("UPDATE Rechnungen SET Fima = 'Miete Mai', \"Rechnungsbetrag Netto\" = 50000"));
    Field *amount = mine->fieldByName(QStringLiteral("Rechnungsbetrag Netto"));
    amount->setAsCurrency(70000);
    EXPECT_THROW(mine->post(), EDatabaseError);

    mine->cancel();
    EXPECT_EQ(mine->state(), DataSetState::Browse);
    EXPECT_EQ(amount->asCurrency(), 50000);
    // This column was not edited here, yet it shows the other program's text: the whole row is
    // read again, not only the refused column.
    EXPECT_EQ(mine->fieldByName(QStringLiteral("Fima"))->asString(), QStringLiteral("Miete Mai"));
    amount->setAsCurrency(70000);
    // Passes without a refresh(), because the post now compares with the 50000 that the cancel
    // fetched.
    ASSERT_NO_THROW(mine->post());
    EXPECT_EQ(store.query(QStringLiteral("SELECT \"Rechnungsbetrag Netto\" FROM Rechnungen")).at(0).at(0).toLongLong(), 70000);
}

namespace {

// What follows a post refused because another program deleted the row: each way of leaving it.
struct LeaveDeletedCase
{
    const char *name;
    // Counted from 0, so 1 is B and 3 is D, the last row.
    int edited; // the row of A, B, C, D edited here and deleted by the other program
    std::function<void(Table &)> leave;
    const char *nowCurrent; // the booking current afterwards
};

void PrintTo(const LeaveDeletedCase &c, std::ostream *os) { *os << c.name; }

// Targets are meant as the view stood before B vanished: moveTo(2) means C, although C then has
// index 1. Leaving D has no row behind it, so both next() and prior() end on C, the new last row.
const LeaveDeletedCase LeaveDeletedCases[] = {
    {"Next", 1, [](Table &t) { t.next(); }, "C"},
    {"Prior", 1, [](Table &t) { t.prior(); }, "A"},
    {"MoveToTheRowAfter", 1, [](Table &t) { t.moveTo(2); }, "C"},
    {"MoveToTheRowBefore", 1, [](Table &t) { t.moveTo(0); }, "A"},
    {"First", 1, [](Table &t) { t.first(); }, "A"},
    {"Cancel", 1, [](Table &t) { t.cancel(); }, "C"},
    {"NextFromTheLastRow", 3, [](Table &t) { t.next(); }, "C"},
    {"PriorFromTheLastRow", 3, [](Table &t) { t.prior(); }, "C"},
};

class LeaveDeleted : public TableTest, public ::testing::WithParamInterface<LeaveDeletedCase>
{
};

} // namespace

TEST_P(LeaveDeleted, rowAnotherProgramDeletedLeavesTheViewWithoutASecondRefusal)
{
    for (const char *fima : {"A", "B", "C", "D"})
        store.addBooking(QString::fromUtf8(fima), 1, 37742, 37742, 10000);
    auto mine = makeJournal();
    mine->open();
    mine->moveTo(GetParam().edited);
    // Read before the edit, which replaces the text in the field by 'neu'.
    const QString deleted = mine->fieldByName(QStringLiteral("Fima"))->asString();
    store.exec(QStringLiteral("DELETE FROM Rechnungen WHERE Fima = '%1'").arg(deleted));
    mine->fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("neu"));
    EXPECT_THROW(mine->post(), EDatabaseError);

    // A move normally posts first and stops when that fails. For a deleted row this would hold the
    // user on it for good, so the leave drops the edit and the row without an error.
    ASSERT_NO_THROW(GetParam().leave(*mine));
    EXPECT_EQ(mine->state(), DataSetState::Browse);
    EXPECT_EQ(mine->fieldByName(QStringLiteral("Fima"))->asString(), QString::fromUtf8(GetParam().nowCurrent))
        << "the row the move meant";
    QStringList remaining{"A", "B", "C", "D"};
    remaining.removeOne(deleted);
    // The walk covers the whole view: neither the deleted booking nor its edited text 'neu' may
    // still appear in it.
    EXPECT_EQ(walk(*mine, QStringLiteral("Fima")), remaining);
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Rechnungen")).at(0).at(0).toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(, LeaveDeleted, ::testing::ValuesIn(LeaveDeletedCases),
                         [](const auto &info) { return std::string(info.param.name); });
