// Fixture helpers: a fresh store laid from db/schema.sql in a temporary folder.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <vector>

struct sqlite3;

// Lays a fresh store at path from the schema (fails the test on error).
void CreateFreshStore(const QString &path);
// Runs SQL statements directly on a store file (for arranging and inspecting).
void ExecSql(const QString &path, const QString &sql);
// The rows of a query, each a list of column values (NULL as an invalid QVariant).
std::vector<std::vector<QVariant>> QuerySql(const QString &path, const QString &sql);

// Another program's hold on a store: a second connection that takes the store's exclusive lock
// (no other connection can read or write) until release() or destruction.
class StoreLock
{
public:
    explicit StoreLock(const QString &path);
    ~StoreLock();
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;
    void release();
    // Runs SQL on the locking connection (inside its transaction while locked).
    void exec(const QString &sql);

private:
    sqlite3 *m_db = nullptr;
    bool m_locked = false;
};

// A temporary folder with a fresh store "qd1.mdb" in it.
class TestStore
{
public:
    TestStore();
    QString folder() const;         // with trailing "/"
    QString path() const;           // folder() + "qd1.mdb"
    // Adds a booking; amount in ten-thousandths; dates as day counts (0 for empty).
    qint64 addBooking(const QString &fima, int account, double invoiceDate, double paymentDate,
                      qint64 amount, bool netto = false);
    qint64 addAccount(const QString &name);
    void exec(const QString &sql) const { ExecSql(path(), sql); }
    std::vector<std::vector<QVariant>> query(const QString &sql) const { return QuerySql(path(), sql); }

private:
    QTemporaryDir m_dir;
};
