// Resetting the session's shared state: a second session in one process starts from what a
// freshly started program holds, every global of the shared state included.
#include <gtest/gtest.h>

#include "sharedstateglobals.h"
#include "session/sharedstate.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <map>

namespace {

// name -> value, from DescribeSharedState's lines.
std::map<std::string, std::string> ByName(const std::string &description)
{
    std::map<std::string, std::string> values;
    // The description ends with a line break, and the empty piece after it is skipped. A value
    // must hold no line break itself, as it would be split here.
    for (const QString &line : QString::fromStdString(description).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The first equals sign ends the name; later ones belong to the value, as in the account
        // list, which writes "1=" before an account's text.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        values[line.left(eq).toStdString()] = line.mid(eq + 1).toStdString();
    }
    return values;
}

// What a program started afresh holds.
std::string FreshlyStartedState()
{
    // A separate process is needed because this one's globals may have been changed by other
    // tests.
    QProcess child;
    child.start(QStringLiteral(QD_SHARED_STATE_CHILD), QStringList());
    if (!child.waitForFinished(30000) || child.exitCode() != 0) {
        ADD_FAILURE() << "the freshly started program did not answer";
        return {};
    }
    return child.readAllStandardOutput().toStdString();
}

TEST(SharedState, everyGlobalTheHeaderDeclaresIsComparedWithAFreshStart)
{
    QFile header(QStringLiteral(QD_SHARED_STATE_HEADER));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly | QIODevice::Text));
    // "extern <type> <name>;", a comment after it allowed.
    static const QRegularExpression declaration(QStringLiteral("^\\s*extern\\s+[^;()]*?\\b([A-Za-z_]\\w*)\\s*;"));
    QSet<QString> declared;
    // Read line by line, so a declaration must stand on one line to be found.
    for (const QString &line : QString::fromUtf8(header.readAll()).split(QLatin1Char('\n')))
        if (const QRegularExpressionMatch m = declaration.match(line); m.hasMatch())
            declared.insert(m.captured(1));
    ASSERT_FALSE(declared.isEmpty());
    QSet<QString> compared;
    for (const SharedGlobal &g : SharedGlobals())
        compared.insert(QString::fromLatin1(g.name));
    for (const QString &name : declared)
        EXPECT_TRUE(compared.contains(name)) << name.toStdString()
            << " is shared state: add it to tests/session/sharedstateglobals.h";
    // Together with the loop above this makes the two sets equal: a global missing from the table
    // fails there, a stale entry fails here.
    for (const QString &name : compared)
        EXPECT_TRUE(declared.contains(name)) << name.toStdString() << " is no longer declared";
}

TEST(SharedState, resetPutsEveryValueBackToWhatAFreshlyStartedProgramHolds)
{
    const auto fresh = ByName(FreshlyStartedState());
    // Fatal, because fresh.at() below throws for a name the child did not report.
    ASSERT_EQ(fresh.size(), SharedGlobals().size());

    for (const SharedGlobal &g : SharedGlobals()) {
        // Every global gets a value other than its start value first; otherwise a global that the
        // reset forgets would go unnoticed.
        g.spoil();
        EXPECT_NE(g.describe(), fresh.at(g.name)) << g.name << " must hold another value before the reset";
    }

    ResetSharedState();

    // A loop of its own after the one reset, so a value spoiled late cannot hide behind an earlier
    // reset.
    for (const SharedGlobal &g : SharedGlobals())
        EXPECT_EQ(g.describe(), fresh.at(g.name)) << g.name << " is not reset to its start value";
}

} // namespace
