// The rows a filter selects are those of the plain condition, in key order, whichever of the
// table's indexes serve its terms and in whatever order the terms stand.
#include "tablefixture.h"

#include "data/datasource.h"

#include <QRandomGenerator>

namespace {

// Compares the rows a filtered table reads with the store's own answer to the same condition. A
// case pairs the filter text with plain SQL and, where wanted, statements that change the indexes.
// The parameterised test fills the store, runs those statements, asks the store for the expected
// keys, then opens the table and compares keys and sums, so the store has to be ready before the
// table opens. The last test walks a master table instead and compares the detail's rows at each
// account.
struct SelectionCase
{
    const char *name;
    const char *filter; // the filter as the program writes it
    const char *where;  // the same condition in plain SQL
    const char *schema; // run on the store before the table opens; empty for none
};

void PrintTo(const SelectionCase &c, std::ostream *os)
{
    *os << c.name;
}

class TableSelection : public TableTest, public ::testing::WithParamInterface<SelectionCase>
{
protected:
    // Bookings over two years and five keys (some without one), net and not, amounts with
    // fractions of a cent; dates and keys in no order, as years of typing leave them. Enough for
    // a period to be a large selection, read through the list of its rowids, and for an
    // account's month to be a small one, read straight through the index.
    void addBookings()
    {
        // The fixed seed gives the same 6000 bookings on each run, so a failing case can be
        // repeated. The inserts go to the store as one transaction, which spares a commit per row.
        QRandomGenerator random(20261219);
        QString sql = QStringLiteral("BEGIN;");
        for (int i = 0; i < 6000; ++i) {
            // Payment days run from 37600 to 38329. The period 37700 to 38000 thus covers 301 of
            // 730 days, roughly 2470 of the 6000 rows, and one account within it about a sixth of
            // that, roughly 410.
            const int paid = 37600 + random.bounded(730);
            const int account = random.bounded(6); // 0: no account
            // Amounts are ten-thousandths from -500000 to 1499999, that is from -50 to just under
            // 150. About a third of the netto flags are NULL, so a filter on false has both 0 and
            // NULL to find.
            sql += QStringLiteral("INSERT INTO Rechnungen (Fima, ArtRechnung, Rechnungsdatum, Zahlungseingang, "
                                  "\"Rechnungsbetrag Netto\", bar, netto) VALUES ('b%1', %2, %3, %4, %5, %6, %7);")
                       .arg(i)
                       .arg(account ? QString::number(account) : QStringLiteral("NULL"))
                       .arg(paid - random.bounded(30))
                       .arg(paid)
                       .arg(random.bounded(2000000) - 500000)
                       .arg(random.bounded(2))
                       .arg(random.bounded(3) == 0 ? QStringLiteral("NULL") : QString::number(random.bounded(2)));
        }
        store.exec(sql + QStringLiteral("COMMIT;"));
    }

    std::vector<qint64> expectedKeys(const QString &where) const
    {
        std::vector<qint64> keys;
        // Sorted in SQL because the keys are compared as a sequence: the right rows in another
        // order fail too.
        for (const auto &row : store.query(QStringLiteral("SELECT ID FROM Rechnungen WHERE ") + where
                                           + QStringLiteral(" ORDER BY rowid")))
            keys.push_back(row.at(0).toLongLong());
        return keys;
    }

