// Filter texts on the journal: the rows each text delivers, and the texts refused.
#include "tablefixture.h"

#include <ostream>

#include "base/exceptions.h"

namespace {

// Runs filter texts through a journal table and compares the names of the rows that come out. Each
// parameterised suite pairs a case struct, whose name becomes the test's suffix, with a fixture
// built on TableTest, so a case starts from a store of its own. Accepted texts are judged by the
// exact list of rows, refused ones by the error and the state the table is left in. The single
// tests pin down when a text takes effect: it is stored while the filter is off or the table
// closed, and used at the next switch-on or open.
struct FilterCase
{
    const char *name;
    const char *text;
    QStringList expected; // Fima of the rows, in key order
};
// googletest finds this overload through the argument's namespace when it prints a parameter;
// without it a report would show the struct's raw bytes.
void PrintTo(const FilterCase &c, std::ostream *os) { *os << c.name; }

// Bookings around May 2003 and May 2010, with the boundary days and the rows that must stay out.
void addBookings(TestStore &store)
{
    // Days are serial numbers: 37742 is 1 May 2003 and 37772 the 31st, so payments on 37741 and
    // 37773 fall just outside. An amount of 10000 is one currency unit.
    store.addBooking(QStringLiteral("Mai-Anfang-3"), 3, 37700, 37742, 10000);
    store.addBooking(QStringLiteral("April-Ende-3"), 3, 37742, 37741, 10000);   // invoice in May, paid before
    store.addBooking(QStringLiteral("Mai-Ende-3"), 3, 37772, 37772, 10000);
    store.addBooking(QStringLiteral("Juni-3"), 3, 37772, 37773, 10000);
    store.addBooking(QStringLiteral("Mai-1"), 1, 37750, 37750, 10000);
    store.addBooking(QStringLiteral("Mai-netto-1"), 1, 37751, 37751, 10000, true);
    // A payment day of 0 lies below the lower bound of the ranges used here, so they leave the row
    // out although its invoice day is in May.
    store.addBooking(QStringLiteral("ohne-Zahlung-3"), 3, 37750, 0, 10000);
    store.addBooking(QStringLiteral("Mai-2010"), 2, 40299, 40299, 10000);
    store.addBooking(QStringLiteral("Mai-Ende-2010"), 1, 40329, 40329, 10000);
    store.addBooking(QStringLiteral("Juni-2010"), 1, 40330, 40330, 10000);
    // The later day is added first, so key order lists Silvester before Neujahr, while sorting by
    // day would turn them round.
    store.addBooking(QStringLiteral("Silvester-2024"), 4, 45657, 45657, 10000);
    store.addBooking(QStringLiteral("Neujahr-2024"), 4, 45292, 45292, 10000);
}

} // namespace

class TableFilter : public TableTest, public ::testing::WithParamInterface<FilterCase>
{
};

TEST_P(TableFilter, deliversExactlyTheMatchingRowsInKeyOrder)
{
    addBookings(store);
    auto journal = makeJournal();
    journal->open();
    journal->setFiltered(false);
    journal->setFilter(QString::fromUtf8(GetParam().text));
    journal->setFiltered(true);
    // Checked before the walk, which moves the current row. recNo counts from 0 and is -1 when no
    // row matches, as with [ArtRechnung]=99.
    EXPECT_EQ(journal->recNo(), journal->isEmpty() ? -1 : 0);
    EXPECT_EQ(walk(*journal, QStringLiteral("Fima")), GetParam().expected);
}

