// The run command (scripts/run.sh) in a temporary home folder, pointed at the program already
// built: where it lays the store and the settings file, what it keeps, and the one move of a
// store an earlier run laid beside the built program. The real program starts on the offscreen
// platform; its writing of the settings at start-up shows it runs, then a signal ends it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <ostream>

#include "support/teststore.h"

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// non-empty bytes also fails when the file is missing.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Returns void because the fatal ASSERT macros need that. A failed ASSERT leaves this helper
// alone: the failure is recorded, but the calling test runs on. The file closes on return, so the
// bytes are written out before a program is started on them.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A store with one booking of its own, so that a fresh store laid in its place shows.
void LayStoreWithBooking(const QString &path, const QString &fima)
{
    // The fresh store comes first, since the insert needs its table Rechnungen.
    CreateFreshStore(path);
    // The booking's text goes between single quotes unescaped, so fima must hold no apostrophe.
    ExecSql(path, QStringLiteral("INSERT INTO Rechnungen (Fima, ArtRechnung, Rechnungsdatum, Zahlungseingang,"
                                 " [Rechnungsbetrag Netto], bar, netto) VALUES ('%1', 1, 46000, 46000, 10000000, 0, 0)")
                      .arg(fima));
}

// Whether the process holds the file open, as the program holds its store while it runs.
bool HoldsOpen(qint64 pid, const QString &path)
{
    // On Linux this folder holds one symbolic link per open descriptor, pointing at the opened
    // file. For a process that has ended the listing is empty and the answer is false.
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString &fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fds + QLatin1Char('/') + fd) == path)
            return true;
    return false;
}

// The defaults describe a run that never came about: not started and exit code -1, so
// expectEndedWell fails on an Outcome that run() returns early.
struct Outcome
{
    QString output;
    QString program;      // the running program's file
    bool started = false; // the program held the awaited store open
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;
};

// Gives each test a temporary folder with a home and a build tree of its own, and runs the script
// on them through environment variables. A test lays files under books() or builtBin() first,
// calls run() with the store it expects to be opened, and then checks the files and the returned
// Outcome.
class RunCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The other paths are built on this folder, so it is checked first. A fatal failure in
        // SetUp keeps the test body from running.
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(home()));
        ASSERT_TRUE(QDir().mkpath(builtBin()));
        // A tree of its own, so that nothing is moved out of the real build.
        ASSERT_TRUE(QFile::link(QStringLiteral(QD_PROGRAM), builtBin() + QStringLiteral("/quorvadin")));
    }

    QString home() const { return m_dir.path() + QStringLiteral("/home"); }
    QString tree() const { return m_dir.path() + QStringLiteral("/build"); }
    QString builtBin() const { return tree() + QStringLiteral("/bin"); }
    // SetUp does not create this folder. A test that lays files in it calls mkpath first; the
    // others leave its creation to the command.
    QString books() const { return home() + QStringLiteral("/Quorvadin"); }

    // Runs the command until the program holds `store` open (or the command ends by itself),
    // then ends the program with SIGTERM. The command replaces itself with the program, so the
    // process is the program once it runs.
    Outcome run(const QString &store, const QString &quorvadinHome = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("QUORVADIN_BUILT"), tree());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A value inherited from the surroundings would send the books to a folder outside the
        // temporary one. An empty quorvadinHome therefore means that the variable is unset, not
        // that it is set to an empty text.
        env.remove(QStringLiteral("QUORVADIN_HOME"));
        if (!quorvadinHome.isEmpty())
            env.insert(QStringLiteral("QUORVADIN_HOME"), quorvadinHome);
        QProcess process;
        process.setProcessEnvironment(env);
        // Messages on the error channel land in the same output text, so the checks need not know
        // which channel the script writes to.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral("bash"), {QStringLiteral(QD_RUN_SCRIPT)});
        Outcome outcome;
        if (!process.waitForStarted(10000)) {
            ADD_FAILURE() << "bash does not start";
            return outcome;
        }
        // Taken while the process runs, because QProcess gives 0 once it has ended.
        const qint64 pid = process.processId();
        // qWaitFor keeps the event loop running, which lets QProcess notice the end of the
        // process. True can mean either that the store is held open or that the command has ended;
        // the state check below tells the two apart. After 30 seconds without either, the result
        // is false.
        const bool settled = QTest::qWaitFor(
            [&] { return process.state() == QProcess::NotRunning || HoldsOpen(pid, store); }, 30000);
        if (process.state() == QProcess::Running) {
            // Still running and settled means that the store is held open. After a timeout this
            // stays false, but the process is ended all the same.
            outcome.started = settled;
            // Read before the signal, because the entry under /proc goes away with the process.
            outcome.program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
            process.terminate();
            if (!process.waitForFinished(30000)) {
                // A process that ignores SIGTERM is killed so that it does not outlive the test.
                // The failure is not fatal, so its output is still collected.
                process.kill();
                process.waitForFinished(5000);
                ADD_FAILURE() << "the program did not end on SIGTERM";
            }
        }
        // Read after the end, so that the last messages are included. A command that ended by
        // itself gets here too, with started false, an empty program and its own exit code.
        outcome.output = QString::fromLocal8Bit(process.readAll());
        outcome.exitStatus = process.exitStatus();
        outcome.exitCode = process.exitCode();
        return outcome;
    }

    // Dying of SIGTERM would count as a crash exit, so a normal exit with code 0 shows that the
    // program catches the signal and shuts down in order. The command's output is added to a
    // failing check.
    static void expectEndedWell(const Outcome &outcome)
    {
        EXPECT_TRUE(outcome.started) << outcome.output.toStdString();
        EXPECT_EQ(outcome.exitStatus, QProcess::NormalExit) << outcome.output.toStdString();
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    }

    QTemporaryDir m_dir;
};

