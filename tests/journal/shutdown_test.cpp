// Ending from outside the window (signals), the settings file that is a folder, and what the
// window shows while another program holds the store.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTest>

#include <csignal>
#include <ostream>

#include "base/exceptions.h"
#include "base/programfolder.h"
#include "app/appwindows.h"
#include "journal/qd1u1.h"
#include "session/sharedstate.h"
#include "journal/shutdownrequests.h"
#include "base/datetime.h"
#include "support/appfixture.h"
#include "ui/guard.h"

namespace {

struct SignalCase
{
    const char *name;
    int signo;
};

void PrintTo(const SignalCase &c, std::ostream *os) { *os << c.name; }

// Runs the same ending once for each signal, so that all of them are held to the same result.
class EndBySignal : public AppFixture, public ::testing::WithParamInterface<SignalCase>
{
};

TEST_P(EndBySignal, postsTheTypedBookingWritesTheSettingsAndClosesThroughTheEventLoop)
{
    // The hexadecimal value shows that the settings are read and written anew: 0x10 comes back as
    // 16 in the file at the end, together with the keys that were not in it.
    writeIni("[sys]\nustsatz=0x10\n");
    start();
    ShutdownRequests requests;
    // A new booking needs an account chosen first.
    MainForm->ComboBox1->setCurrentIndex(1);
    // Needed beside setCurrentIndex(), which does not emit activated() by itself; the handler of
    // that signal makes the choice take effect.
    emit MainForm->ComboBox1->activated(1);
    // The record is filled in but not posted here, so the row found in the store later can only
    // come from the closing window.
    MainForm->KTRechnungen1.insert();
    MainForm->KTRechnungen1.fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("getippt"));

    ASSERT_EQ(std::raise(GetParam().signo), 0);
    // raise() returns after the handler has run on this thread, so a count of 0 proves that the
    // handler itself closed nothing.
    EXPECT_EQ(MainForm->closeDataRuns(), 0) << "nothing runs inside the signal handler";
    // qWaitFor() runs the event loop, where the request is carried out, and stops as soon as the
    // count is 1 or after 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return MainForm->closeDataRuns() == 1; }, 5000));
    EXPECT_FALSE(MainForm->isVisible());
    EXPECT_FALSE(MainForm->qdDb1.connected());
    const auto rows = store.query(QStringLiteral("SELECT Fima FROM Rechnungen"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("getippt"));
    EXPECT_EQ(readIni(), QByteArray("[sys]\nustsatz=16\ndbpathname=qd1.mdb\nkontolookuplen=15\n"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(, EndBySignal,
                         ::testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Hangup", SIGHUP},
                                           SignalCase{"Interrupt", SIGINT}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AppFixture, signalWhileTheBookingCannotBeStoredKeepsTheWindowOpenUntilTheNextOne)
{
    store.addBooking(QStringLiteral("alt"), 1, 37750, 37750, 500);
    // The trigger makes SQLite refuse any update of a booking. Its text, gesperrt, is what the
    // message is searched for below. The booking has to be added and its name changed only around
    // this, since inserting is still allowed.
    store.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Rechnungen BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    start();
    ShutdownRequests requests;
    ASSERT_EQ(MainForm->KTRechnungen1.recordCount(), 1);
    MainForm->KTRechnungen1.fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("neu"));

    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !messages.isEmpty(); }, 5000));
    EXPECT_TRUE(messages.at(0).contains(QStringLiteral("gesperrt"))) << messages.join('\n').toStdString();
    EXPECT_TRUE(MainForm->isVisible());
    EXPECT_EQ(MainForm->KTRechnungen1.fieldByName(QStringLiteral("Fima"))->asString(), QStringLiteral("neu"))
        << "the edit stays for another try";

    // With the edit gone there is nothing left to post, so the trigger no longer stands in the
    // way. The second signal also shows that a refused ending does not use up the requests.
    MainForm->KTRechnungen1.cancel();
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return !MainForm->isVisible(); }, 5000));
    // One run after two signals: the refused attempt was not counted.
    EXPECT_EQ(MainForm->closeDataRuns(), 1);
}

