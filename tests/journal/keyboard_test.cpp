// The main window by keyboard: where the focus starts, how it leaves the journal grid, and the
// period's up-down buttons stepped by key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "base/datetime.h"
#include "journal/qd1u1.h"
#include "journal/qd1u11.h"
#include "session/sharedstate.h"
#include "support/appfixture.h"

namespace {

// The controls the Tab key reaches from w, in order, until it comes back to w.
QList<QWidget *> tabChainFrom(QWidget *w)
{
    QList<QWidget *> chain;
    // The focus chain is a ring, so the walk ends when it comes back to w, and w itself is left
    // out of the result.
    for (QWidget *next = w->nextInFocusChain(); next != w; next = next->nextInFocusChain()) {
        // Qt links every kind of child into the chain, labels included, so the policy is tested by
        // its TabFocus bit, which StrongFocus and WheelFocus also contain. The window is a link of
        // its own chain and its window() is itself, so it needs the separate isWindow() test.
        if (next->window() == w->window() && (next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(w->window())
            && !next->isWindow())
            chain << next;
    }
    return chain;
}

class KeyboardTest : public AppFixture
{
protected:
    // The application has no focus widget until one of its windows is active, so the window is
    // activated and waited for before a test may read the focus or send a key.
    void startFocused()
    {
        writeIni("");
        start(QDate(2003, 5, 22));
        MainForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
        ProcessEvents();
    }

    // Sends the key to whichever widget has the focus at the time of the call, so a run of keys
    // follows the focus as it moves.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }
};

TEST_F(KeyboardTest, theJournalGridLeadsTheTabOrderAndHasTheFocusAtStartUp)
{
    startFocused();
    EXPECT_EQ(QApplication::focusWidget(), MainForm->DBGrid1);
    const QList<QWidget *> expected{MainForm->ComboBox1, MainForm->ComboBox2, MainForm->ComboBox3,
                                    MainForm->UpDown1,   MainForm->UpDown2,   MainForm->ComboBox4,
                                    MainForm->UpDown3};
    EXPECT_EQ(tabChainFrom(MainForm->DBGrid1), expected);
    // value(0) yields a null pointer for an empty list, so an empty chain fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(tabChainFrom(MainForm).value(0), MainForm->DBGrid1) << "the first control the window offers";
}

TEST_F(KeyboardTest, aFirstDownAtStartUpLeavesTheAccountAndInsertUnderTheStarGivesTheMessage)
{
    store.addAccount(QStringLiteral("Miete"));
    // Days 37745 and 37746 are 4 and 5 May 2003, so both bookings lie in the period shown at
    // start-up and Down has a second row to go to.
    store.addBooking(QStringLiteral("Eins"), 1, 37745, 37745, 100);
    store.addBooking(QStringLiteral("Zwei"), 1, 37746, 37746, 100);
    startFocused();
    key(Qt::Key_Down);
    EXPECT_EQ(MainForm->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(KontoIndex, 0);
    // recNo() counts from 0: the journal opens on record 0 and one Down leads to record 1.
    EXPECT_EQ(MainForm->KTRechnungen1.recNo(), 1) << "Down moves in the journal";

    QString shown;
    // The answer has to be arranged before Insert is pressed, because the key call does not come
    // back while the modal window is open.
    AnswerNextModal([&](QWidget *modal) {
        shown = modal->objectName();
        modal->close();
    });
    key(Qt::Key_Insert);
    EXPECT_EQ(shown, QStringLiteral("ErrorForm1"));
    EXPECT_EQ(ErrorForm1->ErrorIndex, 4);
    // Still the two bookings from above, so Insert added no record under the star.
    EXPECT_EQ(MainForm->KTRechnungen1.recordCount(), 2);
}

TEST_F(KeyboardTest, ctrlTabTakesTheFocusFromTheJournalToTheAccountAndCtrlShiftTabToTheLastControl)
{
    startFocused();
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), MainForm->ComboBox1);
    // The first key moved the focus away, so it is put back on the grid to test the other
    // direction from the same place.
    MainForm->DBGrid1->setFocus(Qt::TabFocusReason);
    ProcessEvents();
    // Qt reports Tab with Shift held as Key_Backtab. Going back from the first control of the ring
    // arrives at the last one.
    key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), MainForm->UpDown3);
}

TEST_F(KeyboardTest, theMonthsUpDownStepsByKeyAndKeepsTheFocusForTheNextStep)
{
    startFocused();
    MainForm->UpDown2->setFocus(Qt::TabFocusReason);
    ProcessEvents();
    key(Qt::Key_Up);
    EXPECT_EQ(QDateFromDate(PeriodFrom), QDate(2003, 6, 1));
    EXPECT_EQ(QApplication::focusWidget(), MainForm->UpDown2);
    key(Qt::Key_Up);
    EXPECT_EQ(QDateFromDate(PeriodTo), QDate(2003, 7, 31));
    // The two steps up went from May to July. Three steps down give June, May and April, and April
    // is position 3 because positions count from 0.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(QDateFromDate(PeriodFrom), QDate(2003, 4, 1));
    EXPECT_EQ(MainForm->ComboBox3->currentText(), QStringLiteral("April"));
    EXPECT_EQ(MainForm->UpDown2->position(), 3);
}

TEST_F(KeyboardTest, theYearsUpDownStepsByKeyAsItsUpperHalfDoes)
{
    startFocused();
    MainForm->UpDown1->setFocus(Qt::TabFocusReason);
    ProcessEvents();
    key(Qt::Key_Up);
    // A year step does not keep May: the period becomes the whole of 2004.
    EXPECT_EQ(QDateFromDate(PeriodFrom), QDate(2004, 1, 1));
    EXPECT_EQ(QDateFromDate(PeriodTo), QDate(2004, 12, 31));
    EXPECT_EQ(MainForm->ComboBox2->currentText(), QStringLiteral("2004"));
}

TEST_F(KeyboardTest, theAccountListsOpenAsManyRowsAsTheSettingsSay)
{
    writeIni("[sys]\nkontolookuplen=2\n");
    start();
    EXPECT_EQ(MainForm->ComboBox1->dropDownRows(), 2);
    EXPECT_EQ(MainForm->DBGrid1->column(JournalGrid::Konto).dropDownRows, 2);
    // The year, month and quarter lists stay at 8 rows, so the setting reaches just the two
    // account lists, the selector and the grid's Konto column.
    EXPECT_EQ(MainForm->ComboBox2->dropDownRows(), 8);
    EXPECT_EQ(MainForm->ComboBox3->dropDownRows(), 8);
    EXPECT_EQ(MainForm->ComboBox4->dropDownRows(), 8);
}

} // namespace
