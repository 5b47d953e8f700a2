/*
 * Arranges and inspects SQLite store files over raw sqlite3 connections. ExecSql and QuerySql open
 * a connection per call and close it before returning, and TestStore builds its inserts and
 * look-ups on them. StoreLock instead keeps its connection, with a transaction open on it until
 * release(). Errors are recorded as test failures rather than returned, so a caller carries on
 * with empty rows or without a connection.
 */
#include "support/teststore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QFile>

namespace {

// The caller owns the handle; nullptr means the failure is already recorded. A failed open can
// still leave a handle, which holds the error text, so the message is read before closing.
sqlite3 *openOrFail(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path.toStdString() << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

} // namespace

void ExecSql(const QString &path, const QString &sql)
{
    sqlite3 *db = openOrFail(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db)
        return;
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        ADD_FAILURE() << "SQL failed: " << (err ? err : "?") << "\n" << sql.toStdString();
        sqlite3_free(err);
    }
    sqlite3_close(db);
}

std::vector<std::vector<QVariant>> QuerySql(const QString &path, const QString &sql)
{
    std::vector<std::vector<QVariant>> rows;
    sqlite3 *db = openOrFail(path, SQLITE_OPEN_READONLY);
    if (!db)
        return rows;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "SQL failed: " << sqlite3_errmsg(db) << "\n" << sql.toStdString();
        sqlite3_close(db);
        return rows;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<QVariant> row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: row.emplace_back(qint64(sqlite3_column_int64(stmt, c))); break;
            case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(stmt, c)); break;
            case SQLITE_TEXT:
                row.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))));
                break;
            // NULL and blobs both end as an invalid QVariant.
            default: row.emplace_back(); break;
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

void CreateFreshStore(const QString &path)
{
    QFile schema(QStringLiteral(QD_SCHEMA_FILE));
    // ASSERT_TRUE leaves by a plain return, which a constructor does not allow; hence this
    // function apart from TestStore's.
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly)) << "schema not found";
    ExecSql(path, QString::fromUtf8(schema.readAll()));
}

TestStore::TestStore()
{
    CreateFreshStore(path());
}

QString TestStore::folder() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString TestStore::path() const
{
    return folder() + QStringLiteral("qd1.mdb");
}

qint64 TestStore::addBooking(const QString &fima, int account, double invoiceDate, double paymentDate,
                             qint64 amount, bool netto)
{
    auto quoted = QString(fima).replace(QLatin1Char('\''), QStringLiteral("''"));
    // 37742 becomes 37742.0, a real literal in the SQL; 0 becomes NULL.
    auto date = [](double d) { return d == 0 ? QStringLiteral("NULL") : QString::number(d, 'f', 1); };
    exec(QStringLiteral("INSERT INTO Rechnungen (Fima, ArtRechnung, Rechnungsdatum, Zahlungseingang, "
                        "\"Rechnungsbetrag Netto\", bar, netto) VALUES ('%1', %2, %3, %4, %5, 0, %6)")
             .arg(quoted).arg(account).arg(date(invoiceDate), date(paymentDate))
             .arg(amount).arg(netto ? 1 : 0));
    // The inserting connection is closed by now, so last_insert_rowid() would not know the row.
    // This relies on a new row having the highest ID.
    return query(QStringLiteral("SELECT max(ID) FROM Rechnungen")).at(0).at(0).toLongLong();
}

qint64 TestStore::addAccount(const QString &name)
{
    exec(QStringLiteral("INSERT INTO Art (Art) VALUES ('%1')").arg(QString(name).replace(QLatin1Char('\''), QStringLiteral("''"))));
    return query(QStringLiteral("SELECT max(ID) FROM Art")).at(0).at(0).toLongLong();
}

StoreLock::StoreLock(const QString &path)
{
    m_db = openOrFail(path, SQLITE_OPEN_READWRITE);
    if (!m_db)
        return;
    char *err = nullptr;
    // EXCLUSIVE takes the lock at once, not at the first write. On failure m_locked stays false,
    // so release() has nothing to commit.
    if (sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, &err) != SQLITE_OK) {
        ADD_FAILURE() << "cannot lock " << path.toStdString() << ": " << (err ? err : "?");
        sqlite3_free(err);
        return;
    }
    m_locked = true;
}

StoreLock::~StoreLock()
{
    // Committing first keeps what exec() changed under the lock; closing with the transaction open
    // would roll it back.
    release();
    sqlite3_close(m_db);
}

// Calling it twice does no harm. The connection stays open, and exec() afterwards commits
// statement by statement.
void StoreLock::release()
{
    if (m_locked)
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    m_locked = false;
}

void StoreLock::exec(const QString &sql)
{
    char *err = nullptr;
    if (m_db && sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        ADD_FAILURE() << "SQL failed: " << (err ? err : "?") << "\n" << sql.toStdString();
        sqlite3_free(err);
    }
}
