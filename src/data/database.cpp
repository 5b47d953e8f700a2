// The connection to the store: finding the file, checking it is ours, closing its tables.
#include "data/database.h"

#include "base/exceptions.h"
#include "base/programfolder.h"
#include "data/sqlstatement.h"
#include "data/storeerrors.h"
#include "data/table.h"

#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>

namespace {

// The program's tables; a file holding none of them is not one of our stores.
const char *const ProgramTables[] = {"Rechnungen", "Art", "Stammdaten", "Mon"};

// The file name of a path that may use Windows separators (as a settings file may hold).
QString fileNameOf(const QString &path)
{
    qsizetype cut = -1;
    for (QChar separator : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        cut = std::max(cut, path.lastIndexOf(separator));
    return path.mid(cut + 1);
}

} // namespace

QString Database::openFailureText(const QString &path, int code, const QString &message)
{
    switch (code & 0xff) {
    case SQLITE_OK: // read, but none of our tables in it
    case SQLITE_NOTADB:
        return QStringLiteral("Die Datei \"%1\" ist keine Quorvadin-Datenbank").arg(path);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Die Datenbank \"%1\" wird gerade von einem anderen Programm benutzt (%2). "
                              "Bitte später noch einmal versuchen")
            .arg(path, message);
    case SQLITE_CORRUPT:
        return QStringLiteral("Die Datenbank \"%1\" ist beschädigt (%2)").arg(path, message);
    default:
        return QStringLiteral("Die Datenbank \"%1\" kann nicht geöffnet werden: %2").arg(path, StoreErrorText(code, message));
    }
}

int Database::busyHandler(void *self, int attempt)
{
    auto *database = static_cast<Database *>(self);
    if (attempt == 0) {
        database->m_busySince.start();
        if (database->m_busyWaitHook) {
            // Nothing may be thrown through the store's C code.
            try {
                database->m_busyWaitHook();
            } catch (...) {
            }
        }
    }
    if (database->m_busySince.elapsed() >= database->m_busyTimeout)
        return 0;
    // Short steps at first, so a brief lock costs little; then fewer wake-ups.
    sqlite3_sleep(attempt < 10 ? 2 : 20);
    return 1;
}

Database::Database() = default;

Database::~Database()
{
    close();
    for (Table *table : m_tables)
        table->m_database = nullptr;
}

void Database::setDatabaseName(const QString &path)
{
    if (connected())
        throw EDatabaseError(QStringLiteral("Der Datenbankpfad kann bei bestehender Verbindung nicht geändert werden"));
    m_databaseName = path;
}

QString Database::programFolder() const
{
    return m_programFolder.isEmpty() ? ProgramFolder() : m_programFolder;
}

void Database::open()
{
    if (m_db)
        return;

    QString path = m_databaseName;
    if (!QFileInfo(path).isFile()) {
        path = programFolder() + fileNameOf(m_databaseName);
        if (!QFileInfo(path).isFile())
            throw EDatabaseError(QStringLiteral("Cannot find Database:\n") + path);
    }

    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw EDatabaseError(openFailureText(path, rc, message));
    }
    // A second program on the same file waits for the other's write instead of failing at once,
    // and the window can show that it waits.
    sqlite3_busy_handler(db, &Database::busyHandler, this);

    // The header of a file is only read by the first statement: a file of random bytes fails here,
    // and so does a store another program holds locked. Which of the two it is decides what the
    // user is told: a good store must never be called foreign or broken.
    // All in one read transaction, so that the file's size below is looked at under the read
    // lock, never while another program is in the middle of writing it.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    int found = 0;
    SqlStatement tables(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    int step = tables.prepareResult();
    if (step == SQLITE_OK) {
        while ((step = tables.step()) == SQLITE_ROW) {
            const QString name = tables.columnText(0);
            for (const char *ours : ProgramTables)
                if (name.compare(QLatin1String(ours), Qt::CaseInsensitive) == 0)
                    ++found;
        }
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    tables.finalize();
    if (step != SQLITE_DONE || found == 0) {
        sqlite3_close(db);
        throw EDatabaseError(openFailureText(path, step == SQLITE_DONE ? SQLITE_OK : step, message));
    }
    // A store's file is a whole number of its pages. One cut short by less than a page (a copy
    // that stopped, a disk that filled while it was copied) still reads, with wrong amounts on
    // its last page and no word from SQLite's checks.
    qint64 pageSize = 0;
    SqlStatement pages(db, QStringLiteral("PRAGMA page_size"));
    if (pages.isValid() && pages.step() == SQLITE_ROW)
        pageSize = sqlite3_column_int64(pages.handle(), 0);
    pages.finalize();
    const qint64 fileSize = QFileInfo(path).size();
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (pageSize > 0 && fileSize % pageSize != 0) {
        sqlite3_close(db);
        throw EDatabaseError(QStringLiteral("Die Datenbank \"%1\" ist beschädigt (die Datei endet mitten in einer Seite)").arg(path));
    }

    m_db = db;
    m_openedPath = path;
    ++m_connectionNumber;
    m_damaged = false;
}

void Database::close()
{
    if (!m_db)
        return;
    const std::vector<Table *> tables = m_tables;
    for (Table *table : tables) {
        if (std::find(m_tables.begin(), m_tables.end(), table) != m_tables.end())
            table->close();
    }
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_openedPath.clear();
}

bool Database::hasTable(const QString &name) const
{
    if (!m_db)
        return false;
    SqlStatement statement(m_db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    if (!statement.isValid())
        return false;
    statement.bindText(1, name);
    return statement.step() == SQLITE_ROW;
}

void Database::registerTable(Table *table)
{
    if (std::find(m_tables.begin(), m_tables.end(), table) == m_tables.end())
        m_tables.push_back(table);
}

void Database::unregisterTable(Table *table)
{
    m_tables.erase(std::remove(m_tables.begin(), m_tables.end(), table), m_tables.end());
}

ReadTransaction::ReadTransaction(Database *database)
{
    sqlite3 *db = database ? database->handle() : nullptr;
    if (db && sqlite3_get_autocommit(db) && sqlite3_exec(db, "BEGIN DEFERRED", nullptr, nullptr, nullptr) == SQLITE_OK)
        m_db = db;
}

ReadTransaction::~ReadTransaction()
{
    // Nothing was written: ending it only lets go of the lock. A statement still stepping would
    // keep COMMIT from ending it, so the rollback is the fallback.
    if (m_db && !sqlite3_get_autocommit(m_db) && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}
