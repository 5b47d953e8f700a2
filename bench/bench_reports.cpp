// The three reports as the user makes them (menu command: show steps, then every page generated
// into the preview's page store, messages let through per row) against the bare sqlite3 work of
// the same selection and the same single-precision sums, on a store of 100 000 bookings.
#include <benchmark/benchmark.h>

#include "benchstore.h"

#include "base/datetime.h"
#include "base/formatsettings.h"
#include "journal/appwindows.h"
#include "journal/qd1u1.h"
#include "journal/sharedstate.h"
#include "printing/pagestore.h"
#include "printing/previewcontrol.h"
#include "printing/report.h"
#include "reports/qd1u4.h"
#include "reports/qd1u7.h"
#include "reports/qd1u8.h"
#include "ui/guard.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <map>
#include <sqlite3.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

using namespace bench;

QStringList &errorMessages()
{
    static QStringList messages;
    return messages;
}

// The program's windows on the store, started once as the program starts: today in May 2016,
// so the journal and the period stand on that month.
void startProgram()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetErrorSinkForTesting([](const QString &text) { errorMessages() << text; });
    SetTodayForTesting(QDate(2016, 5, 22));
    SetProgramFolderForTesting(store().folder);
    CreateAppWindows();
    MainForm->show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    if (!errorMessages().isEmpty())
        qFatal("start-up failed: %s", qPrintable(errorMessages().join(QLatin1Char('|'))));
}

void processEvents()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The reports' own rule for a running total: the exact sum of the stored ten-thousandths.
qint64 AddExact(qint64 total, qint64 amount)
{
    return total + amount;
}

qint64 AmountAt(sqlite3_stmt *stmt, int column)
{
    return sqlite3_column_type(stmt, column) == SQLITE_NULL ? 0 : sqlite3_column_int64(stmt, column);
}

QString TextAt(sqlite3_stmt *stmt, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                             sqlite3_column_bytes(stmt, column));
}

// Runs one menu command through the guard and fails the benchmark when it showed an error or
// produced no page.
bool runCommand(benchmark::State &state, void (TMainForm::*command)(), PreviewControl *preview)
{
    errorMessages().clear();
    RunGuarded([command] { (MainForm->*command)(); });
    if (!errorMessages().isEmpty()) {
        state.SkipWithError(qPrintable(errorMessages().join(QLatin1Char('|'))));
        return false;
    }
    if (!preview->store() || preview->store()->pageCount() < 1) {
        state.SkipWithError("the report produced no page");
        return false;
    }
    return true;
}

bool sameSum(qint64 a, qint64 b)
{
    return a == b;
}

// ---- 1. booking list of one month, all accounts --------------------------------------------

struct BookingListResult
{
    qint64 total = 0;
    qint64 rows = 0;
};

BookingListResult BareBookingList(sqlite3 *db)
{
    BookingListResult result;
    sqlite3_stmt *stmt = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT r.Fima, a.Art, r.Rechnungsdatum, r.Zahlungseingang, "
                                 "r.\"Rechnungsbetrag Netto\" FROM Rechnungen r LEFT JOIN Art a ON a.ID = r.ArtRechnung "
                                 "WHERE r.Zahlungseingang >= ? AND r.Zahlungseingang <= ? ORDER BY r.ID",
                             -1, &stmt, nullptr), db);
    sqlite3_bind_int64(stmt, 1, MonthFrom);
    sqlite3_bind_int64(stmt, 2, MonthTo);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        benchmark::DoNotOptimize(TextAt(stmt, 0));
        benchmark::DoNotOptimize(TextAt(stmt, 1));
        benchmark::DoNotOptimize(sqlite3_column_double(stmt, 2));
        benchmark::DoNotOptimize(sqlite3_column_double(stmt, 3));
        result.total = AddExact(result.total, AmountAt(stmt, 4));
        ++result.rows;
    }
    sqlite3_finalize(stmt);
    return result;
}

void setMonth()
{
    KontoIndex = 0;
    PeriodFrom = MonthFrom;
    PeriodTo = MonthTo;
}