TEST_F(RunCommand, aFreshHomeGetsTheProgramAStoreAndAnEmptySettingsFileInQuorvadin)
{
    const Outcome outcome = run(books() + QStringLiteral("/qd1.mdb"));
    expectEndedWell(outcome);

    // The kernel resolves links in this path, so a program started through a link into the build
    // would show the build's path here.
    EXPECT_EQ(outcome.program, books() + QStringLiteral("/quorvadin"));
    EXPECT_EQ(ReadAll(books() + QStringLiteral("/quorvadin")), ReadAll(QStringLiteral(QD_PROGRAM)))
        << "the program is a copy in the books folder, not a link into the build";
    // ReadAll follows links, so equal bytes alone would not tell a copy from a link.
    EXPECT_FALSE(QFileInfo(books() + QStringLiteral("/quorvadin")).isSymLink());
    const auto accounts = QuerySql(books() + QStringLiteral("/qd1.mdb"), QStringLiteral("SELECT ID FROM Art"));
    // Fatal, because the next line reads the first row.
    ASSERT_EQ(accounts.size(), 1u) << "a store laid from the schema holds the income account";
    EXPECT_EQ(accounts[0][0].toInt(), 1);
    // The settings the program wrote back went into the file laid beside it.
    EXPECT_EQ(ReadAll(books() + QStringLiteral("/qd1.ini")),
              QByteArray("[sys]\ndbpathname=qd1.mdb\nkontolookuplen=15\nustsatz=20\n"));
    EXPECT_FALSE(QFileInfo::exists(builtBin() + QStringLiteral("/qd1.mdb")));
    EXPECT_FALSE(QFileInfo::exists(builtBin() + QStringLiteral("/qd1.ini")));
    EXPECT_TRUE(outcome.output.contains(QStringLiteral("Laid a fresh store: ") + books() + QStringLiteral("/qd1.mdb")))
        << outcome.output.toStdString();
    // Hidden entries are listed as well, so a leftover temporary file with a leading dot would
    // show. The listing is sorted by name, which fixes the order of the expected list.
    const QStringList leftOver = QDir(books()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_EQ(leftOver, QStringList({QStringLiteral("qd1.ini"), QStringLiteral("qd1.mdb"), QStringLiteral("quorvadin")}))
        << "no temporary file is left behind";
}

TEST_F(RunCommand, theFolderQuorvadinHomeNamesHoldsTheBooksInstead)
{
    // The blank and the umlaut make the test fail if the path is split or changes its encoding on
    // its way through the script.
    const QString elsewhere = m_dir.path() + QStringLiteral("/Bücher 2026");
    const Outcome outcome = run(elsewhere + QStringLiteral("/qd1.mdb"), elsewhere);
    expectEndedWell(outcome);
    EXPECT_EQ(outcome.program, elsewhere + QStringLiteral("/quorvadin"));

    EXPECT_TRUE(QFileInfo(elsewhere + QStringLiteral("/quorvadin")).isFile());
    EXPECT_TRUE(QFileInfo(elsewhere + QStringLiteral("/qd1.mdb")).isFile());
    EXPECT_TRUE(ReadAll(elsewhere + QStringLiteral("/qd1.ini")).startsWith("[sys]\n"));
    EXPECT_FALSE(QFileInfo::exists(books())) << "nothing is laid in the home folder";
}

TEST_F(RunCommand, anExistingStoreIsKeptByteForByteAndItsSettingsAreRead)
{
    ASSERT_TRUE(QDir().mkpath(books()));
    LayStoreWithBooking(books() + QStringLiteral("/qd1.mdb"), QStringLiteral("vorhanden"));
    // 16 differs from the 20 that a fresh start writes, so its survival shows that the program
    // read this file.
    WriteAll(books() + QStringLiteral("/qd1.ini"), "[sys]\nustsatz=16\n");
    const QByteArray before = ReadAll(books() + QStringLiteral("/qd1.mdb"));

    const Outcome outcome = run(books() + QStringLiteral("/qd1.mdb"));
    expectEndedWell(outcome);

    // The program had the store open in between, so this also shows that starting and ending it
    // writes nothing into the store.
    EXPECT_EQ(ReadAll(books() + QStringLiteral("/qd1.mdb")), before);
    // The present key keeps its line and value; the two missing keys are added after it.
    EXPECT_EQ(ReadAll(books() + QStringLiteral("/qd1.ini")),
              QByteArray("[sys]\nustsatz=16\ndbpathname=qd1.mdb\nkontolookuplen=15\n"));
    // The messages for a fresh store and for an empty settings file both begin with this word, so
    // one check rules out both.
    EXPECT_FALSE(outcome.output.contains(QStringLiteral("Laid"))) << outcome.output.toStdString();
}

TEST_F(RunCommand, anEmptySettingsFileIsKeptAndOnlyTheMissingStoreIsLaid)
{
    ASSERT_TRUE(QDir().mkpath(books()));
    // The settings file holds a key and no store lies beside it, so the command has to decide
    // about the two files separately.
    WriteAll(books() + QStringLiteral("/qd1.ini"), "[sys]\nustsatz=7\n");

    const Outcome outcome = run(books() + QStringLiteral("/qd1.mdb"));
    expectEndedWell(outcome);

    EXPECT_TRUE(QFileInfo(books() + QStringLiteral("/qd1.mdb")).isFile());
    EXPECT_TRUE(ReadAll(books() + QStringLiteral("/qd1.ini")).startsWith("[sys]\nustsatz=7\n"));
    EXPECT_FALSE(outcome.output.contains(QStringLiteral("Laid an empty settings file"))) << outcome.output.toStdString();
}

// Where an earlier run command laid the store, and what the settings there call it.
struct OldStoreCase
{
    // Also becomes the test's name, so it may hold only letters, digits and underscores.
    const char *name;
    const char *storeName;
    const char *settings; // "%1" stands for the folder of the built program
};

// googletest finds this by its name and prints the case with it instead of its raw bytes.
void PrintTo(const OldStoreCase &c, std::ostream *os) { *os << c.name; }

class OldStore : public RunCommand, public ::testing::WithParamInterface<OldStoreCase>
{
};

TEST_P(OldStore, movesIntoTheBooksFolderOnceWithAMessageAndTheSameBytes)
{
    const QString storeName = QString::fromLatin1(GetParam().storeName);
    const QString oldStore = builtBin() + QLatin1Char('/') + storeName;
    // The folder is known only at run time, so it is filled in here. Settings without the
    // placeholder pass unchanged.
    const QByteArray settings = QString::fromLatin1(GetParam().settings).replace(QStringLiteral("%1"), builtBin()).toUtf8();
    LayStoreWithBooking(oldStore, QStringLiteral("alt"));
    WriteAll(builtBin() + QStringLiteral("/qd1.ini"), settings);
    const QByteArray before = ReadAll(oldStore);

    // Waiting for the store at its new place also shows that the program opens the moved store,
    // even where the settings named the old one by its full path.
    const Outcome first = run(books() + QLatin1Char('/') + storeName);
    expectEndedWell(first);

    EXPECT_EQ(ReadAll(books() + QLatin1Char('/') + storeName), before);
    EXPECT_FALSE(QFileInfo::exists(oldStore));
    EXPECT_FALSE(QFileInfo::exists(builtBin() + QStringLiteral("/qd1.ini")));
    // Not compared whole, because the program writes its other keys into the file at start-up.
    EXPECT_TRUE(ReadAll(books() + QStringLiteral("/qd1.ini")).contains("ustsatz=16")) << "the settings moved along";
    EXPECT_TRUE(first.output.contains(QStringLiteral("Moved the books from ") + oldStore + QStringLiteral(" to ")
                                      + books() + QLatin1Char('/') + storeName))
        << first.output.toStdString();

    // The old place is empty now, so a second run must find the store in the books folder, leave
    // it alone and report no move.
    const Outcome second = run(books() + QLatin1Char('/') + storeName);
    expectEndedWell(second);
    EXPECT_FALSE(second.output.contains(QStringLiteral("Moved"))) << second.output.toStdString();
    EXPECT_EQ(ReadAll(books() + QLatin1Char('/') + storeName), before);
}

// The last case writes the section in another case, puts blanks around the equals sign and quotes
// a full path, so the script has to read the settings as leniently as the program does.
INSTANTIATE_TEST_SUITE_P(
    , OldStore,
    ::testing::Values(OldStoreCase{"theStoreTheRunCommandLaid", "qd1.mdb", "[sys]\nustsatz=16\n"},
                      OldStoreCase{"aStoreTheSettingsNameBesideTheProgram", "buecher.mdb",
                                   "[sys]\ndbpathname=buecher.mdb\nustsatz=16\n"},
                      OldStoreCase{"aStoreTheSettingsNameByItsFullPath", "buecher.mdb",
                                   "[Sys]\n DBPathName = \"%1/buecher.mdb\"\nustsatz=16\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RunCommand, anOldStoreIsNotMovedOverTheStoreInTheBooksFolder)
{
    ASSERT_TRUE(QDir().mkpath(books()));
    LayStoreWithBooking(books() + QStringLiteral("/qd1.mdb"), QStringLiteral("neu"));
    LayStoreWithBooking(builtBin() + QStringLiteral("/qd1.mdb"), QStringLiteral("alt"));
    WriteAll(builtBin() + QStringLiteral("/qd1.ini"), "[sys]\nustsatz=16\n");
    const QByteArray current = ReadAll(books() + QStringLiteral("/qd1.mdb"));
    const QByteArray old = ReadAll(builtBin() + QStringLiteral("/qd1.mdb"));
    // The bookings "neu" and "alt" make the two stores differ; with equal bytes the checks below
    // could not show an overwritten store.
    ASSERT_NE(current, old);

    const Outcome outcome = run(books() + QStringLiteral("/qd1.mdb"));
    // A refused move is no error: the program still starts, on the store in the books folder.
    expectEndedWell(outcome);

    EXPECT_EQ(ReadAll(books() + QStringLiteral("/qd1.mdb")), current);
    EXPECT_EQ(ReadAll(builtBin() + QStringLiteral("/qd1.mdb")), old);
    EXPECT_EQ(ReadAll(builtBin() + QStringLiteral("/qd1.ini")), QByteArray("[sys]\nustsatz=16\n"))
        << "the old settings stay with the old store";
    EXPECT_TRUE(outcome.output.contains(QStringLiteral("Not moved: ") + builtBin() + QStringLiteral("/qd1.mdb")))
        << outcome.output.toStdString();
}

TEST_F(RunCommand, anOldStoreAProgramStillHoldsOpenIsNotMovedAndNothingStarts)
{
    LayStoreWithBooking(builtBin() + QStringLiteral("/qd1.mdb"), QStringLiteral("alt"));
    const QByteArray old = ReadAll(builtBin() + QStringLiteral("/qd1.mdb"));
    // The test process itself plays the program that still has the store open. The handle must
    // stay open until run() returns, and reading access is enough to count.
    QFile held(builtBin() + QStringLiteral("/qd1.mdb"));
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));

    const Outcome outcome = run(books() + QStringLiteral("/qd1.mdb"));

    // The command ends by itself here, so run() returns without sending a signal.
    EXPECT_FALSE(outcome.started) << outcome.output.toStdString();
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_EQ(ReadAll(builtBin() + QStringLiteral("/qd1.mdb")), old);
    EXPECT_FALSE(QFileInfo::exists(books() + QStringLiteral("/qd1.mdb"))) << "no fresh store stands in its place";
    EXPECT_TRUE(outcome.output.contains(QStringLiteral("still has ") + builtBin() + QStringLiteral("/qd1.mdb open")))
        << outcome.output.toStdString();
}

} // namespace
