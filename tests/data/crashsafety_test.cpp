// Killed at any moment: every booking whose post returned is in the store, the store is whole,
// and the settings file is the old one or the new one, never a mix.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "support/testseed.h"
#include "support/teststore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <random>
#include <string>
#include <set>

namespace {

// The child program, started on a file, and the rounds it reported done before it was killed.
class KilledChild
{
public:
    KilledChild(const char *mode, const QString &path)
    {
        m_process.setProgram(QStringLiteral(QD_CRASH_CHILD));
        m_process.setArguments({QString::fromLatin1(mode), path});
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
    }

    // Starts the child, waits until it has done `rounds` rounds, lets it go on for `delayMicros`
    // and kills it with SIGKILL. Returns the numbers of the rounds it reported done.
    std::vector<long> runAndKill(int rounds, int delayMicros)
    {
        m_process.start();
        if (!m_process.waitForStarted(5000)) {
            ADD_FAILURE() << "the child did not start";
            return {};
        }
        QByteArray out;
        while (out.count('\n') < rounds && m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(5000);
            out += m_process.readAllStandardOutput();
        }
        QThread::usleep(ulong(delayMicros));
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(5000);
        out += m_process.readAllStandardOutput();
        EXPECT_EQ(m_process.exitStatus(), QProcess::CrashExit) << m_process.readAllStandardError().toStdString();
        std::vector<long> done;
        for (const QByteArray &line : out.split('\n'))
            if (!line.isEmpty())
                done.push_back(line.toLong());
        return done;
    }

private:
    QProcess m_process;
};

// Where in its work the child is killed: after so many rounds, then so long into the next ones.
struct KillMoment
{
    int rounds;
    int delayMicros;
};

std::vector<KillMoment> killMoments(unsigned seed, int count)
{
    std::mt19937 random(seed);
    std::vector<KillMoment> moments;
    for (int i = 0; i < count; ++i)
        moments.push_back({int(random() % 5) + 1, int(random() % 3000)});
    return moments;
}

TEST(CrashSafety, everyBookingWhosePostReturnedSurvivesAKillAndTheStoreStaysWhole)
{
    TestStore store;
    const unsigned seed = TestSeed();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::set<long> returned;
    long lastReturned = 0;
    for (const KillMoment &moment : killMoments(seed, 8)) {
        // Each round numbers its bookings afresh; the text tells the rounds apart.
        const auto before = store.query(QStringLiteral("SELECT count(*) FROM Rechnungen")).at(0).at(0).toLongLong();
        KilledChild child("post", store.path());
        const std::vector<long> done = child.runAndKill(moment.rounds, moment.delayMicros);
        ASSERT_GE(done.size(), size_t(moment.rounds));
        // A post torn by the kill is rolled back by the next program that writes to the store.
        store.exec(QStringLiteral("PRAGMA user_version = 0"));

        const auto rows = store.query(QStringLiteral("SELECT Fima, \"Rechnungsbetrag Netto\" FROM Rechnungen "
                                                     "ORDER BY ID LIMIT -1 OFFSET %1").arg(before));
        // The rows this child wrote: its reported posts, in order, and at most the one it was
        // killed in, which may or may not have gone in whole.
        ASSERT_GE(rows.size(), done.size());
        ASSERT_LE(rows.size(), done.size() + 1);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i][0].toString(), QStringLiteral("Buchung %1").arg(i + 1));
            EXPECT_EQ(rows[i][1].toLongLong(), qint64(i + 1) * 100);
        }
        for (long n : done)
            returned.insert(lastReturned + n);
        lastReturned += long(rows.size());
        EXPECT_EQ(store.query(QStringLiteral("PRAGMA integrity_check")).at(0).at(0).toString(), QStringLiteral("ok"));
    }
    EXPECT_GE(returned.size(), 8u);
}

// The seed comes from QD_TEST_SEED when it is set, so that a failed run can be repeated, and is
// printed in every run.
class SeedFromTheEnvironment : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_had = qEnvironmentVariableIsSet("QD_TEST_SEED");
        m_old = qgetenv("QD_TEST_SEED");
    }
    void TearDown() override
    {
        if (m_had)
            qputenv("QD_TEST_SEED", m_old);
        else
            qunsetenv("QD_TEST_SEED");
    }
    // The seed TestSeed gives and what it printed.
    static std::pair<quint32, std::string> seedAndOutput()
    {
        testing::internal::CaptureStdout();
        const quint32 seed = TestSeed();
        return {seed, testing::internal::GetCapturedStdout()};
    }

private:
    bool m_had = false;
    QByteArray m_old;
};

TEST_F(SeedFromTheEnvironment, aSeedGivenIsUsedAndPrinted)
{
    qputenv("QD_TEST_SEED", "4242424242");
    const auto [seed, output] = seedAndOutput();
    EXPECT_EQ(seed, 4242424242u);
    EXPECT_NE(output.find("seed 4242424242"), std::string::npos) << output;
    // The same run again, and the same kill moments.
    EXPECT_EQ(seedAndOutput().first, 4242424242u);
}

TEST_F(SeedFromTheEnvironment, withoutOneAFreshSeedIsPrintedSoThatTheRunCanBeRepeated)
{
    qunsetenv("QD_TEST_SEED");
    const auto [seed, output] = seedAndOutput();
    EXPECT_NE(output.find("seed " + std::to_string(seed) + " (QD_TEST_SEED=" + std::to_string(seed)),
              std::string::npos) << output;
}

TEST_F(SeedFromTheEnvironment, aSeedThatIsNoNumberFailsTheTest)
{
    qputenv("QD_TEST_SEED", "zwölf");
    EXPECT_NONFATAL_FAILURE(seedAndOutput(), "QD_TEST_SEED=zwölf is no seed");
}

QByteArray settingsAfter(long n)
{
    const QByteArray head = "; Quorvadin\r\n[sys]\r\n";
    const QByteArray tail = "[andere]\r\nx=1\r\n";
    if (n == 0)
        return head + "dbpathname=qd1.mdb\r\nkontolookuplen=15\r\nustsatz=20\r\n" + tail;
    return head + "dbpathname=buch-" + QByteArray::number(qlonglong(n)) + ".mdb\r\nkontolookuplen="
        + QByteArray::number(qlonglong(n)) + "\r\nustsatz=" + QByteArray::number(qlonglong(n % 100)) + "\r\n" + tail;
}

TEST(CrashSafety, settingsFileKilledWhileWrittenIsTheOldOrTheNewOneAndLeavesAtMostOneTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qd1.ini"));
    const unsigned seed = TestSeed();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    for (const KillMoment &moment : killMoments(seed, 10)) {
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(settingsAfter(0));
        }
        KilledChild child("settings", path);
        const std::vector<long> done = child.runAndKill(moment.rounds, moment.delayMicros);
        ASSERT_FALSE(done.empty());

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // The last write reported done, or the one it was killed in, whole.
        const long last = done.back();
        EXPECT_TRUE(content == settingsAfter(last) || content == settingsAfter(last + 1))
            << "after " << last << " writes:\n" << content.toStdString();

        const QStringList others = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_LE(others.size(), 2) << others.join(' ').toStdString();
        for (const QString &name : others)
            if (name != QStringLiteral("qd1.ini"))
                QFile::remove(dir.filePath(name));
    }
}

} // namespace