void BM_BookingListMonth_Report(benchmark::State &state)
{
    startProgram();
    setMonth();
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(store().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    const BookingListResult bare = BareBookingList(db);
    sqlite3_close(db);
    // Once untimed: the list must hold the bare selection's rows and total, or the figures lie.
    if (!runCommand(state, &TMainForm::Rechnugen1Click, PreviewForm1->QRPreview1))
        return;
    if (PreviewForm1->KTRechnungen1.recordCount() != bare.rows
        || PreviewForm1->QRLabel9->caption != QStringLiteral("Summe: ") + MoneyText(bare.total)) {
        state.SkipWithError("the booking list differs from the bare selection");
        return;
    }
    PreviewForm1->close();
    processEvents();

    int pages = 0;
    for (auto _ : state) {
        if (!runCommand(state, &TMainForm::Rechnugen1Click, PreviewForm1->QRPreview1))
            break;
        pages = PreviewForm1->QRPreview1->store()->pageCount();
        state.PauseTiming();
        PreviewForm1->close();
        processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(bare.rows);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_BookingListMonth_Report)->Unit(benchmark::kMillisecond);

void BM_BookingListMonth_Bare(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(store().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    BookingListResult result;
    for (auto _ : state) {
        result = BareBookingList(db);
        benchmark::DoNotOptimize(result.total);
    }
    state.counters["rows"] = double(result.rows);
    sqlite3_close(db);
}
BENCHMARK(BM_BookingListMonth_Bare)->Unit(benchmark::kMillisecond);

// The same list with the account name read by its own query per booking, outside any
// transaction: what a detail table that follows the booking's row costs in bare SQL.
void BM_BookingListMonth_BarePerRowLookup(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(store().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt *bookings = nullptr;
        sqlite3_stmt *account = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT Fima, ArtRechnung, Rechnungsdatum, Zahlungseingang, "
                                     "\"Rechnungsbetrag Netto\" FROM Rechnungen "
                                     "WHERE Zahlungseingang >= ? AND Zahlungseingang <= ? ORDER BY ID",
                                 -1, &bookings, nullptr), db);
        check(sqlite3_prepare_v2(db, "SELECT Art FROM Art WHERE ID = ? ORDER BY ID", -1, &account, nullptr), db);
        sqlite3_bind_int64(bookings, 1, MonthFrom);
        sqlite3_bind_int64(bookings, 2, MonthTo);
        // The bookings are read whole first, as a table view holds its rows, so that each lookup
        // is a read transaction of its own.
        struct Row
        {
            QString fima;
            qint32 account;
            double invoice, paid;
            qint64 amount;
        };
        std::vector<Row> list;
        while (sqlite3_step(bookings) == SQLITE_ROW)
            list.push_back({TextAt(bookings, 0), sqlite3_column_int(bookings, 1), sqlite3_column_double(bookings, 2),
                            sqlite3_column_double(bookings, 3), AmountAt(bookings, 4)});
        sqlite3_finalize(bookings);
        qint64 total = 0;
        for (const Row &row : list) {
            sqlite3_bind_int(account, 1, row.account);
            if (sqlite3_step(account) == SQLITE_ROW)
                benchmark::DoNotOptimize(TextAt(account, 0));
            sqlite3_reset(account);
            total = AddExact(total, row.amount);
        }
        sqlite3_finalize(account);
        benchmark::DoNotOptimize(total);
        rows = qint64(list.size());
    }
    state.counters["rows"] = double(rows);
    sqlite3_close(db);
}
BENCHMARK(BM_BookingListMonth_BarePerRowLookup)->Unit(benchmark::kMillisecond);

// ---- 2. E/A statement of one year ----------------------------------------------------------

struct StatementResult
{
    qint64 sumIn = 0;
    qint64 sumOut = 0;
    qint64 profit = 0;
    qint64 rows = 0;
};

StatementResult BareStatement(sqlite3 *db)
{
    StatementResult result;
    std::unordered_map<qint32, qint64> sums;
    sqlite3_stmt *stmt = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT ArtRechnung, \"Rechnungsbetrag Netto\" FROM Rechnungen "
                                 "WHERE Zahlungseingang >= ? AND Zahlungseingang <= ? ORDER BY ID",
                             -1, &stmt, nullptr), db);
    sqlite3_bind_int64(stmt, 1, YearFrom);
    sqlite3_bind_int64(stmt, 2, YearTo);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const qint64 amount = AmountAt(stmt, 1);
        const bool hasAccount = sqlite3_column_type(stmt, 0) != SQLITE_NULL;
        const qint32 account = sqlite3_column_int(stmt, 0);
        if (hasAccount && account == 1)
            result.sumIn = AddExact(result.sumIn, amount);
        else
            result.sumOut = AddExact(result.sumOut, amount);
        if (hasAccount) {
            qint64 &sum = sums[account];
            sum = AddExact(sum, amount);
        }
        ++result.rows;
    }
    sqlite3_finalize(stmt);
    // One line per account in key order: its name and its sum on the income or the expense side.
    check(sqlite3_prepare_v2(db, "SELECT ID, Art FROM Art ORDER BY ID", -1, &stmt, nullptr), db);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const qint32 id = sqlite3_column_int(stmt, 0);
        benchmark::DoNotOptimize(TextAt(stmt, 1));
        const auto found = sums.find(id);
        const qint64 s = found != sums.end() ? found->second : 0;
        benchmark::DoNotOptimize(id == 1 ? s : -s);
    }
    sqlite3_finalize(stmt);
    result.profit = result.sumIn - result.sumOut;
    return result;
}