TEST_F(AppFixture, signalsEndTheProgramAtOnceAgainWhenTheRequestsAreGone)
{
    struct sigaction before = {};
    // Passing nullptr as the new action only reads the current one and changes nothing.
    sigaction(SIGTERM, nullptr, &before);
    {
        // Lives in a block of its own so that its destructor has put the earlier handler back
        // before the last reading.
        ShutdownRequests requests;
        struct sigaction during = {};
        sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after = {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(AppFixture, aFolderNamedLikeTheSettingsFileIsNoSettingsFileAtStartAndClose)
{
    ASSERT_TRUE(QDir(store.folder()).mkdir(QStringLiteral("qd1.ini")));
    start();
    EXPECT_TRUE(MainForm->qdDb1.connected());
    // With no settings file to read, the rate is the default of 20.
    EXPECT_EQ(UstSatz, 20);
    EXPECT_TRUE(MainForm->close());
    EXPECT_EQ(MainForm->closeDataRuns(), 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // Closing normally writes the settings; here nothing may be written into the folder either.
    EXPECT_TRUE(QDir(iniPath()).isEmpty());
}

// While another program holds the store: what the window shows and says.
class LockedStore : public AppFixture
{
protected:
    // The cursor the application shows at the moment the store makes the program wait; the
    // other program lets go then, so the wait ends.
    void watchTheWait(StoreLock &lock)
    {
        // setBusyWaitHook() replaces the hook, so the window's own one is kept and called first;
        // the cursor is looked at only after it has run.
        const auto windowHook = MainForm->qdDb1.busyWaitHook();
        ASSERT_TRUE(bool(windowHook));
        MainForm->qdDb1.setBusyWaitHook([this, windowHook, &lock] {
            windowHook();
            const QCursor *cursor = QApplication::overrideCursor();
            cursorDuringWait = cursor ? int(cursor->shape()) : -1;
            // Letting go inside the hook allows the waiting access to succeed. Nothing else on
            // this thread could release the lock meanwhile, so lock must still exist when the hook
            // runs.
            lock.release();
        });
    }

    // Tells the failures apart: -2 means the hook never ran, -1 that it ran but no override cursor
    // was set.
    int cursorDuringWait = -2;
};

TEST_F(LockedStore, postWaitingForAnotherProgramShowsTheWaitCursorUntilItIsDone)
{
    store.addBooking(QStringLiteral("alt"), 1, 37750, 37750, 500);
    start();
    MainForm->KTRechnungen1.fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("neu"));
    // Taken after the start and the edit, so that the post is the access that has to wait.
    StoreLock other(store.path());
    watchTheWait(other);
    MainForm->KTRechnungen1.post();
    EXPECT_EQ(cursorDuringWait, int(Qt::WaitCursor));
    // The cursor is not taken back when post() returns but by the event loop, so the loop has to
    // run before the check.
    ProcessEvents();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor comes back once the loop runs";
    EXPECT_EQ(store.query(QStringLiteral("SELECT Fima FROM Rechnungen")).at(0).at(0).toString(), QStringLiteral("neu"));
}

TEST_F(LockedStore, readWaitingForAnotherProgramShowsTheWaitCursor)
{
    start();
    StoreLock other(store.path());
    watchTheWait(other);
    MainForm->KTRechnungen1.refresh();
    EXPECT_EQ(cursorDuringWait, int(Qt::WaitCursor));
    ProcessEvents();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LockedStore, atStartUpTheMessageSaysAnotherProgramUsesTheStore)
{
    StoreLock other(store.path());
    SetTodayForTesting(QDate(2003, 5, 22));
    SetProgramFolderForTesting(store.folder());
    // Does by hand what start() does for other tests, because the short timeout has to be set
    // between creating the windows and showing them. Date and program folder must be set before
    // the windows are created.
    CreateAppWindows();
    MainForm->qdDb1.setBusyTimeout(100);
    MainForm->show();
    ProcessEvents();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Die Datenbank \"%1\" wird gerade von einem anderen Programm benutzt (")
                                           .arg(store.path())))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("Bitte später noch einmal versuchen."))) << messages[0].toStdString();
    // The lock is still held here, so the window stays open without a connection and, after the
    // loop has run, without a wait cursor.
    EXPECT_FALSE(MainForm->qdDb1.connected());
    ProcessEvents();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
