// Reading a table's rows: a read that fails leaves the view as it was, and a read-only detail
// table that holds its master's rows reads them once for a whole walk.
#include "tablefixture.h"

#include "base/exceptions.h"
#include "data/datasource.h"

#include <ostream>
#include <sqlite3.h>

namespace {

// Checks when a table reads its rows and what remains if that read fails. FailedReread locks the
// store and runs each kind of reread, expecting filter, rows and position unchanged. The held-row
// tests compare a detail table that queries on each master move with one that picks its rows from
// memory, by result and by the number of reads. BookingReads supplies that number by tracing the
// table's own connection, so it has to be created after the open for the open's reads to stay out.
const QString May = QStringLiteral("[Zahlungseingang]>=37742 and [Zahlungseingang]<=37772");
// Begins the day after May ends, 37773 after 37772, so no booking can pass both filters and a
// mix-up of old and new rows shows.
const QString June = QStringLiteral("[Zahlungseingang]>=37773 and [Zahlungseingang]<=37802");

// Counts the statements run on a connection that read the bookings.
class BookingReads
{
public:
    // Registers this object's address as the trace context, so the counter must stay where it is
    // and go before the connection closes. A connection has one trace callback: a second counter
    // would replace the first.
    explicit BookingReads(sqlite3 *db) : m_db(db)
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &BookingReads::traced, this);
    }
    ~BookingReads() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    int count() const { return m_count; }

private:
    static int traced(unsigned, void *context, void *statement, void *)
    {
        // The trace reports each run of a statement, so a prepared one that is run again counts
        // again. The text compared is the SQL as prepared, and the table name must appear in
        // double quotes to match.
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
        // The count through the index that tells a large selection from a small one reads no
        // booking.
        if (sql && std::strstr(sql, "SELECT") && std::strstr(sql, "FROM \"Rechnungen\"")
            && !std::strstr(sql, "SELECT count(*) FROM (SELECT 1 FROM"))
            ++static_cast<BookingReads *>(context)->m_count;
        return 0;
    }
    sqlite3 *m_db;
    int m_count = 0;
};

struct Reread
{
    const char *name;
    // A plain function pointer, so the lambdas in the case list must not capture anything.
    void (*run)(Table &);
};

void PrintTo(const Reread &reread, std::ostream *os)
{
    *os << reread.name;
}

class FailedReread : public TableTest, public ::testing::WithParamInterface<Reread>
{
};

// A master value of some type and the bookings of the link column it stands for.
struct MasterValue
{
    const char *name;
    FieldType type;
    void (*set)(Field &);
    QStringList bookings;
};

void PrintTo(const MasterValue &value, std::ostream *os)
{
    *os << value.name;
}

class HeldMasterValue : public TableTest, public ::testing::WithParamInterface<MasterValue>
{
};

} // namespace

// A failed read has to undo the filter text and the filter flag together with the rows. Otherwise
// the table would, for example, claim the June filter while still showing the May bookings.
TEST_P(FailedReread, keepsTheOldFilterRowsAndCurrentRow)
{
    store.addBooking(QStringLiteral("Mai 1"), 1, 37750, 37750, 10000);
    store.addBooking(QStringLiteral("Juni"), 1, 37780, 37780, 10000);
    store.addBooking(QStringLiteral("Mai 2"), 1, 37760, 37760, 20000);
    auto journal = makeJournal();
    // Sets the text and switches the filter on in one call, as the later check of filtered()
    // relies on.
    journal->applyFilter(May);
    journal->open();
    journal->next();
    // Fatal, because the checks after the failure mean nothing unless the table stood on the
    // second row, "Mai 2", rather than the first.
    ASSERT_EQ(journal->recNo(), 1);
    // Makes SQLite give up on the lock after 20 milliseconds, so the expected failure comes
    // quickly.
    sqlite3_busy_timeout(db.handle(), 20);

    {
        // The lock lasts only for this block; the June read at the end needs the store free again.
        StoreLock lock(store.path());
        try {
            GetParam().run(*journal);
            FAIL() << "the read should fail while the store is locked";
        } catch (const EDatabaseError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("database is locked"))) << error.message().toStdString();
        }
    }

    EXPECT_EQ(journal->filter(), May);
    EXPECT_TRUE(journal->filtered());
    EXPECT_EQ(journal->recordCount(), 2);
    EXPECT_EQ(journal->recNo(), 1);
    EXPECT_EQ(journal->fieldByName(QStringLiteral("Fima"))->asString(), QStringLiteral("Mai 2"));
    EXPECT_EQ(TableTest::walk(*journal, QStringLiteral("Fima")), (QStringList{"Mai 1", "Mai 2"}));
    journal->applyFilter(June);
    EXPECT_EQ(TableTest::walk(*journal, QStringLiteral("Fima")), (QStringList{"Juni"})) << "the next read works";
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedReread,
                         ::testing::Values(Reread{"applyFilter", [](Table &t) { t.applyFilter(June); }},
                                           Reread{"setFilter", [](Table &t) { t.setFilter(June); }},
                                           Reread{"setFilteredOff", [](Table &t) { t.setFiltered(false); }},
                                           Reread{"refresh", [](Table &t) { t.refresh(); }}),
                         [](const ::testing::TestParamInfo<Reread> &info) { return std::string(info.param.name); });

