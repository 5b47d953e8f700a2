// Sums formed in the store: grouped by a field, each amount at its whole cents, over the filter.
#include "tablefixture.h"

#include "base/exceptions.h"
#include "data/datasource.h"

#include <QVariant>
#include <limits>

namespace {

// Checks the sums by account that a table delivers, first as formed in the store and then from a
// detail that holds its master's rows. The tests write bookings straight into the store, ask for
// the sums through one helper and compare them as ordered pairs. Amounts are ten-thousandths, and
// each is rounded to whole cents before it is added. The later fixture links account table, data
// source and held detail; there the master opens last, because that step makes the detail read its
// rows.
class TableSums : public TableTest
{
protected:
    // The sums of "Rechnungsbetrag Netto" by account, as (account or -1 for none, sum) pairs.
    std::vector<std::pair<int, qint64>> sumsByAccount(Table &table)
    {
        std::vector<std::pair<int, qint64>> result;
        // The pairs keep the order in which the groups arrive, so a comparison with a literal list
        // checks the order too. An invalid group value is a booking without account.
        for (const Table::CentSum &s : table.centSumsBy(QStringLiteral("ArtRechnung"), QStringLiteral("Rechnungsbetrag Netto")))
            result.emplace_back(s.group.isValid() ? s.group.toInt() : -1, s.sum.count());
        return result;
    }
    using Sums = std::vector<std::pair<int, qint64>>;
};

// Account 1: 26800 + 100 + 84000 = 110900. Rounding only the total would give 110834 and then
// 110800, so the numbers tell the two ways apart. Account 3 holds 49 and -49, which both round to
// 0, and still has to appear as a group.
TEST_F(TableSums, eachAmountCountsAtItsCentsHalfAwayFromZero)
{
    // 2,675 + 0,005 + 8,4034 print as 2,68 + 0,01 + 8,40; their negatives likewise below zero.
    store.addBooking(QStringLiteral("a"), 1, 37750, 37750, 26750);
    store.addBooking(QStringLiteral("b"), 1, 37750, 37750, 50);
    store.addBooking(QStringLiteral("c"), 1, 37750, 37750, 84034);
    store.addBooking(QStringLiteral("d"), 2, 37750, 37750, -26750);
    store.addBooking(QStringLiteral("e"), 2, 37750, 37750, -50);
    store.addBooking(QStringLiteral("f"), 2, 37750, 37750, -84034);
    store.addBooking(QStringLiteral("g"), 3, 37750, 37750, 49);
    store.addBooking(QStringLiteral("h"), 3, 37750, 37750, -49);
    Table journal(&db, QStringLiteral("Rechnungen"));
    EXPECT_EQ(sumsByAccount(journal), (Sums{{1, 110900}, {2, -110900}, {3, 0}}));
}

TEST_F(TableSums, onlyTheRowsOfTheFilterCountAndTheTableNeedNotBeOpen)
{
    const qint64 rent = addAccountsWithBookings();
    store.exec(QStringLiteral("INSERT INTO Rechnungen (Fima, Zahlungseingang, \"Rechnungsbetrag Netto\") "
                              "VALUES ('ohne Konto', 37755, 12345)"));
    // A booking without an amount: account 1 must stay at 10000 in May.
    store.exec(QStringLiteral("INSERT INTO Rechnungen (Fima, ArtRechnung, Zahlungseingang) VALUES ('leer', 1, 37755)"));
    Table journal(&db, QStringLiteral("Rechnungen"));
    journal.setFilter(QStringLiteral("[Zahlungseingang]>=37742 and [Zahlungseingang]<=37772"));
    journal.setFiltered(true);
    // May: E1 on 1; M1, M-netto and M2 on the rent; the row without account (1,2345 → 1,23).
    EXPECT_EQ(sumsByAccount(journal), (Sums{{-1, 12300}, {1, 10000}, {int(rent), 30000}}));
    // The sums were asked for before open(), and asking must not have opened the table.
    EXPECT_FALSE(journal.active());

    // On the open table the sums have to follow the filter in force: first the new one, then none
    // at all. Without a filter account 1 rises from 10000 to 20000 through its booking outside
    // May.
    journal.open();
    journal.applyFilter(QStringLiteral("[Zahlungseingang]>=37742 and [netto]=true"));
    EXPECT_EQ(sumsByAccount(journal), (Sums{{int(rent), 10000}}));
    journal.setFiltered(false);
    EXPECT_EQ(sumsByAccount(journal), (Sums{{-1, 12300}, {1, 20000}, {int(rent), 30000}}));
}

// The account is given once as a number, once as text and once as 2.0. The amounts 10000, 20000
// and 40000 add up differently for any subset, so the total 70000 proves that the three rows were
// counted once each, and the single pair that they share a group.
TEST_F(TableSums, keysThatReadAsTheSameValueAreOneGroup)
{
    store.addBooking(QStringLiteral("a"), 2, 37750, 37750, 10000);
    store.exec(QStringLiteral("INSERT INTO Rechnungen (Fima, ArtRechnung, \"Rechnungsbetrag Netto\") VALUES ('b', '2', 20000)"));
    store.exec(QStringLiteral("INSERT INTO Rechnungen (Fima, ArtRechnung, \"Rechnungsbetrag Netto\") VALUES ('c', 2.0, 40000)"));
    Table journal(&db, QStringLiteral("Rechnungen"));
    EXPECT_EQ(sumsByAccount(journal), (Sums{{2, 70000}}));
}

TEST_F(TableSums, aSumBeyondTheCountsRangeFailsInsteadOfWrapping)
{
    // Half the range, so two such amounts still fit in a qint64 and the third goes beyond it.
    const qint64 large = std::numeric_limits<qint64>::max() / 2;
    store.addBooking(QStringLiteral("a"), 1, 37750, 37750, large);
    store.addBooking(QStringLiteral("b"), 1, 37750, 37750, large);
    store.addBooking(QStringLiteral("c"), 1, 37750, 37750, large);
    Table journal(&db, QStringLiteral("Rechnungen"));
    auto expectOverflow = [&] {
        try {
            journal.centSumsBy(QStringLiteral("ArtRechnung"), QStringLiteral("Rechnungsbetrag Netto"));
            ADD_FAILURE() << "no error";
        } catch (const Exception &e) {
            // Both kinds of overflow have to reach the caller as the same message, whether the
            // store or the table notices it.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Betragsüberlauf"))) << e.message().toStdString();
        }
    };
    // The cents fit, their count of ten-thousandths does not.
    expectOverflow();
    // Even the cents leave the range: the store's own sum fails.
    store.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                              "INSERT INTO Rechnungen (Fima, ArtRechnung, \"Rechnungsbetrag Netto\") "
                              "SELECT 'x', 1, %1 FROM n").arg(std::numeric_limits<qint64>::max()));
    expectOverflow();
}