// InputTaxMay2003 has no space between number and AND, so "37742AND" must still split into a value
// and an operator. AmountInCurrencyUnits compares with 1 although the store holds 10000. OneDay
// shows that both bounds are inclusive.
INSTANTIATE_TEST_SUITE_P(, TableFilter,
    ::testing::Values(
        FilterCase{"OneAccountMay2003", "[ArtRechnung]=3 and [Zahlungseingang]>=37742 and [Zahlungseingang]<=37772",
                   {"Mai-Anfang-3", "Mai-Ende-3"}},
        FilterCase{"AllAccountsMay2003", "[Zahlungseingang]>=37742 and [Zahlungseingang]<=37772",
                   {"Mai-Anfang-3", "Mai-Ende-3", "Mai-1", "Mai-netto-1"}},
        FilterCase{"AllAccountsYear2024", "[Zahlungseingang]>=45292 and [Zahlungseingang]<=45657",
                   {"Silvester-2024", "Neujahr-2024"}},
        FilterCase{"StatementMay2010", "[Zahlungseingang]>=40299 and [Zahlungseingang]<=40329",
                   {"Mai-2010", "Mai-Ende-2010"}},
        FilterCase{"InputTaxMay2003", "[Zahlungseingang] >= 37742AND [Zahlungseingang] <= 37772AND [netto] = false",
                   {"Mai-Anfang-3", "Mai-Ende-3", "Mai-1"}},
        FilterCase{"OneDay", "[Zahlungseingang]>=37772 and [Zahlungseingang]<=37772", {"Mai-Ende-3"}},
        FilterCase{"NettoTrue", "[netto]=TRUE", {"Mai-netto-1"}},
        FilterCase{"AmountInCurrencyUnits", "[Rechnungsbetrag netto]>=1 and [Rechnungsbetrag netto]<=1 and [ArtRechnung]=4",
                   {"Silvester-2024", "Neujahr-2024"}},
        FilterCase{"NoMatch", "[ArtRechnung]=99", {}},
        FilterCase{"Empty", "", {"Mai-Anfang-3", "April-Ende-3", "Mai-Ende-3", "Juni-3", "Mai-1", "Mai-netto-1",
                                 "ohne-Zahlung-3", "Mai-2010", "Mai-Ende-2010", "Juni-2010", "Silvester-2024",
                                 "Neujahr-2024"}}),
    [](const auto &info) { return std::string(info.param.name); });

// In SQL a comparison with NULL is not true, so a plain "netto = false" would drop this row; the
// filter has to treat NULL as false.
TEST_F(TableTest, bookingWithAnEmptyFlagCountsAsNotNetto)
{
    store.addBooking(QStringLiteral("leer"), 1, 37750, 37750, 10000);
    store.exec(QStringLiteral("UPDATE Rechnungen SET netto = NULL"));
    auto journal = makeJournal();
    journal->setFilter(QStringLiteral("[netto]=false"));
    journal->setFiltered(true);
    journal->open();
    EXPECT_EQ(walk(*journal, QStringLiteral("Fima")), QStringList{"leer"});
}

struct RefusedCase
{
    const char *name;
    const char *text;
};

void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }

class TableFilterRefused : public TableTest, public ::testing::WithParamInterface<RefusedCase>
{
};

// Starts from a working filter on an open table, switches it off, and then tries the refused text.
// Afterwards the table must still be open, in Browse, and able to take another filter.
TEST_P(TableFilterRefused, failsClearlyAndLeavesTheTableUsable)
{
    addBookings(store);
    auto journal = makeJournal();
    journal->setFilter(QStringLiteral("[ArtRechnung]=3 and [Zahlungseingang]>=37742 and [Zahlungseingang]<=37772"));
    journal->setFiltered(true);
    journal->open();
    journal->next();
    const QString text = QString::fromUtf8(GetParam().text);
    journal->setFiltered(false);
    // Either call may raise the error. If neither does, FAIL returns from the test at once, so the
    // checks below run only after a refusal.
    try {
        journal->setFilter(text);
        journal->setFiltered(true);
        FAIL() << "accepted: " << GetParam().text;
    } catch (const EDatabaseError &e) {
        // The message has to quote the whole filter text, so that a user can see which one was
        // refused.
        EXPECT_TRUE(e.message().contains(text)) << e.message().toStdString();
    }
    EXPECT_TRUE(journal->active());
    EXPECT_EQ(journal->state(), DataSetState::Browse);
    EXPECT_EQ(journal->recordCount(), 12) << "the rows of the filter switched off remain";
    journal->setFilter(QStringLiteral("[ArtRechnung]=1"));
    journal->setFiltered(true);
    EXPECT_EQ(walk(*journal, QStringLiteral("Fima")), (QStringList{"Mai-1", "Mai-netto-1", "Mai-Ende-2010", "Juni-2010"}));
    // A fresh store holds one account, so a count of 1 shows that the DROP TABLE case never
    // reached the database.
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Art")).at(0).at(0).toInt(), 1);
}

