// What the user is told when the store fails: German words with SQLite's own in brackets, for a
// read-only file or folder, a full disk and a damaged page; after a damaged page nothing more
// is written until the store is opened again.
#include "tablefixture.h"

#include "base/exceptions.h"
#include "data/storeerrors.h"
#include "support/filefaults.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <ostream>
#include <sqlite3.h>
#include <unistd.h>

namespace {

struct ErrorTextCase
{
    const char *name;
    int code;
    const char *storeText;
    const char *expected;
};

void PrintTo(const ErrorTextCase &c, std::ostream *os) { *os << c.name; }

const ErrorTextCase ErrorTextCases[] = {
    {"ReadOnly", SQLITE_READONLY, "attempt to write a readonly database",
     "die Datenbank oder ihr Ordner ist schreibgeschützt (attempt to write a readonly database)"},
    {"ReadOnlyFolder", SQLITE_READONLY_DIRECTORY, "attempt to write a readonly database",
     "die Datenbank oder ihr Ordner ist schreibgeschützt (attempt to write a readonly database)"},
    {"NoPermission", SQLITE_CANTOPEN, "unable to open database file",
     "für die Datenbank oder ihren Ordner fehlt die Berechtigung (unable to open database file)"},
    {"FullDisk", SQLITE_FULL, "database or disk is full", "der Datenträger ist voll (database or disk is full)"},
    {"DiskError", SQLITE_IOERR_WRITE, "disk I/O error",
     "der Datenträger kann nicht gelesen oder beschrieben werden (disk I/O error)"},
    {"DamagedPage", SQLITE_CORRUPT, "database disk image is malformed",
     "die Datenbank ist beschädigt (database disk image is malformed). Bis sie wieder geöffnet wird, schreibt das "
     "Programm nichts mehr in sie"},
    {"Locked", SQLITE_BUSY, "database is locked",
     "die Datenbank wird gerade von einem anderen Programm benutzt (database is locked). Bitte später noch einmal "
     "versuchen"},
    {"AnythingElse", SQLITE_CONSTRAINT, "NOT NULL constraint failed: Art.Art", "NOT NULL constraint failed: Art.Art"},
};

class StoreErrorTextTest : public ::testing::TestWithParam<ErrorTextCase>
{
};

} // namespace