// Runs the same walk over the accounts with and without held rows. The lists must be equal, and
// only the number of reads may differ.
TEST_F(TableTest, heldDetailRowsAreThoseOfAQueryPerMoveFromOneRead)
{
    addAccountsWithBookings();
    DataSource accountSource(&accounts);
    auto groupsOf = [&](bool held, int *reads) {
        auto bookings = makeJournal();
        bookings->setMasterSource(&accountSource);
        bookings->setMasterFields(QStringLiteral("ArtRechnung -> ID"));
        bookings->setReadOnly(true);
        bookings->setHoldMasterRows(held);
        bookings->applyFilter(May + QStringLiteral(" and [netto]=false"));
        accounts.open();
        bookings->open();
        // Created after both opens, so it sees only what the walks cause. With held rows that is
        // nothing, as the rows were read by the open.
        BookingReads counter(db.handle());
        QStringList groups;
        // Twice over the accounts, as a report's walk and a print after it would go.
        for (int pass = 0; pass < 2; ++pass) {
            for (accounts.first(); !accounts.eof(); accounts.next())
                groups << accounts.fieldByName(QStringLiteral("Art"))->asString() + QLatin1Char(':')
                              + TableTest::walk(*bookings, QStringLiteral("Fima")).join(QLatin1Char(','));
        }
        *reads = counter.count();
        // Closed so that the second run opens the master afresh, as the first did.
        accounts.close();
        return groups;
    };
    int queried = 0, held = 0;
    const QStringList perMove = groupsOf(false, &queried);
    const QStringList fromOneRead = groupsOf(true, &held);
    EXPECT_EQ(perMove, (QStringList{"Einnahmen:E1", "Miete:M1,M2", "leer:", "Einnahmen:E1", "Miete:M1,M2", "leer:"}));
    EXPECT_EQ(fromOneRead, perMove);
    // A lower bound only: the three accounts need a query each, and how many more the second pass
    // or the walks cost is left open.
    EXPECT_GE(queried, 3);
    EXPECT_EQ(held, 0) << "the open read the rows every account picks from";
}

TEST_F(TableTest, heldDetailRowsFollowANewFilterAndAnEditableTableQueriesAsBefore)
{
    const qint64 rent = store.addAccount(QStringLiteral("Miete"));
    store.addBooking(QStringLiteral("M-Mai"), int(rent), 37750, 37750, 10000);
    store.addBooking(QStringLiteral("M-Juni"), int(rent), 37780, 37780, 10000);
    DataSource accountSource(&accounts);
    auto bookings = makeJournal();
    bookings->setMasterSource(&accountSource);
    bookings->setMasterFields(QStringLiteral("ArtRechnung -> ID"));
    bookings->setReadOnly(true);
    bookings->setHoldMasterRows(true);
    bookings->applyFilter(May);
    accounts.open();
    bookings->open();
    // "Miete" was added last, so this puts the master on the account that owns the bookings.
    accounts.last();
    EXPECT_EQ(TableTest::walk(*bookings, QStringLiteral("Fima")), (QStringList{"M-Mai"}));
    // The held rows were read under the May filter and hold no June booking, so a new filter must
    // replace them instead of searching among them.
    bookings->applyFilter(June);
    EXPECT_EQ(TableTest::walk(*bookings, QStringLiteral("Fima")), (QStringList{"M-Juni"}));
    // Another program's booking shows after a refresh, which reads afresh.
    store.addBooking(QStringLiteral("M-Juni 2"), int(rent), 37790, 37790, 10000);
    // Moving away and back picks from the held rows again, which is why the new booking does not
    // appear yet.
    accounts.first();
    accounts.last();
    EXPECT_EQ(TableTest::walk(*bookings, QStringLiteral("Fima")), (QStringList{"M-Juni"}));
    bookings->refresh();
    EXPECT_EQ(TableTest::walk(*bookings, QStringLiteral("Fima")), (QStringList{"M-Juni", "M-Juni 2"}));

    // A table that may be edited keeps reading per move, so its own posts are never hidden.
    bookings->close();
    // Holding is still requested, but it takes effect only on a read-only table.
    bookings->setReadOnly(false);
    bookings->open();
    BookingReads counter(db.handle());
    accounts.first();
    accounts.last();
    // One read for each of the two moves, to the first account and to the last.
    EXPECT_EQ(counter.count(), 2);
}

