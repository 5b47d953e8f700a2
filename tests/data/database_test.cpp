// Connecting to the store: SmartOpen, files that are not stores, stores that lack tables.
#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "base/programfolder.h"
#include "data/database.h"
#include "data/table.h"
#include "support/teststore.h"

#include <QElapsedTimer>
#include <QFile>
#include <functional>
#include <memory>
#include <ostream>
#include <QTemporaryDir>

namespace {

// Gives the message of a failed open, or an empty text when it went through. Exceptions of other
// types pass on to the test.
QString openError(Database &db)
{
    try {
        db.open();
    } catch (const EDatabaseError &e) {
        return e.message();
    }
    return QString();
}

// ASSERT_TRUE leaves just this helper, so the calling test would go on after a failure. The file
// is closed when the helper returns, which gets the bytes to disk before the database opens it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(Database, connectsToTheFileTheNameGives)
{
    TestStore store;
    Database db;
    db.setDatabaseName(store.path());
    db.open();
    EXPECT_TRUE(db.connected());
    EXPECT_EQ(db.openedPath(), store.path());
    // Asked for in lower case although the table is called Rechnungen: the lookup ignores case.
    EXPECT_TRUE(db.hasTable(QStringLiteral("rechnungen")));
    db.close();
    EXPECT_FALSE(db.connected());
}

TEST(Database, missingFileIsFoundInTheProgramFolder)
{
    TestStore store;
    Database db;
    db.setProgramFolder(store.folder());
    // The folder does not exist, so the open falls back to the program folder and looks there for
    // the file name alone.
    db.setDatabaseName(QStringLiteral("/no/such/folder/qd1.mdb"));
    db.open();
    EXPECT_EQ(db.openedPath(), store.path());
}

TEST(Database, withoutAFolderOfItsOwnItLooksInTheProgramsFolder)
{
    TestStore store;
    SetProgramFolderForTesting(store.folder());
    Database db;
    db.setDatabaseName(QStringLiteral("/no/such/folder/qd1.mdb"));
    const QString error = openError(db);
    // The folder holds for the whole process and is put back before the checks. openError catches
    // the database error, so a failed open does not skip this line.
    SetProgramFolderForTesting(QString());
    EXPECT_EQ(error, QString());
    EXPECT_EQ(db.openedPath(), store.path());
}

TEST(Database, windowsPathIsLookedForByItsFileName)
{
    TestStore store;
    Database db;
    db.setProgramFolder(store.folder());
    // Outside Windows a backslash is an ordinary character in a file name, so the name has to be
    // cut off after the last backslash to find qd1.mdb in the folder.
    db.setDatabaseName(QStringLiteral("C:\\Daten\\qd1.mdb"));
    db.open();
    EXPECT_EQ(db.openedPath(), store.path());
}

TEST(Database, fileMissingEverywhereNamesThePathTriedLast)
{
    QTemporaryDir dir;
    Database db;
    // The folder is given with its slash, and the message expected below has one slash before the
    // name, not two.
    db.setProgramFolder(dir.path() + QStringLiteral("/"));
    db.setDatabaseName(QStringLiteral("/no/such/folder/buch.mdb"));
    EXPECT_EQ(openError(db), QStringLiteral("Cannot find Database:\n") + dir.path() + QStringLiteral("/buch.mdb"));
    EXPECT_FALSE(db.connected());
    // SQLite by default creates a database file that is missing, which would turn a mistyped path
    // into an empty store.
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/buch.mdb"))) << "no file may be created";
}

TEST(Database, pathIsRefusedWhileConnected)
{
    TestStore store;
    Database db;
    db.setDatabaseName(store.path());
    db.open();
    EXPECT_THROW(db.setDatabaseName(QStringLiteral("other.mdb")), EDatabaseError);
    // The refused call must leave the old name in place, so that it still matches the open
    // connection.
    EXPECT_EQ(db.databaseName(), store.path());
    db.close();
    db.setDatabaseName(QStringLiteral("other.mdb"));
    EXPECT_EQ(db.databaseName(), QStringLiteral("other.mdb"));
}

struct ForeignFile
{
    const char *name;
    QByteArray bytes;
};
void PrintTo(const ForeignFile &c, std::ostream *os) { *os << c.name; }

class DatabaseForeignFile : public ::testing::TestWithParam<ForeignFile>
{
};

// SQLite takes a file of zero bytes for a valid, empty database. The empty case is therefore not
// refused by SQLite itself, and the open has to look at the contents as well.
TEST_P(DatabaseForeignFile, isRefusedAsNoStoreOfThisProgram)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/qd1.mdb");
    writeFile(path, GetParam().bytes);
    Database db;
    db.setDatabaseName(path);
    const QString message = openError(db);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Die Datei \"%1\" ist keine Quorvadin-Datenbank").arg(path)))
        << message.toStdString();
    EXPECT_FALSE(db.connected());
}