void setYear()
{
    KontoIndex = 0;
    PeriodFrom = YearFrom;
    PeriodTo = YearTo;
}

void BM_StatementYear_Report(benchmark::State &state)
{
    startProgram();
    setYear();
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(store().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    const StatementResult bare = BareStatement(db);
    sqlite3_close(db);
    if (!runCommand(state, &TMainForm::EARechnung1Click, PreviewForm2->QRPreview1))
        return;
    if (!sameSum(PreviewForm2->SumIn, bare.sumIn) || !sameSum(PreviewForm2->SumOut, bare.sumOut)
        || !sameSum(PreviewForm2->Profit, bare.profit)) {
        state.SkipWithError("the statement's sums differ from the bare sums");
        return;
    }
    PreviewForm2->close();
    processEvents();

    int pages = 0;
    for (auto _ : state) {
        if (!runCommand(state, &TMainForm::EARechnung1Click, PreviewForm2->QRPreview1))
            break;
        pages = PreviewForm2->QRPreview1->store()->pageCount();
        state.PauseTiming();
        PreviewForm2->close();
        processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(bare.rows);
    state.counters["pages"] = pages;
    setMonth();
}
BENCHMARK(BM_StatementYear_Report)->Unit(benchmark::kMillisecond);

void BM_StatementYear_Bare(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(store().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    StatementResult result;
    for (auto _ : state) {
        result = BareStatement(db);
        benchmark::DoNotOptimize(result.profit);
    }
    state.counters["rows"] = double(result.rows);
    sqlite3_close(db);
}
BENCHMARK(BM_StatementYear_Bare)->Unit(benchmark::kMillisecond);

// ---- 3. input-tax statement of one year ----------------------------------------------------

StatementResult BareInputTax(sqlite3 *db)
{
    StatementResult result;
    // The totals pass: the year's bookings with input tax, account 1 against all others.
    sqlite3_stmt *stmt = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT ArtRechnung, \"Rechnungsbetrag Netto\" FROM Rechnungen "
                                 "WHERE Zahlungseingang >= ? AND Zahlungseingang <= ? AND netto = 0 ORDER BY ID",
                             -1, &stmt, nullptr), db);
    sqlite3_bind_int64(stmt, 1, YearFrom);
    sqlite3_bind_int64(stmt, 2, YearTo);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const qint64 amount = AmountAt(stmt, 1);
        if (sqlite3_column_type(stmt, 0) != SQLITE_NULL && sqlite3_column_int(stmt, 0) == 1)
            result.sumIn = AddExact(result.sumIn, amount);
        else
            result.sumOut = AddExact(result.sumOut, amount);
    }
    sqlite3_finalize(stmt);
    // The listing: each account in key order with its selected bookings.
    sqlite3_stmt *accounts = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT ID, Art FROM Art ORDER BY ID", -1, &accounts, nullptr), db);
    check(sqlite3_prepare_v2(db, "SELECT Fima, Rechnungsdatum, Zahlungseingang, \"Rechnungsbetrag Netto\" "
                                 "FROM Rechnungen WHERE ArtRechnung = ? AND Zahlungseingang >= ? "
                                 "AND Zahlungseingang <= ? AND netto = 0 ORDER BY ID",
                             -1, &stmt, nullptr), db);
    sqlite3_bind_int64(stmt, 2, YearFrom);
    sqlite3_bind_int64(stmt, 3, YearTo);
    while (sqlite3_step(accounts) == SQLITE_ROW) {
        benchmark::DoNotOptimize(TextAt(accounts, 1));
        sqlite3_bind_int(stmt, 1, sqlite3_column_int(accounts, 0));
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(TextAt(stmt, 0));
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, 1));
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, 2));
            benchmark::DoNotOptimize(AmountAt(stmt, 3));
            ++result.rows;
        }
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_finalize(accounts);
    return result;
}