    static std::vector<qint64> keysOf(Table &table)
    {
        std::vector<qint64> keys;
        // The position of ID is looked up once and the rows are read by number, so the result
        // keeps the table's own order and would show a row that was read twice.
        const int id = table.fieldByName(QStringLiteral("ID"))->index();
        for (int row = 0; row < table.recordCount(); ++row)
            keys.push_back(table.valueAt(row, id).toLongLong());
        return keys;
    }
};

TEST_P(TableSelection, readsTheRowsOfThePlainConditionInKeyOrder)
{
    addBookings();
    // An empty string runs nothing. The statements follow the inserts, so a new index is built
    // over bookings that are already there.
    if (*GetParam().schema)
        store.exec(QString::fromUtf8(GetParam().schema));
    const std::vector<qint64> expected = expectedKeys(QString::fromUtf8(GetParam().where));
    // Without this, a case that selects nothing would pass against a table that reads nothing.
    ASSERT_FALSE(expected.empty()) << "the case selects no booking";

    Table journal(&db, QStringLiteral("Rechnungen"));
    journal.setFilter(QString::fromUtf8(GetParam().filter));
    journal.setFiltered(true);
    journal.open();
    EXPECT_EQ(keysOf(journal), expected);

    // The sums over the same filter count the same rows.
    const auto sums = journal.centSumsBy(QStringLiteral("ArtRechnung"), QStringLiteral("Rechnungsbetrag Netto"));
    // Rounds each amount to cents, half away from zero, before summing. SQLite's integer division
    // cuts towards zero: 26750 gives 267 with remainder 50, so 1 is added, and 268 * 100 = 26800;
    // -26750 gives -267 with remainder -50 and ends at -26800.
    const auto sql = store.query(
        QStringLiteral("SELECT COALESCE(ArtRechnung, -1), SUM(\"Rechnungsbetrag Netto\" / 100 "
                       "+ (\"Rechnungsbetrag Netto\" % 100 >= 50) - (\"Rechnungsbetrag Netto\" "
                       "% 100 <= -50)) * 100 FROM Rechnungen WHERE ")
        + QString::fromUtf8(GetParam().where) + QStringLiteral(" GROUP BY 1 ORDER BY 1"));
    // No account becomes -1 on both sides and sorts first, so the vectors also check the order of
    // the groups.
    std::vector<std::pair<int, qint64>> fromTable, fromSql;
    for (const Table::CentSum &s : sums)
        fromTable.emplace_back(s.group.isValid() ? s.group.toInt() : -1, s.sum.count());
    for (const auto &row : sql)
        fromSql.emplace_back(row.at(0).toInt(), row.at(1).toLongLong());
    EXPECT_EQ(fromTable, fromSql);
}

// Filters give amounts in whole units, the SQL in ten-thousandths: 10 there is 100000 here. A
// filter on netto=false has to find NULL as well, hence the COALESCE. The case names become part
// of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableSelection,
    ::testing::Values(
        SelectionCase{"PeriodOnTheDateIndex", "[Zahlungseingang]>=37700 and [Zahlungseingang]<=38000",
                      "Zahlungseingang >= 37700 AND Zahlungseingang <= 38000", ""},
        SelectionCase{"AccountAndPeriodOnTheTwoColumnIndex",
                      "[ArtRechnung]=3 and [Zahlungseingang]>=37700 and [Zahlungseingang]<=38000",
                      "ArtRechnung = 3 AND Zahlungseingang >= 37700 AND Zahlungseingang <= 38000", ""},
        // The flag no index serves stands first: its value must still meet its own term.
        SelectionCase{"FlagBeforeThePeriod", "[netto]=true and [Zahlungseingang]>=37700 and [Zahlungseingang]<=38000",
                      "netto = 1 AND Zahlungseingang >= 37700 AND Zahlungseingang <= 38000", ""},
        SelectionCase{"EmptyFlagCountsAsNoAmongIndexedTerms",
                      "[Zahlungseingang]>=37700 and [netto]=false and [Zahlungseingang]<=38000",
                      "Zahlungseingang >= 37700 AND COALESCE(netto, 0) = 0 AND Zahlungseingang <= 38000", ""},
        SelectionCase{"AmountAndInvoiceDateWithoutAnIndex", "[Rechnungsbetrag Netto]>=10 and [Rechnungsdatum]<=38000",
                      "\"Rechnungsbetrag Netto\" >= 100000 AND Rechnungsdatum <= 38000", ""},
        SelectionCase{"AmountOnAnIndexOfItsOwnWithThePeriod",
                      "[Zahlungseingang]<=38100 and [Rechnungsbetrag Netto]<=0 and [ArtRechnung]=2",
                      "Zahlungseingang <= 38100 AND \"Rechnungsbetrag Netto\" <= 0 AND ArtRechnung = 2",
                      "CREATE INDEX Betrag ON Rechnungen (\"Rechnungsbetrag Netto\")"},
        SelectionCase{"LargeAmountsOnAnIndexOfTheirOwnWithThePeriod",
                      "[Rechnungsbetrag Netto]<=100 and [netto]=true and [Zahlungseingang]<=38100",
                      "\"Rechnungsbetrag Netto\" <= 1000000 AND netto = 1 AND Zahlungseingang <= 38100",
                      "CREATE INDEX Betrag ON Rechnungen (\"Rechnungsbetrag Netto\")"},
        SelectionCase{"SecondColumnOfAnIndexAlone", "[Zahlungseingang]>=37900", "Zahlungseingang >= 37900",
                      "DROP INDEX Zahlungseingang"},
        SelectionCase{"IndexOverAnExpressionAndAPartialIndex", "[Rechnungsdatum]>=37700 and [ArtRechnung]=1",
                      "Rechnungsdatum >= 37700 AND ArtRechnung = 1",
                      "CREATE INDEX Monat ON Rechnungen (Rechnungsdatum / 30, Rechnungsdatum);"
                      "CREATE INDEX Offen ON Rechnungen (Rechnungsdatum) WHERE bar = 0"},
        SelectionCase{"NamesInAnotherCase", "[zahlungseingang]>=37700 and [ARTRECHNUNG]=4",
                      "Zahlungseingang >= 37700 AND ArtRechnung = 4", ""}),
    [](const ::testing::TestParamInfo<SelectionCase> &info) { return std::string(info.param.name); });

// Runs once, outside the list of cases, and must not call GetParam(), which has no value here.
TEST_F(TableSelection, aDetailFollowsItsMasterWithinTheFilter)
{
    addBookings();
    Table accountsTable(&db, QStringLiteral("Art"));
    // Four accounts join the one already in the table, which makes the five that the loop expects
    // and that the bookings refer to.
    store.exec(QStringLiteral("INSERT INTO Art (Art) VALUES ('b'), ('c'), ('d'), ('e')"));
    DataSource source;
    source.setDataSet(&accountsTable);
    Table detail(&db, QStringLiteral("Rechnungen"));
    detail.setMasterSource(&source);
    detail.setMasterFields(QStringLiteral("ArtRechnung -> ID"));
    detail.setFilter(QStringLiteral("[netto]=false and [Zahlungseingang]>=37800"));
    detail.setFiltered(true);
    // The detail opens while its master is still closed; its rows are compared only once the
    // master stands on an account.
    detail.open();
    accountsTable.open();
    int accountsSeen = 0;
    for (accountsTable.first(); !accountsTable.eof(); accountsTable.next()) {
        const qint64 key = accountsTable.fieldByName(QStringLiteral("ID"))->asInteger();
        EXPECT_EQ(keysOf(detail), expectedKeys(QStringLiteral("COALESCE(netto, 0) = 0 AND Zahlungseingang >= 37800 "
                                                              "AND ArtRechnung = %1")
                                                   .arg(key)))
            << "account " << key;
        ++accountsSeen;
    }
    // Shows that the loop ran: with an empty master the comparisons above would never be made.
    EXPECT_EQ(accountsSeen, 5);
}

} // namespace