INSTANTIATE_TEST_SUITE_P(, DatabaseForeignFile,
                         ::testing::Values(ForeignFile{"RandomBytes", QByteArray(4096, '\x5a')},
                                           ForeignFile{"TextFile", QByteArray("[sys]\ndbpathname=qd1.mdb\n")},
                                           ForeignFile{"EmptyFile", QByteArray()}),
                         [](const auto &info) { return std::string(info.param.name); });

// Here SQLite has nothing to complain about; the file is refused because the tables of this
// program are not in it.
TEST(Database, sqliteFileWithOtherTablesIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/qd1.mdb");
    ExecSql(path, QStringLiteral("CREATE TABLE Kunden (id INTEGER)"));
    Database db;
    db.setDatabaseName(path);
    EXPECT_TRUE(openError(db).contains(QStringLiteral("keine Quorvadin-Datenbank")));
}

// Mon may be absent: the database still connects and the journal reads its one booking.
TEST(Database, storeWithoutMonWorks)
{
    TestStore store;
    store.exec(QStringLiteral("DROP TABLE Mon"));
    store.addBooking(QStringLiteral("Miete"), 1, 37742, 37742, 100000);
    Database db;
    db.setDatabaseName(store.path());
    db.open();
    Table journal(&db, QStringLiteral("Rechnungen"));
    journal.open();
    EXPECT_EQ(journal.recordCount(), 1);
}

// Connecting succeeds without Rechnungen, and the error comes when that table is opened. It must
// name the table, leave it inactive and keep the connection usable for others such as Art.
TEST(Database, storeWithoutRechnungenFailsWhenTheTableOpens)
{
    TestStore store;
    store.exec(QStringLiteral("DROP TABLE Rechnungen"));
    Database db;
    db.setDatabaseName(store.path());
    db.open();
    Table journal(&db, QStringLiteral("Rechnungen"));
    try {
        journal.open();
        // Reached if open does not throw; without it the test would pass with no message checked.
        FAIL() << "open must fail";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"Rechnungen\""))) << e.message().toStdString();
    }
    EXPECT_FALSE(journal.active());
    Table accounts(&db, QStringLiteral("Art"));
    accounts.open();
    EXPECT_EQ(accounts.recordCount(), 1);
}

// A Table may be created before its database is connected, or with none at all. Both cases must
// end in EDatabaseError at open.
TEST(Database, tableOpensOnlyWhileConnected)
{
    TestStore store;
    Database db;
    db.setDatabaseName(store.path());
    Table accounts(&db, QStringLiteral("Art"));
    EXPECT_THROW(accounts.open(), EDatabaseError);
    Table orphan(nullptr, QStringLiteral("Art"));
    EXPECT_THROW(orphan.open(), EDatabaseError);
}

TEST(Database, closeClosesItsTablesAndDiscardsTheirEdits)
{
    TestStore store;
    Database db;
    db.setDatabaseName(store.path());
    db.open();
    Table accounts(&db, QStringLiteral("Art"));
    accounts.open();
    // Setting a field switches the table from browsing to Edit by itself, as the assertion below
    // confirms. The change is never posted.
    accounts.fieldByName(QStringLiteral("Art"))->setAsString(QStringLiteral("Umbenannt"));
    ASSERT_EQ(accounts.state(), DataSetState::Edit);
    db.close();
    EXPECT_FALSE(accounts.active());
    // Read through the test store, not through the closed database, so this shows what is really
    // in the file.
    EXPECT_EQ(store.query(QStringLiteral("SELECT Art FROM Art WHERE ID = 1")).at(0).at(0).toString(),
              QStringLiteral("Einnahmen"));
    db.open();
    accounts.open();
    EXPECT_EQ(accounts.fieldByName(QStringLiteral("art"))->asString(), QStringLiteral("Einnahmen"));
}

