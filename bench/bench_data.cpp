// The data layer against the bare sqlite3 API: a month of the journal read, one booking posted;
// the program side is the Table component.
#include <benchmark/benchmark.h>

#include "benchstore.h"

#include "base/formatsettings.h"
#include "data/database.h"
#include "data/table.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

using namespace bench;

// The first arg() fills %1 and the second %2, so the bounds must stay in the order from, to. Both
// ends are inclusive, as in the WHERE clause of BM_JournalMonth_Bare; change the two together, or
// the sides read different rows.
const QString MonthFilter = QStringLiteral("[Zahlungseingang]>=%1 and [Zahlungseingang]<=%2").arg(MonthFrom).arg(MonthTo);

// Connection, Table object and filter are set up once outside the timed loop; each iteration pays
// for open, a walk over the filtered rows and close.
void BM_JournalMonth_Program(benchmark::State &state)
{
    // Declared before the table, which takes its address, so that it is destroyed after it.
    Database db;
    db.setDatabaseName(store().path);
    db.open();
    Table journal(&db, QStringLiteral("Rechnungen"));
    journal.setFilter(MonthFilter);
    journal.setFiltered(true);
    // This first open only serves to collect the Field pointers. The loop opens the table again
    // and reads through the same pointers, so it relies on them staying valid across close() and
    // open().
    journal.open();
    std::vector<Field *> fields;
    for (int i = 0; i < journal.fieldCount(); ++i)
        fields.push_back(journal.field(i));
    journal.close();
    qint64 rows = 0;
    for (auto _ : state) {
        journal.open();
        for (journal.first(); !journal.eof(); journal.next()) {
            // The indexes follow the table's column order, and each accessor is chosen for the
            // column at that place. A changed column order needs changes here, and fewer than
            // eight fields would read past the vector. DoNotOptimize keeps the compiler from
            // dropping reads whose results nobody uses.
            benchmark::DoNotOptimize(fields[0]->asInteger());
            benchmark::DoNotOptimize(fields[1]->asString());
            benchmark::DoNotOptimize(fields[2]->asInteger());
            benchmark::DoNotOptimize(fields[3]->asDateTime());
            benchmark::DoNotOptimize(fields[4]->asDateTime());
            benchmark::DoNotOptimize(fields[5]->asCurrency());
            benchmark::DoNotOptimize(fields[6]->asBoolean());
            benchmark::DoNotOptimize(fields[7]->asBoolean());
            ++rows;
        }
        journal.close();
    }
    // The rows are summed over the iterations, so the division gives the rows of one pass: 3
    // iterations of 500 rows count 1500 and report 500.
    state.counters["rows"] = double(rows) / double(state.iterations());
}
BENCHMARK(BM_JournalMonth_Program)->Unit(benchmark::kMicrosecond);

void BM_JournalMonth_Bare(benchmark::State &state)
{
    RatioReporter::descriptions()["BM_JournalMonth_Bare"] = "the month's rows from one SELECT, each column read once";
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE a wrong path is an error and doesn't leave a new, empty database
    // behind.
    check(sqlite3_open_v2(store().path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt *stmt = nullptr;
        // Prepared anew in each iteration, so compiling the SQL is part of the time, as
        // journal.open() is on the other side. The rowid is result column 0 and isn't read, which
        // is why the reads below start at 1.
        check(sqlite3_prepare_v2(db, "SELECT rowid, ID, Fima, ArtRechnung, Rechnungsdatum, Zahlungseingang, "
                                     "\"Rechnungsbetrag Netto\", bar, netto FROM Rechnungen "
                                     "WHERE Zahlungseingang >= ? AND Zahlungseingang <= ? ORDER BY rowid",
                                 -1, &stmt, nullptr), db);
        // Parameters count from 1, result columns from 0.
        sqlite3_bind_int64(stmt, 1, MonthFrom);
        sqlite3_bind_int64(stmt, 2, MonthTo);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int(stmt, 1));
            // SQLite's text buffer lasts only until the next step, whereas fromUtf8 decodes it
            // into a string of its own. A NULL column gives a null pointer with length 0, which
            // becomes a null QString.
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2)),
                                                       sqlite3_column_bytes(stmt, 2)));
            benchmark::DoNotOptimize(sqlite3_column_int(stmt, 3));
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, 4));
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, 5));
            benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 6));
            benchmark::DoNotOptimize(sqlite3_column_int(stmt, 7));
            benchmark::DoNotOptimize(sqlite3_column_int(stmt, 8));
            ++rows;
        }
        // Every statement has to be finalized before the connection closes, since sqlite3_close
        // refuses with SQLITE_BUSY while one is left.
        sqlite3_finalize(stmt);
    }
    state.counters["rows"] = double(rows) / double(state.iterations());
    sqlite3_close(db);
}
BENCHMARK(BM_JournalMonth_Bare)->Unit(benchmark::kMicrosecond);