// The master here is one row whose calculated key takes the case's value and type; the bookings
// link their account to it. Holding the rows must pick what the query on the link picks.
TEST_P(HeldMasterValue, picksTheRowsTheQueryOnTheLinkGives)
{
    addAccountsWithBookings();
    store.exec(QStringLiteral("INSERT INTO Stammdaten (StamID) VALUES (1)"));
    Table master(&db, QStringLiteral("Stammdaten"));
    master.addField(QStringLiteral("StamID"), FieldType::Integer);
    master.addCalculatedField(QStringLiteral("Schluessel"), GetParam().type, 10);
    // The lambda captures nothing; GetParam is static, so the case's setter can be reached from
    // it. The key exists only as a calculated value, which lets a single stored row stand for any
    // type.
    master.onCalcFields = [](Table &t) { GetParam().set(*t.fieldByName(QStringLiteral("Schluessel"))); };
    DataSource masterSource(&master);
    master.open();
    // Both ways are held to the same list, so a difference between the comparison in memory and
    // the one SQLite makes fails under its own label.
    for (const bool held : {false, true}) {
        auto bookings = makeJournal();
        bookings->setMasterSource(&masterSource);
        bookings->setMasterFields(QStringLiteral("ArtRechnung -> Schluessel"));
        bookings->setReadOnly(true);
        bookings->setHoldMasterRows(held);
        bookings->open();
        EXPECT_EQ(TableTest::walk(*bookings, QStringLiteral("Fima")), GetParam().bookings)
            << (held ? "held rows" : "a query per move");
    }
}

// "Miete" has key 2 here, and no filter is set, so M-netto belongs to its rows. The real 2.5 must
// match nothing: cutting it to 2 would deliver all three bookings. True counts as 1 and finds
// account 1, the text "02" is compared as the number 2, and an empty value matches no booking.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeldMasterValue,
    ::testing::Values(
        MasterValue{"wholeNumber", FieldType::Integer, [](Field &f) { f.setAsInteger(2); }, {"M1", "M-netto", "M2"}},
        MasterValue{"wideWholeNumber", FieldType::Currency, [](Field &f) { f.setAsCurrency(2); },
                    {"M1", "M-netto", "M2"}},
        MasterValue{"wholeReal", FieldType::Float, [](Field &f) { f.setAsFloat(2.0); }, {"M1", "M-netto", "M2"}},
        MasterValue{"fractionalReal", FieldType::Float, [](Field &f) { f.setAsFloat(2.5); }, {}},
        MasterValue{"yes", FieldType::Boolean, [](Field &f) { f.setAsBoolean(true); }, {"E1", "E-Juni"}},
        MasterValue{"numberText", FieldType::String, [](Field &f) { f.setAsString(QStringLiteral("2")); },
                    {"M1", "M-netto", "M2"}},
        MasterValue{"numberTextWithLeadingZero", FieldType::String,
                    [](Field &f) { f.setAsString(QStringLiteral("02")); }, {"M1", "M-netto", "M2"}},
        MasterValue{"otherText", FieldType::String, [](Field &f) { f.setAsString(QStringLiteral("zwei")); }, {}},
        MasterValue{"empty", FieldType::Integer, [](Field &f) { f.clear(); }, {}}),
    [](const ::testing::TestParamInfo<MasterValue> &info) { return std::string(info.param.name); });