TEST_F(TableSums, withoutAConnectionOrWithAnUnknownFieldItFails)
{
    Table journal(&db, QStringLiteral("Rechnungen"));
    // The connection is still open for these two, so the field must be the cause: one name is
    // unknown, the other belongs to a text.
    EXPECT_THROW(journal.centSumsBy(QStringLiteral("ArtRechnung"), QStringLiteral("Betrag")), EDatabaseError);
    EXPECT_THROW(journal.centSumsBy(QStringLiteral("ArtRechnung"), QStringLiteral("Fima")), EDatabaseError);
    db.close();
    // The fields are valid here, so only the closed connection can make the call fail.
    EXPECT_THROW(journal.centSumsBy(QStringLiteral("ArtRechnung"), QStringLiteral("Rechnungsbetrag Netto")),
                 EDatabaseError);
}

// A report's detail that holds the rows of its whole filter for the master's moves.
class HeldTableSums : public TableSums
{
protected:
    void openHeld(const QString &filter)
    {
        // Links, fields and filter are set before either table opens, so that the one read already
        // has them.
        source.setDataSet(&accountsTable);
        held.setMasterSource(&source);
        held.setMasterFields(QStringLiteral("ArtRechnung -> ID"));
        held.setReadOnly(true);
        held.setHoldMasterRows(true);
        AddJournalFields(held);
        held.setFilter(filter);
        held.setFiltered(true);
        held.open();
        accountsTable.open(); // the first master row: the rows of the whole filter are read
    }