void BM_InputTaxYear_Report(benchmark::State &state)
{
    startProgram();
    setMonth(); // the year is the one that holds the period's end
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(store().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    const StatementResult bare = BareInputTax(db);
    sqlite3_close(db);
    if (!runCommand(state, &TMainForm::Jahr1Click, PreviewForm3->QRPreview1))
        return;
    if (!sameSum(PreviewForm3->SumIn, bare.sumIn) || !sameSum(PreviewForm3->SumOut, bare.sumOut)) {
        state.SkipWithError("the input-tax sums differ from the bare sums");
        return;
    }
    PreviewForm3->close();
    processEvents();

    int pages = 0;
    for (auto _ : state) {
        if (!runCommand(state, &TMainForm::Jahr1Click, PreviewForm3->QRPreview1))
            break;
        pages = PreviewForm3->QRPreview1->store()->pageCount();
        state.PauseTiming();
        PreviewForm3->close();
        processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(bare.rows);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_InputTaxYear_Report)->Unit(benchmark::kMillisecond);

void BM_InputTaxYear_Bare(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(store().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    StatementResult result;
    for (auto _ : state) {
        result = BareInputTax(db);
        benchmark::DoNotOptimize(result.sumOut);
    }
    state.counters["rows"] = double(result.rows);
    sqlite3_close(db);
}
BENCHMARK(BM_InputTaxYear_Bare)->Unit(benchmark::kMillisecond);

// The console output, followed by each report's time over its bare counterpart's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run> &reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        // Single runs, or the mean when repetitions are asked for.
        for (const Run &run : reports) {
            if (run.error_occurred || run.iterations <= 0)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean")
                continue;
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string &name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate || !m_seconds.count(name))
                m_seconds[name] = seconds;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::string suffix = "_Report";
        for (const auto &[name, seconds] : m_seconds) {
            if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string base = name.substr(0, name.size() - suffix.size());
            const auto bare = m_seconds.find(base + "_Bare");
            if (bare == m_seconds.end() || bare->second <= 0)
                continue;
            std::printf("%-36s %8.3f ms / %8.3f ms = %6.1f x\n", base.c_str(), seconds * 1e3, bare->second * 1e3,
                        seconds / bare->second);
        }
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitFormats(QLocale(QLocale::German, QLocale::Germany));
    store();
    // The ratios go with the console output only; another format keeps the library's reporter.
    bool otherFormat = false;
    bool colour = isatty(fileno(stdout)) != 0;
    for (int i = 1; i < argc; ++i) {
        otherFormat = otherFormat || std::strncmp(argv[i], "--benchmark_format", 18) == 0;
        if (std::strcmp(argv[i], "--benchmark_color=false") == 0)
            colour = false;
    }
    benchmark::Initialize(&argc, argv);
    if (otherFormat) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        RatioReporter reporter(colour ? benchmark::ConsoleReporter::OO_ColorTabular
                                      : benchmark::ConsoleReporter::OO_Tabular);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    benchmark::Shutdown();
    if (MainForm)
        DestroyAppWindows();
    SetErrorSinkForTesting({});
    return 0;
}
