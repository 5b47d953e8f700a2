// The database component: one SQLite connection to the program's store.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <vector>

struct sqlite3;
class Table;

class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Accepted only while disconnected (EDatabaseError otherwise).
    void setDatabaseName(const QString &path);
    QString databaseName() const { return m_databaseName; }

    // Folder (with trailing "/") where SmartOpen looks for a missing file. Defaults to the
    // executable's folder.
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }
    QString programFolder() const;

    // How long a statement waits for another program's lock before it fails (milliseconds).
    void setBusyTimeout(int milliseconds) { m_busyTimeout = milliseconds; }
    int busyTimeout() const { return m_busyTimeout; }
    // Called once when a statement starts to wait for another program's lock, so the window can
    // show the wait. The wait itself blocks; the hook must not re-enter the database.
    void setBusyWaitHook(std::function<void()> hook) { m_busyWaitHook = std::move(hook); }
    const std::function<void()> &busyWaitHook() const { return m_busyWaitHook; }

    // Connects. A missing file is looked for under the same name in the program folder; when that
    // is missing too: "Cannot find Database:\n<path tried last>". What else fails is told apart:
    // a file that is not a store of this program, a store another program holds locked, a
    // damaged store (also one whose file ends inside a page, cut short), a file without the
    // permission. Never creates a file.
    void open();
    // Closes every table open on the connection (an unposted change is discarded), then the file.
    void close();
    void setConnected(bool on) { on ? open() : close(); }
    bool connected() const { return m_db != nullptr; }
    // Counts the connections made: what was read under another number (before a reconnect, or
    // from another store) is not what the store connected now holds.
    quint64 connectionNumber() const { return m_connectionNumber; }

    // A page of the store was found damaged since it was opened: the tables write nothing more
    // into it until it is opened again.
    bool damaged() const { return m_damaged; }
    void markDamaged() { m_damaged = true; }

    // The file actually opened (after SmartOpen).
    QString openedPath() const { return m_openedPath; }

    sqlite3 *handle() const { return m_db; }
    bool hasTable(const QString &name) const;

    // Tables register themselves so that close() can close them.
    void registerTable(Table *table);
    void unregisterTable(Table *table);

private:
    // The message for a failed first read of a file; code is the store's result code (SQLITE_OK
    // when the file read but holds none of the program's tables).
    static QString openFailureText(const QString &path, int code, const QString &message);
    static int busyHandler(void *self, int attempt);

    QString m_databaseName;
    QString m_programFolder;
    QString m_openedPath;
    sqlite3 *m_db = nullptr;
    bool m_damaged = false;
    std::vector<Table *> m_tables;
    quint64 m_connectionNumber = 0;
    int m_busyTimeout = 5000;
    std::function<void()> m_busyWaitHook;
    QElapsedTimer m_busySince;
};

// One read transaction for as long as it lives: the reads made meanwhile see the store as of one
// moment, with one lock taken instead of one per statement. Inside a transaction already open on
// the connection, or without a connection, it does nothing.
class ReadTransaction
{
public:
    explicit ReadTransaction(Database *database);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    sqlite3 *m_db = nullptr;
};
