// The benchmarks' store: bookings over ten years and 30 accounts (100 000 unless
// QD_BENCH_BOOKINGS says how many), generated once into a cache file beside the build and
// copied into a temporary folder per program, and the helpers the benchmarks share.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>

namespace bench {

constexpr int Accounts = 30;
constexpr qint64 FirstDay = 40179;          // 1 Jan 2010
constexpr qint64 Days = 3652;               // ten years
constexpr qint64 MonthFrom = 42491;         // 1 May 2016
constexpr qint64 MonthTo = 42521;           // 31 May 2016
constexpr qint64 NextMonthFrom = 42522;     // 1 Jun 2016
constexpr qint64 NextMonthTo = 42551;       // 30 Jun 2016
constexpr qint64 YearFrom = 42370;          // 1 Jan 2016
constexpr qint64 YearTo = 42735;            // 31 Dec 2016

inline int Bookings()
{
    static const int count = [] {
        bool ok = false;
        const int n = qEnvironmentVariableIntValue("QD_BENCH_BOOKINGS", &ok);
        return ok && n > 0 ? n : 100000;
    }();
    return count;
}

inline void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        qFatal("sqlite: %s", sqlite3_errmsg(db));
}

// Lays a store of the given size at path: one transaction, prepared statements, no journal,
// a page cache that holds the indexes being filled.
inline void generateStore(const QString &path, int bookings)
{
    QFile schemaFile(QStringLiteral(QD_SCHEMA_FILE));
    if (!schemaFile.open(QIODevice::ReadOnly))
        qFatal("schema not found");
    const QByteArray schema = schemaFile.readAll();
    QFile::remove(path);
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), db);
    check(sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144", nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, schema.constData(), nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *stmt = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO Art (Art) VALUES (?)", -1, &stmt, nullptr), db);
    for (int i = 2; i <= Accounts; ++i) {
        const QByteArray name = QStringLiteral("Konto %1").arg(i).toUtf8();
        sqlite3_bind_text(stmt, 1, name.constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(stmt), db);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    check(sqlite3_prepare_v2(db, "INSERT INTO Rechnungen (Fima, ArtRechnung, Rechnungsdatum, Zahlungseingang, "
                                 "\"Rechnungsbetrag Netto\", bar, netto) VALUES (?, ?, ?, ?, ?, 0, ?)",
                             -1, &stmt, nullptr), db);
    QRandomGenerator random(4711);
    char fima[40];
    for (int i = 0; i < bookings; ++i) {
        const int length = std::snprintf(fima, sizeof fima, "Lieferant Nummer %d", i % 997);
        const qint64 paid = FirstDay + random.bounded(int(Days));
        sqlite3_bind_text(stmt, 1, fima, length, SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 2, 1 + random.bounded(Accounts));
        sqlite3_bind_double(stmt, 3, double(paid - random.bounded(30)));
        sqlite3_bind_double(stmt, 4, double(paid));
        sqlite3_bind_int64(stmt, 5, qint64(random.bounded(10000000)));
        sqlite3_bind_int(stmt, 6, random.bounded(2));
        check(sqlite3_step(stmt), db);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// The generated store of a size, made once and kept under the build folder.
inline QString cachedStore(int bookings)
{
#ifdef QD_BENCH_CACHE_DIR
    const QString folder = QStringLiteral(QD_BENCH_CACHE_DIR);
#else
    const QString folder = QDir::tempPath();
#endif
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/bench-store-%1.mdb").arg(bookings);
    if (QFileInfo::exists(path))
        return path;
    // Laid under another name first, so that a run broken off leaves no half store behind.
    const QString partial = path + QStringLiteral(".part");
    generateStore(partial, bookings);
    if (!QFile::rename(partial, path))
        qFatal("cannot keep the generated store at %s", qPrintable(path));
    return path;
}

// The store lies in its own folder under the default name, so the program finds it there.
struct Store
{
    QTemporaryDir dir;
    QString folder;
    QString path;

    Store()
    {
        folder = dir.path() + QLatin1Char('/');
        path = folder + QStringLiteral("qd1.mdb");
        if (!QFile::copy(cachedStore(Bookings()), path))
            qFatal("cannot copy the generated store");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
};

inline Store &store()
{
    static Store instance;
    return instance;
}

// Peak resident memory of this process in kB, and a reset of that peak to the present size.
inline qint64 StatusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

inline void ResetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The console output, followed by one table: each program side's time over its bare
// counterpart's, paired by name (Foo_Program against Foo_Bare, and against any variant
// Foo_BareSomething), each with the line that says what its bare side does, then any extra
// lines.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter(OutputOptions options, std::string title = std::string())
        : ConsoleReporter(options), m_title(std::move(title))
    {
        if (m_title.empty())
            m_title = "Ratios at " + std::to_string(Bookings()) + " bookings (program / bare):";
    }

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
        std::printf("\n%s\n", m_title.c_str());
        const std::string suffix = "_Program";
        for (const auto &[name, seconds] : m_seconds) {
            if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string base = name.substr(0, name.size() - suffix.size());
            const std::string shown = base.rfind("BM_", 0) == 0 ? base.substr(3) : base;
            const std::string barePrefix = base + "_Bare";
            for (auto bare = m_seconds.lower_bound(barePrefix);
                 bare != m_seconds.end() && bare->first.compare(0, barePrefix.size(), barePrefix) == 0; ++bare) {
                if (bare->second <= 0)
                    continue;
                const std::string variant = bare->first.substr(barePrefix.size());
                const std::string label = variant.empty() ? shown : shown + " (bare " + variant + ")";
                std::printf("  %-40s %10.3f ms / %10.3f ms = %6.2f x\n", label.c_str(), seconds * 1e3,
                            bare->second * 1e3, seconds / bare->second);
                const auto said = descriptions().find(bare->first);
                if (said != descriptions().end())
                    std::printf("  %-40s bare: %s\n", "", said->second.c_str());
            }
        }
        for (const auto &[name, line] : extraLines())
            std::printf("  %-40s %s\n", name.c_str(), line.c_str());
        std::fflush(stdout);
    }

    // What a bare side does, by its benchmark's name, printed under its ratio.
    static std::map<std::string, std::string> &descriptions()
    {
        static std::map<std::string, std::string> lines;
        return lines;
    }

    // Lines a benchmark adds to the table (memory, say), by name.
    static std::map<std::string, std::string> &extraLines()
    {
        static std::map<std::string, std::string> lines;
        return lines;
    }

private:
    std::string m_title;
    std::map<std::string, double> m_seconds;
};

} // namespace bench