TEST(Database, tablesOutlivingTheirDatabaseStaySafe)
{
    TestStore store;
    auto db = std::make_unique<Database>();
    db->setDatabaseName(store.path());
    db->open();
    Table accounts(db.get(), QStringLiteral("Art"));
    accounts.open();
    // Turns the usual order round: accounts was declared after db and would normally go first. The
    // database must close its tables and clear their pointer to it, or accounts would later reach
    // into freed memory.
    db.reset();
    EXPECT_FALSE(accounts.active());
    EXPECT_EQ(accounts.database(), nullptr);
    EXPECT_THROW(accounts.open(), EDatabaseError);
}

TEST(Database, storeLockedByAnotherProgramSaysSoAndIsNotCalledForeign)
{
    TestStore store;
    StoreLock other(store.path());
    Database db;
    // The lock is held throughout the first open, so a short wait of 50 ms keeps the test quick.
    db.setBusyTimeout(50);
    db.setDatabaseName(store.path());
    const QString message = openError(db);
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("Die Datenbank \"%1\" wird gerade von einem anderen Programm benutzt (")
            .arg(store.path())))
        << message.toStdString();
    // The text between the brackets is left unchecked; the start and the end of the message are
    // fixed.
    EXPECT_TRUE(message.endsWith(QStringLiteral("). Bitte später noch einmal versuchen"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("keine Quorvadin-Datenbank"))) << message.toStdString();
    EXPECT_FALSE(db.connected());
    other.release();
    // The same object is used again: a failed open must leave nothing behind that stops the next
    // one.
    db.open();
    EXPECT_TRUE(db.connected()) << "the same store opens once the other program lets go";
}

// A store cut short, as by a copy that stopped: by half (SQLite finds pages missing), or by less
// than one page, which still reads, with a changed last page and no word from SQLite.
struct CutCase
{
    const char *name;
    // Takes the full size of the file in bytes and gives the size to cut it to.
    std::function<qint64(qint64)> cutTo;
};

void PrintTo(const CutCase &c, std::ostream *os) { *os << c.name; }

class TruncatedStore : public ::testing::TestWithParam<CutCase>
{
};

TEST_P(TruncatedStore, isReportedAsDamaged)
{
    TestStore store;
    // The bookings make the file larger than three pages of 4096 bytes, so that half of it still
    // holds at least one whole page.
    for (int i = 0; i < 200; ++i)
        store.addBooking(QStringLiteral("Buchung %1").arg(i), 1, 37742, 37742, 10000 * i);
    QFile file(store.path());
    ASSERT_GT(file.size(), 3 * 4096);
    ASSERT_TRUE(file.resize(GetParam().cutTo(file.size())));
    Database db;
    db.setDatabaseName(store.path());
    const QString message = openError(db);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Die Datenbank \"%1\" ist beschädigt (").arg(store.path())))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("keine Quorvadin-Datenbank"))) << message.toStdString();
    EXPECT_FALSE(db.connected());
}

// The first cut ends on a page boundary: 20480 bytes become 10240 and then 8192, two whole pages.
// The other two leave a broken last page, which has to be noticed from the file's length.
const CutCase CutCases[] = {
    {"ToHalf", [](qint64 size) { return size / 2 / 4096 * 4096; }},
    {"ByLessThanOnePage", [](qint64 size) { return size - 1000; }},
    {"ByOneByte", [](qint64 size) { return size - 1; }},
};

INSTANTIATE_TEST_SUITE_P(, TruncatedStore, ::testing::ValuesIn(CutCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Database, waitForAnotherProgramsLockIsAnnouncedOnceAndEndsWhenItLetsGo)
{
    TestStore store;
    Database db;
    db.setDatabaseName(store.path());
    auto other = std::make_unique<StoreLock>(store.path());
    int announced = 0;
    // The other program lets go while this one waits: the open goes through.
    db.setBusyWaitHook([&] {
        ++announced;
        // The hook runs inside open, on the same thread, so the lock can be released during the
        // wait without a second thread. One call is expected, as the next try finds the store
        // free.
        other->release();
    });
    db.open();
    EXPECT_TRUE(db.connected());
    EXPECT_EQ(announced, 1);
}

TEST(Database, waitEndsAfterTheBusyTimeout)
{
    TestStore store;
    // Held until the test ends, so the open can finish only by running out of time.
    StoreLock other(store.path());
    Database db;
    db.setBusyTimeout(200);
    db.setDatabaseName(store.path());
    int announced = 0;
    db.setBusyWaitHook([&] { ++announced; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(openError(db).isEmpty());
    // Just the lower bound is checked, since a busy machine may take longer. The hook must still
    // be called once, however often the lock is tried during the 200 ms.
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_EQ(announced, 1);
}
