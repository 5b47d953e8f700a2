// The record navigator's buttons on the journal, and the check-box cell picture.
#include "datagrid_fixture.h"

#include <QImage>
#include <QPainter>
#include <QToolButton>

#include "base/exceptions.h"
#include "ui/checkboxcell.h"
#include "ui/recordnavigator.h"

namespace {

// Presses the navigator's buttons and checks the effect on the journal, on the stored rows and on
// which buttons stay enabled. A test first adds its bookings to the store, then starts the grid
// with a navigator on the data source, and reads the buttons' state back as six digits.
// Confirmation questions and error messages are collected in lists, and the answer to a question
// is set beforehand. The last tests need no table: they check the buttons' layout and the pixels
// of a check-box cell.
class NavigatorTest : public GridTest
{
protected:
    // The window is the navigator's parent and deletes it. The grid gets the focus last, so a test
    // starts as if the user were working in the grid.
    void startWithNavigator()
    {
        start();
        navigator = new RecordNavigator(window.get());
        window->layout()->addWidget(navigator);
        navigator->setDataSource(&source);
        navigator->show();
        grid->setFocus();
        QApplication::processEvents();
    }

    void press(NavigatorButton which)
    {
        QTest::mouseClick(navigator->button(which), Qt::LeftButton);
    }

    // Which buttons are enabled, in the order first, prior, next, last, insert, delete.
    std::string enabled() const
    {
        std::string s;
        // Relies on the enumerators of NavigatorButton running from 0 to 5 in that order.
        for (int i = 0; i < 6; ++i)
            s += navigator->button(NavigatorButton(i))->isEnabled() ? '1' : '0';
        return s;
    }

    RecordNavigator *navigator = nullptr;
};

} // namespace

// recNo counts from 0. Row 0 turns off the first two digits, row 2 the third and fourth, row 1
// none.
TEST_F(NavigatorTest, buttonsMoveThroughTheRowsAndGreyOutAtEitherEnd)
{
    for (const char *name : {"Eins", "Zwei", "Drei"})
        store.addBooking(QString::fromLatin1(name), 1, 37742, 37742, 10000);
    startWithNavigator();
    EXPECT_EQ(enabled(), "001111");
    press(NavigatorButton::Next);
    EXPECT_EQ(journal->recNo(), 1);
    EXPECT_EQ(enabled(), "111111");
    press(NavigatorButton::Last);
    EXPECT_EQ(journal->recNo(), 2);
    EXPECT_EQ(enabled(), "110011");
    press(NavigatorButton::Prior);
    EXPECT_EQ(journal->recNo(), 1);
    press(NavigatorButton::First);
    EXPECT_EQ(journal->recNo(), 0);
    EXPECT_EQ(enabled(), "001111");
}

// The buttons take no focus, so pressing Next does not draw it away from the editor. The text is
// read back by the row's ID, since the journal has moved on to row 1.
TEST_F(NavigatorTest, leavingAnEditedRowByTheNavigatorStoresTheOpenEditorsText)
{
    const qint64 first = store.addBooking(QStringLiteral("Alt"), 1, 37742, 37742, 10000);
    store.addBooking(QStringLiteral("Zwei"), 1, 37742, 37742, 10000);
    startWithNavigator();
    type(QStringLiteral("Neu"));
    ASSERT_TRUE(grid->editorShown());
    press(NavigatorButton::Next);
    EXPECT_EQ(journal->recNo(), 1);
    EXPECT_EQ(stored(first, QStringLiteral("Fima")).toString(), QStringLiteral("Neu"));
}

TEST_F(NavigatorTest, insertOpensANewRowAndLeavesTheGridFocusedSoTheRowIsNotDropped)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    startWithNavigator();
    setOption(GridOption::Editing, false);
    press(NavigatorButton::Insert);
    QApplication::processEvents();
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(journal->state(), DataSetState::Insert);
    // The count includes the new row, which is still being inserted.
    EXPECT_EQ(journal->recordCount(), 2);
}

TEST_F(NavigatorTest, vetoedInsertLeavesTheTableBrowsingOnItsRowWithoutAMessage)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    store.addBooking(QStringLiteral("Zwei"), 1, 37742, 37742, 10000);
    startWithNavigator();
    journal->beforeInsert = [](Table &) { Abort(); };
    // Moves off row 0 first, so that recNo 1 at the end proves the position was kept and not
    // reset.
    press(NavigatorButton::Next);
    press(NavigatorButton::Insert);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(journal->state(), DataSetState::Browse);
    EXPECT_EQ(journal->recNo(), 1);
    EXPECT_EQ(journal->recordCount(), 2);
}

struct NavigatorDeleteCase
{
    const char *name;
    // The reply given to the confirmation question; true stands for OK.
    bool answer;
    qint64 left;
};
void PrintTo(const NavigatorDeleteCase &c, std::ostream *os) { *os << c.name; }

