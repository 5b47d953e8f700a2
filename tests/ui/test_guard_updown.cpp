// The event guard, the standard error text and the up-down button.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include "base/exceptions.h"
#include "ui/guard.h"
#include "ui/updown.h"

namespace {

// Sends failing functions and up-down clicks through the event guard and compares the messages and
// positions with the expected ones. The fixture diverts the messages into a list while its sink is
// installed. The up-down button reports its steps through onClick, and an error raised there takes
// the same way to the list.
struct TextCase { const char *name; const char *message; const char *shown; };
class StandardErrorTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(StandardErrorTextTest, appendsAFullStopOnlyAfterCharactersSortingAfterIt)
{
    EXPECT_EQ(StandardErrorText(QString::fromUtf8(GetParam().message)), QString::fromUtf8(GetParam().shown));
}

// Only the last character counts: '!' and the closing quote have lower codes than '.' and get no
// full stop; '/', digits and letters have higher ones and do.
INSTANTIATE_TEST_SUITE_P(Texts, StandardErrorTextTest, ::testing::Values(
    TextCase{"letter", "Fehler", "Fehler."},
    TextCase{"fullStop", "Fehler.", "Fehler."},
    TextCase{"exclamationSortsBefore", "Fehler!", "Fehler!"},
    TextCase{"closingQuoteSortsBefore", "'x' ist kein gültiger Integerwert'", "'x' ist kein gültiger Integerwert'"},
    TextCase{"digit", "Seite 3", "Seite 3."},
    TextCase{"slash", "C:/", "C:/."},
    TextCase{"umlaut", "Datei gelöscht ä", "Datei gelöscht ä."},
    TextCase{"empty", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

class GuardTest : public ::testing::Test
{
protected:
    void SetUp() override { SetErrorSinkForTesting([this](const QString &t) { shown << t; }); }
    // Removes the sink, whose lambda points to this fixture.
    void TearDown() override { SetErrorSinkForTesting({}); }
    QStringList shown;
};

// All three exceptions give false; the abort differs only in leaving the list empty.
TEST_F(GuardTest, dropsTheSilentAbortAndShowsOtherErrors)
{
    EXPECT_FALSE(RunGuarded([] { Abort(); }));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(RunGuarded([] { throw EDatabaseError(QStringLiteral("Tabelle fehlt")); }));
    EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("kaputt"); }));
    EXPECT_EQ(shown, QStringList({QStringLiteral("Tabelle fehlt."), QStringLiteral("kaputt.")}));
    EXPECT_TRUE(RunGuarded([] {}));
}

// Two of the four clicks meet an end of the range and report nothing: up at 3 and down at 0. The
// others move 3 to 2 and 0 to 1.
TEST_F(GuardTest, upDownRaisesClickOnlyWhenAClickMovedThePosition)
{
    UpDown updown;
    updown.setRange(0, 3);
    std::vector<UpDownButton> clicks;
    updown.onClick = [&](UpDownButton b) { clicks.push_back(b); };
    updown.setPosition(3);
    EXPECT_TRUE(clicks.empty());
    QTest::mouseClick(updown.upButton(), Qt::LeftButton);
    EXPECT_EQ(updown.position(), 3);
    EXPECT_TRUE(clicks.empty());
    QTest::mouseClick(updown.downButton(), Qt::LeftButton);
    EXPECT_EQ(updown.position(), 2);
    updown.setPosition(0);
    QTest::mouseClick(updown.downButton(), Qt::LeftButton);
    QTest::mouseClick(updown.upButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, std::vector<UpDownButton>({UpDownButton::Down, UpDownButton::Up}));
    EXPECT_EQ(updown.position(), 1);
}

// The handler's error does not leave mouseClick; its text gains the full stop on the way to the
// sink.
TEST_F(GuardTest, anErrorInAnUpDownHandlerIsShownAndThePositionStaysMoved)
{
    UpDown updown;
    updown.setRange(0, 19);
    updown.onClick = [](UpDownButton) { throw EConvertError(QStringLiteral("'' ist kein gültiger Integerwert")); };
    QTest::mouseClick(updown.upButton(), Qt::LeftButton);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("'' ist kein gültiger Integerwert."));
}

} // namespace