// The amount limits follow from the scale of 10000: 922337203685478 times 10000 is
// 9223372036854780000, which exceeds the largest 64-bit value, 9223372036854775807. Such a bound
// must be refused, not wrapped round to a wrong number.
INSTANTIATE_TEST_SUITE_P(, TableFilterRefused,
    ::testing::Values(RefusedCase{"QuotedText", "[Fima]='x'"},
                      RefusedCase{"Or", "[ArtRechnung]=3 or [ID]=1"},
                      RefusedCase{"StatementAfterCondition", "[ArtRechnung]=3; DROP TABLE Art"},
                      RefusedCase{"UnknownField", "[Betrag]>=1"},
                      RefusedCase{"NumberAgainstText", "[Fima]=3"},
                      RefusedCase{"TruthValueAgainstDate", "[Zahlungseingang]=true"},
                      RefusedCase{"AmountAtTheNegativeLimit", "[Rechnungsbetrag Netto]>=-9223372036854775808"},
                      RefusedCase{"AmountJustBelowWhatFits", "[Rechnungsbetrag Netto]>=-922337203685478"},
                      RefusedCase{"AmountJustAboveWhatFits", "[Rechnungsbetrag Netto]<=922337203685478"}),
    [](const auto &info) { return std::string(info.param.name); });

// The second booking is written past the journal. If an unchanged text were taken as nothing to
// do, the count would stay at 1; the reread finds 2 rows and stands on the first.
TEST_F(TableTest, switchingTheFilterOnRereadsAlsoForAnUnchangedText)
{
    store.addBooking(QStringLiteral("erste"), 1, 37750, 37750, 10000);
    auto journal = makeJournal();
    journal->open();
    journal->setFilter(QStringLiteral("[ArtRechnung]=1"));
    journal->setFiltered(true);
    EXPECT_EQ(journal->recordCount(), 1);
    store.addBooking(QStringLiteral("zweite"), 1, 37750, 37750, 10000);
    journal->next();
    journal->setFiltered(false);
    journal->setFilter(QStringLiteral("[ArtRechnung]=1"));
    journal->setFiltered(true);
    EXPECT_EQ(journal->recordCount(), 2);
    EXPECT_EQ(journal->recNo(), 0);
}

TEST_F(TableTest, filterTextIsOnlyStoredWhileTheFilterIsOffOrTheTableClosed)
{
    store.addBooking(QStringLiteral("eins"), 1, 37750, 37750, 10000);
    store.addBooking(QStringLiteral("drei"), 3, 37750, 37750, 10000);
    auto journal = makeJournal();
    journal->setFilter(QStringLiteral("[ArtRechnung]=3"));
    journal->setFiltered(true);
    // Switching the filter on does not open the table; text and flag wait for open().
    EXPECT_FALSE(journal->active());
    journal->open();
    EXPECT_EQ(walk(*journal, QStringLiteral("Fima")), QStringList{"drei"});
    journal->setFiltered(false);
    journal->setFilter(QStringLiteral("[ArtRechnung]=1"));
    EXPECT_EQ(journal->recordCount(), 2) << "text set with the filter off only stored";
    journal->setFiltered(true);
    EXPECT_EQ(walk(*journal, QStringLiteral("Fima")), QStringList{"eins"});
}
