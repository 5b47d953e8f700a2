// Where the keyboard starts when the program starts, on the platform it runs on.
#include "displayfixture.h"

#include "journal/qd1u11.h"
#include "session/sharedstate.h"

namespace {

using StartUpFocusTest = DisplayTest;

// Follows the keyboard focus from the program's start: it begins in the journal grid, and keys
// sent to the focused widget show where it goes.
TEST_F(StartUpFocusTest, theJournalGridHasTheFocusWhenTheWindowFirstShows)
{
    writeIni("");
    startActive();
    EXPECT_EQ(QApplication::focusWidget(), MainForm->DBGrid1);
}

TEST_F(StartUpFocusTest, theFirstKeysGoToTheJournalNotToTheAccountSelector)
{
    store.addAccount(QStringLiteral("Miete"));
    store.addBooking(QStringLiteral("Eins"), 1, 37745, 37745, 100);
    store.addBooking(QStringLiteral("Zwei"), 1, 37746, 37746, 100);
    writeIni("");
    startActive();
    // With two bookings Down has somewhere to go. Had the selector the focus, its index would
    // change and the journal would stay on row 0.
    key(Qt::Key_Down);
    EXPECT_EQ(MainForm->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(KontoIndex, 0);
    EXPECT_EQ(MainForm->KTRechnungen1.recNo(), 1);

    bool messageShown = false;
    // Set up before the key press, because the modal form holds up the call until it is closed.
    AnswerNextModal([&](QWidget *modal) {
        messageShown = modal == ErrorForm1 && ErrorForm1->ErrorIndex == 4;
        modal->close();
    });
    key(Qt::Key_Insert);
    EXPECT_TRUE(messageShown) << "Insert under \"*\" refuses with its message";
}

TEST_F(StartUpFocusTest, ctrlTabReachesTheSelectorsAndTheUpDownsShowWhereTheFocusIs)
{
    writeIni("");
    startActive();
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), MainForm->ComboBox1);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), MainForm->UpDown1);
    // Taken while the control has the focus, to be compared once Tab has moved on.
    const QImage focused = MainForm->UpDown1->grab().toImage();
    // The program starts in 2003, so one step up shows 2004.
    key(Qt::Key_Up);
    EXPECT_EQ(MainForm->ComboBox2->currentText(), QStringLiteral("2004"));
    EXPECT_EQ(QApplication::focusWidget(), MainForm->UpDown1);
    key(Qt::Key_Tab);
    EXPECT_NE(MainForm->UpDown1->grab().toImage(), focused) << "the focus mark goes with the focus";
}

} // namespace
