// The benchmarks' store: 100 000 bookings over ten years and 30 accounts, laid once per
// program in a temporary folder from the schema, and the sqlite3 helpers they share.
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace bench {

constexpr int Bookings = 100000;
constexpr int Accounts = 30;
constexpr qint64 FirstDay = 40179;          // 1 Jan 2010
constexpr qint64 Days = 3652;               // ten years
constexpr qint64 MonthFrom = 42491;         // 1 May 2016
constexpr qint64 MonthTo = 42521;           // 31 May 2016
constexpr qint64 YearFrom = 42370;          // 1 Jan 2016
constexpr qint64 YearTo = 42735;            // 31 Dec 2016

inline void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        qFatal("sqlite: %s", sqlite3_errmsg(db));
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
        // The schema lies beside this source's folder in the repository.
        QFile schemaFile(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../db/schema.sql"));
        if (!schemaFile.open(QIODevice::ReadOnly))
            qFatal("schema not found");
        const QByteArray schema = schemaFile.readAll();
        sqlite3 *db = nullptr;
        check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), db);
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
        for (int i = 0; i < Bookings; ++i) {
            const QByteArray fima = QStringLiteral("Lieferant Nummer %1").arg(i % 997).toUtf8();
            const qint64 paid = FirstDay + random.bounded(int(Days));
            sqlite3_bind_text(stmt, 1, fima.constData(), -1, SQLITE_TRANSIENT);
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
};

inline Store &store()
{
    static Store instance;
    return instance;
}

} // namespace bench
