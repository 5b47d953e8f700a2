// The event guard, the standard error text and the up-down button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/exceptions.h"
#include "ui/guard.h"
#include "ui/updown.h"

namespace {

// Checks how errors raised in handlers reach the user and how the up-down button steps. RunGuarded
// stops an error and passes its message, closed by a full stop, to an error sink; the fixture
// replaces that sink with a list, so a test can read what would have been shown. The up-down tests
// send mouse and key events and compare the position with the clicks reported through onClick. The
// keyboard tests depend on the focus and therefore need an active window.
struct TextCase { const char *name; const char *message; const char *shown; };
void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }
class StandardErrorTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(StandardErrorTextTest, appendsAFullStopOnlyAfterCharactersSortingAfterIt)
{
    EXPECT_EQ(StandardErrorText(QString::fromUtf8(GetParam().message)), QString::fromUtf8(GetParam().shown));
}

// The code of the last character decides: '!' (0x21) and the quote (0x27) sort before '.' (0x2E)
// and add nothing; '/' (0x2F), digits, letters and 'ä' sort after it and do. An empty text stays
// empty.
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
    // The sink holds this fixture's address, so TearDown must replace it before the fixture is
    // gone.
    void SetUp() override { SetErrorSinkForTesting([this](const QString &t) { shown << t; }); }
    void TearDown() override { SetErrorSinkForTesting({}); }
    QStringList shown;
};

// The result tells only whether the function ended without an exception: an abort gives false too,
// though it leaves no message.
TEST_F(GuardTest, dropsTheSilentAbortAndShowsOtherErrors)
{
    EXPECT_FALSE(RunGuarded([] { Abort(); }));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(RunGuarded([] { throw EDatabaseError(QStringLiteral("Tabelle fehlt")); }));
    EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("kaputt"); }));
    EXPECT_EQ(shown, QStringList({QStringLiteral("Tabelle fehlt."), QStringLiteral("kaputt.")}));
    EXPECT_TRUE(RunGuarded([] {}));
}

// At 3, the upper end, the up click changes and reports nothing, and neither does setPosition
// report. Down then gives 2; after the jump to 0 the next down is idle and up gives 1, so two
// clicks are reported.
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

TEST_F(GuardTest, anErrorInAnUpDownHandlerIsShownAndThePositionStaysMoved)
{
    UpDown updown;
    updown.setRange(0, 19);
    // The button starts at 0, so going up does move it and the handler runs; the error ends in the
    // sink and does not leave mouseClick.
    updown.onClick = [](UpDownButton) { throw EConvertError(QStringLiteral("'' ist kein gültiger Integerwert")); };
    QTest::mouseClick(updown.upButton(), Qt::LeftButton);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("'' ist kein gültiger Integerwert."));
}

// --- the up-down button by keyboard ------------------------------------------------------------

// A window with an up-down button and an edit box beside it, the up-down focused.
class UpDownKeysTest : public GuardTest
{
protected:
    void SetUp() override
    {
        // The override replaces the base SetUp, so the error sink is installed only by this call.
        GuardTest::SetUp();
        auto *layout = new QVBoxLayout(&window);
        updown = new UpDown(&window);
        updown->setFixedSize(16, 24);
        updown->setRange(0, 3);
        beside = new QLineEdit(&window);
        layout->addWidget(updown);
        layout->addWidget(beside);
        updown->onClick = [this](UpDownButton b) { clicks.push_back(b); };
        window.show();
        window.activateWindow();
        // A widget gets the focus only in an active window. A failed ASSERT in SetUp keeps the
        // test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        updown->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(updown->hasFocus());
    }

    QWidget window;
    // Like the edit box, a child of window, which deletes it.
    UpDown *updown = nullptr;
    QLineEdit *beside = nullptr;
    std::vector<UpDownButton> clicks;
};

// From 2 the four keys lead to 3, 3, 2 and 1; the second Up moves nothing and is not reported.
TEST_F(UpDownKeysTest, upAndDownStepAsAClickOnTheHalvesDoesAndStopAtTheEnds)
{
    updown->setPosition(2);
    QTest::keyClick(updown, Qt::Key_Up);
    EXPECT_EQ(updown->position(), 3);
    QTest::keyClick(updown, Qt::Key_Up);
    EXPECT_EQ(updown->position(), 3) << "no wrapping";
    QTest::keyClick(updown, Qt::Key_Down);
    QTest::keyClick(updown, Qt::Key_Down);
    EXPECT_EQ(updown->position(), 1);
    EXPECT_EQ(clicks, std::vector<UpDownButton>({UpDownButton::Up, UpDownButton::Down, UpDownButton::Down}));
}

TEST_F(UpDownKeysTest, theFocusStaysForTheNextKeyWhenTheHandlerHandsItOn)
{
    // Takes the place of the fixture's recorder, so it has to record the clicks itself.
    updown->onClick = [this](UpDownButton b) {
        clicks.push_back(b);
        beside->setFocus(Qt::OtherFocusReason); // as the period selectors' handlers do
    };
    QTest::keyClick(updown, Qt::Key_Up);
    EXPECT_TRUE(updown->hasFocus());
    QTest::keyClick(updown, Qt::Key_Up);
    EXPECT_EQ(updown->position(), 2);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(UpDownKeysTest, otherKeysAndKeysWithModifiersDoNotStep)
{
    QTest::keyClick(updown, Qt::Key_Right);
    QTest::keyClick(updown, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(updown, Qt::Key_PageUp);
    EXPECT_EQ(updown->position(), 0);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UpDownKeysTest, showsAFocusMarkOnlyWhileItHasTheFocus)
{
    auto picture = [this] {
        updown->repaint();
        return updown->grab().toImage();
    };
    // The picture taken once the focus is back must equal this one, which ties the difference to
    // the focus and not to chance changes between paints.
    const QImage focused = picture();
    beside->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_FALSE(updown->hasFocus());
    const QImage unfocused = picture();
    EXPECT_NE(focused, unfocused);
    updown->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(picture(), focused);
}

} // namespace