// Every iteration leaves one more row in the store's journal; nothing here removes them.
void BM_PostBooking_Program(benchmark::State &state)
{
    Database db;
    db.setDatabaseName(store().path);
    db.open();
    Table journal(&db, QStringLiteral("Rechnungen"));
    // An empty view, so that the measure is the post and not the reading of the journal.
    journal.setFilter(QStringLiteral("[ArtRechnung]=-1"));
    journal.setFiltered(true);
    journal.open();
    // The fields are looked up once, so the search by name stays out of the measure.
    Field *fima = journal.fieldByName(QStringLiteral("Fima"));
    Field *account = journal.fieldByName(QStringLiteral("ArtRechnung"));
    Field *invoice = journal.fieldByName(QStringLiteral("Rechnungsdatum"));
    Field *paid = journal.fieldByName(QStringLiteral("Zahlungseingang"));
    Field *amount = journal.fieldByName(QStringLiteral("Rechnungsbetrag Netto"));
    Field *netto = journal.fieldByName(QStringLiteral("netto"));
    for (auto _ : state) {
        journal.append();
        fima->setAsString(QStringLiteral("Bürobedarf"));
        // Account 5 doesn't meet the filter's -1, so the posted rows lie outside the view however
        // many iterations run.
        account->setAsInteger(5);
        invoice->setAsDateTime(42500);
        paid->setAsDateTime(42501);
        amount->setAsCurrency(125000);
        netto->setAsBoolean(false);
        journal.post();
    }
}
BENCHMARK(BM_PostBooking_Program)->Unit(benchmark::kMicrosecond);

void BM_PostBooking_Bare(benchmark::State &state)
{
    RatioReporter::descriptions()["BM_PostBooking_Bare"] = "one INSERT in a transaction of its own";
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(store().path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    // Encoded once, ahead of the timed loop.
    const QByteArray fima = QStringLiteral("Bürobedarf").toUtf8();
    for (auto _ : state) {
        sqlite3_stmt *stmt = nullptr;
        // IMMEDIATE takes the write lock here, so a locked database shows up at this call and not
        // at the INSERT.
        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
        check(sqlite3_prepare_v2(db, "INSERT INTO Rechnungen (Fima, ArtRechnung, Rechnungsdatum, Zahlungseingang, "
                                     "\"Rechnungsbetrag Netto\", bar, netto) VALUES (?, ?, ?, ?, ?, ?, ?)",
                                 -1, &stmt, nullptr), db);
        // The length is in bytes: the text has 10 characters but 11 bytes in UTF-8, because ü
        // takes two. SQLITE_TRANSIENT makes SQLite take its own copy.
        sqlite3_bind_text(stmt, 1, fima.constData(), int(fima.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 2, 5);
        sqlite3_bind_double(stmt, 3, 42500);
        sqlite3_bind_double(stmt, 4, 42501);
        sqlite3_bind_int64(stmt, 5, 125000);
        sqlite3_bind_int(stmt, 6, 0);
        sqlite3_bind_int(stmt, 7, 0);
        // An INSERT that succeeds returns SQLITE_DONE, not SQLITE_OK, so check() has to accept
        // both.
        check(sqlite3_step(stmt), db);
        sqlite3_finalize(stmt);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_PostBooking_Bare)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InitFormats(QLocale(QLocale::German, QLocale::Germany));
    // Called for its effect alone: whatever the first call has to do happens before a benchmark's
    // clock runs.
    store();
    // Takes the library's own flags out of argv, and has to come before the benchmarks are run.
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter(benchmark::ConsoleReporter::OO_Tabular, "Ratios of the data layer at "
                                      + std::to_string(bench::Bookings()) + " bookings (table / bare):");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