    // Members are destroyed in reverse order: the detail and the source go before the account
    // table they refer to.
    Table accountsTable{&db, QStringLiteral("Art")};
    DataSource source;
    Table held{&db, QStringLiteral("Rechnungen")};
};

TEST_F(HeldTableSums, areTheStoresSumsOfTheFilterWithAndWithoutAListedAccount)
{
    const qint64 rent = addAccountsWithBookings();
    // Account 77 is not in the account table, so the master never stands on it. Its bookings, like
    // those without an account, still belong to the sums.
    store.addBooking(QStringLiteral("gelöscht"), 77, 37750, 37750, 26750);
    store.addBooking(QStringLiteral("halber Cent"), int(rent), 37750, 37750, -50);
    store.exec(QStringLiteral("INSERT INTO Rechnungen (Fima, Zahlungseingang, \"Rechnungsbetrag Netto\") "
                              "VALUES ('ohne Konto', 37755, 12345), ('ohne Betrag', 37755, NULL)"));
    store.exec(QStringLiteral("INSERT INTO Rechnungen (Fima, ArtRechnung, Zahlungseingang, \"Rechnungsbetrag Netto\") "
                              "VALUES ('Text', '77', 37756, 10000)"));
    const QString filter = QStringLiteral("[Zahlungseingang]>=37742 and [Zahlungseingang]<=37772 and [netto]=false");
    openHeld(filter);
    Table plain(&db, QStringLiteral("Rechnungen"));
    plain.setFilter(filter);
    plain.setFiltered(true);
    const Sums expected = sumsByAccount(plain);
    // Fixes the plain table's result first, so that two equal but wrong sums cannot pass. The rent
    // is 20000 - 100 = 19900, as -50 rounds to -100; account 77 is 26800 + 10000 = 36800, the
    // second booking having its key stored as text.
    ASSERT_EQ(expected, (Sums{{-1, 12300}, {1, 10000}, {int(rent), 19900}, {77, 36800}}));
    EXPECT_EQ(sumsByAccount(held), expected);
}

TEST_F(HeldTableSums, countTheRowsTheWalkShowsAndFollowANewFilter)
{
    const qint64 rent = addAccountsWithBookings();
    openHeld(QStringLiteral("[Zahlungseingang]>=37742 and [Zahlungseingang]<=37772"));
    // Another program's booking after the read: the totals stay those of the bookings listed.
    store.addBooking(QStringLiteral("später"), 1, 37750, 37750, 990000);
    EXPECT_EQ(sumsByAccount(held), (Sums{{1, 10000}, {int(rent), 30000}}));
    // A new filter reads the rows again, so the later booking now counts: 10000 from May, 10000
    // from after May and 990000 make 1010000.
    held.applyFilter(QStringLiteral("[Zahlungseingang]>=37742"));
    EXPECT_EQ(sumsByAccount(held), (Sums{{1, 1010000}, {int(rent), 30000}}));
}

TEST_F(HeldTableSums, aSumBeyondTheCountsRangeFails)
{
    const qint64 large = std::numeric_limits<qint64>::max() / 2;
    store.addBooking(QStringLiteral("a"), 1, 37750, 37750, large);
    store.addBooking(QStringLiteral("b"), 1, 37750, 37750, large);
    store.addBooking(QStringLiteral("c"), 1, 37750, 37750, large);
    // The date 37750 lies within the filter, so the three amounts are held when the sum is asked
    // for. Their cents fit the range, but the total in ten-thousandths does not.
    openHeld(QStringLiteral("[Zahlungseingang]>=37742"));
    try {
        held.centSumsBy(QStringLiteral("ArtRechnung"), QStringLiteral("Rechnungsbetrag Netto"));
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Betragsüberlauf"))) << e.message().toStdString();
    }
}

} // namespace