// NavigatorTest already brings in GoogleTest's Test class, so the parameter is added through
// WithParamInterface; TestWithParam would bring that base in twice.
class NavigatorDeleteTest : public NavigatorTest, public ::testing::WithParamInterface<NavigatorDeleteCase> {};

TEST_P(NavigatorDeleteTest, deleteAsksAndDeletesTheCurrentRowOnlyOnOk)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    const qint64 second = store.addBooking(QStringLiteral("Zwei"), 1, 37742, 37742, 10000);
    startWithNavigator();
    // Set before the press, since the question comes up while the button is handled.
    answer = GetParam().answer;
    press(NavigatorButton::Next);
    press(NavigatorButton::Delete);
    EXPECT_EQ(questions, QStringList{QStringLiteral("Datensatz löschen?")});
    EXPECT_EQ(storedCount(), GetParam().left);
    // Looks for the second row by its ID; the count alone would not tell which row went.
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Rechnungen WHERE ID = %1").arg(second)).at(0).at(0).toLongLong(),
              GetParam().answer ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, NavigatorDeleteTest,
                         ::testing::Values(NavigatorDeleteCase{"Ok", true, 1}, NavigatorDeleteCase{"Cancel", false, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(NavigatorTest, deleteWithoutConfirmationDeletesAtOnce)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    startWithNavigator();
    navigator->setConfirmDelete(false);
    press(NavigatorButton::Delete);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(storedCount(), 0);
    EXPECT_EQ(enabled(), "000010") << "an empty view leaves only insert";
}

// Tries both a mouse click and a direct click() call; either would leave a trace, as recNo 1 or as
// a question. Enabling again brings back the state for row 0.
TEST_F(NavigatorTest, disabledNavigatorGreysEveryButtonAndIgnoresClicks)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    store.addBooking(QStringLiteral("Zwei"), 1, 37742, 37742, 10000);
    startWithNavigator();
    navigator->setEnabled(false);
    EXPECT_EQ(enabled(), "000000");
    press(NavigatorButton::Next);
    navigator->click(NavigatorButton::Delete);
    EXPECT_EQ(journal->recNo(), 0);
    EXPECT_TRUE(questions.isEmpty());
    navigator->setEnabled(true);
    EXPECT_EQ(enabled(), "001111");
}

// With a single row, Next and Last are still enabled after opening; only First and Prior are off.
TEST_F(NavigatorTest, closedTableDisablesEveryButton)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    startWithNavigator();
    journal->close();
    EXPECT_EQ(enabled(), "000000");
    journal->open();
    EXPECT_EQ(enabled(), "001111");
}

// Each button gets 228 / 6 = 38 pixels. Positions are relative to the navigator, so the first is
// at 0 and not at 32.
TEST(NavigatorLayoutTest, sixButtonsShareTheNavigatorsWidthInOrder)
{
    QWidget panel;
    panel.resize(300, 41);
    RecordNavigator navigator(&panel);
    navigator.setGeometry(32, 8, 228, 25);
    panel.show();
    QApplication::processEvents();
    int left = 0;
    for (int i = 0; i < 6; ++i) {
        const QToolButton *b = navigator.button(NavigatorButton(i));
        EXPECT_EQ(b->geometry(), QRect(left, 0, 38, 25)) << "button " << i;
        EXPECT_TRUE(b->autoRaise()) << "flat";
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        left += 38;
    }
}

// --- check-box cell --------------------------------------------------------------------------

TEST(CheckBoxCellTest, tickedAndUntickedBoxesDifferAndStayInsideTheirRectangle)
{
    auto draw = [](bool checked) {
        QImage image(40, 30, QImage::Format_ARGB32);
        // The background shows where something was painted: outside the rectangle it must remain,
        // inside more than 20 of the 225 pixels must lose it.
        image.fill(Qt::magenta);
        QPainter p(&image);
        DrawCheckBoxCell(p, QRect(10, 5, 15, 15), checked);
        return image;
    };
    const QImage off = draw(false);
    const QImage on = draw(true);
    EXPECT_NE(off, on);
    int insideChanged = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The rectangle at 10, 5 of 15 by 15 pixels ends at x 24 and y 19.
            const bool inside = x >= 10 && x < 25 && y >= 5 && y < 20;
            if (!inside) {
                EXPECT_EQ(on.pixel(x, y), QColor(Qt::magenta).rgba()) << x << "," << y;
                EXPECT_EQ(off.pixel(x, y), QColor(Qt::magenta).rgba()) << x << "," << y;
            } else if (on.pixel(x, y) != QColor(Qt::magenta).rgba()) {
                ++insideChanged;
            }
        }
    }
    EXPECT_GT(insideChanged, 20);
}