TEST_P(StoreErrorTextTest, saysWhatFailedInGermanWithTheStoresWordsInBrackets)
{
    EXPECT_EQ(StoreErrorText(GetParam().code, QString::fromUtf8(GetParam().storeText)).toStdString(),
              std::string(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(, StoreErrorTextTest, ::testing::ValuesIn(ErrorTextCases),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

// A post into a store that cannot take it, for a reason the file system or the store gives.
struct RefusedWriteCase
{
    const char *name;
    // Makes the store refuse writes, or says why it cannot here.
    std::function<QString(TestStore &, Database &)> refuse;
    const char *told; // what the message says after "Fehler beim Schreiben in Tabelle "Art": "
};

void PrintTo(const RefusedWriteCase &c, std::ostream *os) { *os << c.name; }

std::unique_ptr<Unchangeable> g_unchangeable;

const RefusedWriteCase RefusedWriteCases[] = {
    {"ReadOnlyFile",
     [](TestStore &store, Database &db) {
         // Read-only when the program opens it, as a file copied from a CD or set so by hand.
         db.close();
         g_unchangeable = std::make_unique<Unchangeable>(store.path());
         db.open();
         return g_unchangeable->active() ? QString() : QStringLiteral("no file here can be made unchangeable");
     },
     "die Datenbank oder ihr Ordner ist schreibgeschützt (attempt to write a readonly database)"},
    // The folder takes no journal file: ordinary users are told it is read-only, the superuser,
    // whom only the file system's flag stops, that the permission is missing.
    {"FolderTakingNoNewFiles",
     [](TestStore &store, Database &) {
         g_unchangeable = std::make_unique<Unchangeable>(QFileInfo(store.path()).absolutePath());
         return g_unchangeable->active() ? QString() : QStringLiteral("no folder here can be made unchangeable");
     },
     ::geteuid() == 0 ? "für die Datenbank oder ihren Ordner fehlt die Berechtigung (unable to open database file)"
                      : "die Datenbank oder ihr Ordner ist schreibgeschützt (attempt to write a readonly database)"},
    {"FullDisk",
     [](TestStore &, Database &db) {
         // The store may grow no more: SQLite's own full disk, met once the rows fill its pages.
         sqlite3_exec(db.handle(), "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
         return QString();
     },
     "der Datenträger ist voll (database or disk is full)"},
};

class RefusedWrite : public TableTest, public ::testing::WithParamInterface<RefusedWriteCase>
{
protected:
    void TearDown() override { g_unchangeable.reset(); }
};

} // namespace

TEST_P(RefusedWrite, isToldInGermanWithSQLitesWordsAndStoresNothing)
{
    const QString skip = GetParam().refuse(store, db);
    if (!skip.isEmpty())
        GTEST_SKIP() << skip.toStdString();
    accounts.open();
    // New accounts until the store refuses one (a full disk only once a page is full).
    QString error;
    int posted = 0;
    while (error.isEmpty() && posted < 1000) {
        accounts.append();
        accounts.fieldByName(QStringLiteral("Art"))->setAsString(QStringLiteral("Konto %1 ").arg(posted).leftJustified(50, 'x'));
        try {
            accounts.post();
            ++posted;
        } catch (const EDatabaseError &e) {
            error = e.message();
        }
    }
    EXPECT_EQ(error.toStdString(), "Fehler beim Schreiben in Tabelle \"Art\": " + std::string(GetParam().told));
    EXPECT_EQ(accounts.state(), DataSetState::Insert) << "the new row stays for another try";
    accounts.cancel();
    db.close();
    g_unchangeable.reset();
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Art")).at(0).at(0).toInt(), 1 + posted)
        << "the refused row is not there";
}

INSTANTIATE_TEST_SUITE_P(, RefusedWrite, ::testing::ValuesIn(RefusedWriteCases),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

// Overwrites a page of the file as a disk fault would, and counts a change in the header so that
// an open connection reads it again.
void DamagePage(const QString &path, int page)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray header = file.read(100);
    const int pageSize = (uchar(header[16]) << 8 | uchar(header[17])) == 1 ? 65536 : (uchar(header[16]) << 8 | uchar(header[17]));
    ASSERT_TRUE(file.seek(qint64(page - 1) * pageSize));
    ASSERT_EQ(file.write(QByteArray(pageSize, '\xEE')), pageSize);
    quint32 counter = quint32(uchar(header[24])) << 24 | quint32(uchar(header[25])) << 16 | quint32(uchar(header[26])) << 8
        | uchar(header[27]);
    ++counter;
    const char bytes[4] = {char(counter >> 24), char(counter >> 16), char(counter >> 8), char(counter)};
    ASSERT_TRUE(file.seek(24));
    ASSERT_EQ(file.write(bytes, 4), 4);
}

} // namespace

TEST_F(TableTest, afterADamagedPageNothingIsWrittenUntilTheStoreIsOpenedAgain)
{
    store.addBooking(QStringLiteral("Miete"), 1, 37742, 37742, 10000);
    auto journal = makeJournal();
    journal->open();
    accounts.open();
    const int page = store.query(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Rechnungen'")).at(0).at(0).toInt();
    DamagePage(store.path(), page);

    journal->fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("Pacht"));
    try {
        journal->post();
        FAIL() << "the post went through";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message().toStdString(), "Fehler beim Schreiben in Tabelle \"Rechnungen\": die Datenbank ist beschädigt "
                                             "(database disk image is malformed). Bis sie wieder geöffnet wird, schreibt "
                                             "das Programm nichts mehr in sie");
    }
    EXPECT_TRUE(db.damaged());

    // Another table on undamaged pages: still nothing is written, and the user is told why.
    accounts.append();
    accounts.fieldByName(QStringLiteral("Art"))->setAsString(QStringLiteral("Büro"));
    try {
        accounts.post();
        FAIL() << "a write went into the damaged store";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message().toStdString(), "Fehler beim Schreiben in Tabelle \"Art\": die Datenbank ist beschädigt. Bis "
                                             "sie wieder geöffnet wird, schreibt das Programm nichts mehr in sie");
    }
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Art")).at(0).at(0).toInt(), 1);
    accounts.cancel();
    EXPECT_THROW(accounts.deleteRecord(), EDatabaseError);
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Art")).at(0).at(0).toInt(), 1);

    // Opened again (after a repair, or to look at it): written as before.
    db.close();
    db.open();
    EXPECT_FALSE(db.damaged());
    accounts.open();
    accounts.append();
    accounts.fieldByName(QStringLiteral("Art"))->setAsString(QStringLiteral("Büro"));
    ASSERT_NO_THROW(accounts.post());
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Art")).at(0).at(0).toInt(), 2);
}
