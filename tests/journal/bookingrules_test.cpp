// Entering, ticking and deleting bookings in the journal grid, as a user does.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include "ui/bitbtn.h"
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "base/datetime.h"
#include "journal/qd1u1.h"
#include "journal/qd1u11.h"
#include "session/sharedstate.h"
#include "support/appfixture.h"
#include "ui/confirmation.h"
#include "ui/recordnavigator.h"
#include "ui/guard.h"
#include "base/exceptions.h"

namespace {

// Drives the journal grid with keys, clicks and the navigator, then reads the store to see what
// was really saved. The fixture adds one account and replaces the confirmation dialog by a hook
// that notes the question and gives a preset answer; message forms are answered by a helper while
// an action runs. Tests add their bookings before the program starts and choose an account
// afterwards, since new bookings are refused while all accounts are shown. Row state and stored
// count are checked separately, because a new row stays out of the store until it is posted.
class BookingRulesTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        miete = qint32(store.addAccount(QStringLiteral("Miete")));
        SetConfirmationHookForTesting([this](QWidget *, const QString &text) {
            questions << text;
            return confirmAnswer;
        });
    }
    void TearDown() override
    {
        // The hook refers to this fixture, so it has to go before the fixture does.
        SetConfirmationHookForTesting({});
        AppFixture::TearDown();
    }

    DataGrid *grid() const { return MainForm->DBGrid1; }
    Table &journal() const { return MainForm->KTRechnungen1; }
    void chooseAccount(int index)
    {
        // Setting the index in code does not emit activated(), which Qt sends for a user's choice,
        // so it is emitted by hand. The focus then returns to the grid, where the keys are sent.
        MainForm->ComboBox1->setCurrentIndex(index);
        emit MainForm->ComboBox1->activated(index);
        grid()->setFocus();
    }
    // Counts in the store, not in the journal: a row still being inserted is not included.
    qint64 stored() const { return store.query(QStringLiteral("SELECT count(*) FROM Rechnungen")).at(0).at(0).toLongLong(); }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(grid(), Qt::Key(k), mods); }
    // Answers every message form shown while fn runs with OK, and returns their texts.
    QStringList messagesShownBy(const std::function<void()> &fn)
    {
        QStringList shown;
        // Has to exist before fn runs, because a modal form blocks fn until someone closes it.
        // Other modal windows are left alone and do not appear in the result.
        ModalAnswerer answerer([&shown](QWidget *modal) {
            if (auto *form = dynamic_cast<TErrorForm1 *>(modal)) {
                shown << form->StaticText1->text();
                form->BitBtn1->click();
            }
        });
        fn();
        // Lets pending events run while the answerer is still there, so a form that opens late is
        // caught too.
        ProcessEvents();
        return shown;
    }
    void clickCell(int row, int column)
    {
        // The rectangle is in the viewport's coordinates, so the click goes to the viewport and
        // not to the grid.
        const QRect r = grid()->cellRect(row, column);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

    qint32 miete = 0;
    bool confirmAnswer = true;
    QStringList questions;
};

const QString kMessage4 = QStringLiteral("Bitte vor dem Einfügen oder Löschen von Buchungen das jeweilige Konto auswählen.");

TEST_F(BookingRulesTest, everyWayOfAddingUnderAllAccountsShowsMessageFourAndAddsNothing)
{
    store.addBooking(QStringLiteral("vorhanden"), miete, 37750, 37750, 100);
    startFocused();
    ASSERT_EQ(journal().recordCount(), 1);
    EXPECT_FALSE(MainForm->DBNavigator1->isEnabled());

    EXPECT_EQ(messagesShownBy([&] { key(Qt::Key_Insert); }), QStringList{kMessage4});
    EXPECT_EQ(journal().state(), DataSetState::Browse);
    // The journal has a single row, so Down at its end is another way to ask for a new one.
    EXPECT_EQ(messagesShownBy([&] { key(Qt::Key_Down); }), QStringList{kMessage4});
    EXPECT_EQ(journal().state(), DataSetState::Browse);
    EXPECT_EQ(journal().recNo(), 0);
    EXPECT_EQ(stored(), 1);
}

TEST_F(BookingRulesTest, aMessageFormThatNothingAnswersFailsTheTestAtOnceNamingItsText)
{
    startFocused();
    // Without the watchdog the form would wait for the test's time-out; this ends the wait sooner.
    QTimer::singleShot(10 * kUnansweredModalMs, ErrorForm1, [] {
        if (ErrorForm1->isVisible()) {
            ADD_FAILURE() << "the message form was left open";
            ErrorForm1->reject();
        }
    });
    // Expects exactly one failure and its text. The key press returns only once the form is
    // closed, so the checks below see the state after it.
    EXPECT_NONFATAL_FAILURE(key(Qt::Key_Insert), (QStringLiteral("\"Quorvadin- Fehler\": ") + kMessage4).toStdString());
    EXPECT_FALSE(ErrorForm1->isVisible());
    EXPECT_EQ(journal().state(), DataSetState::Browse);
    EXPECT_EQ(stored(), 0);
}

TEST_F(BookingRulesTest, typingOrTogglingInAnEmptyJournalUnderAllAccountsIsRefused)
{
    startFocused();
    ASSERT_EQ(journal().recordCount(), 0);
    EXPECT_EQ(messagesShownBy([&] { QTest::keyClicks(grid(), QStringLiteral("x")); }), QStringList{kMessage4});
    // The flag column takes Space as a toggle, which in an empty journal would need a new booking
    // and so meets the same refusal as typing.
    grid()->setSelectedIndex(JournalGrid::Netto);
    EXPECT_EQ(messagesShownBy([&] { key(Qt::Key_Space); }), QStringList{kMessage4});
    EXPECT_EQ(journal().recordCount(), 0);
    EXPECT_EQ(stored(), 0);
}

TEST_F(BookingRulesTest, existingBookingsCanStillBeEditedAndDeletedUnderAllAccounts)
{
    store.addBooking(QStringLiteral("alt"), miete, 37750, 37750, 100);
    startFocused();
    grid()->setSelectedIndex(JournalGrid::Fima);
    QTest::keyClicks(grid(), QStringLiteral("neu"));
    key(Qt::Key_Return);
    // Return takes the text into the row; post() then writes the row to the store.
    journal().post();
    EXPECT_EQ(store.query(QStringLiteral("SELECT Fima FROM Rechnungen")).at(0).at(0).toString(), QStringLiteral("neu"));

    // The hook answers yes by default, so one question is noted and the booking goes.
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(questions, QStringList{QStringLiteral("Datensatz löschen?")});
    EXPECT_EQ(stored(), 0);
}

TEST_F(BookingRulesTest, aNewRowGetsTheAccountAndTodayEvenInAnEarlierYear)
{
    startFocused();
    // Index 6 is 2000, far from the start day, so a date taken from the chosen period would differ
    // from today's.
    MainForm->ComboBox2->setCurrentIndex(6); // 2000
    emit MainForm->ComboBox2->activated(6);
    MainForm->ComboBox3->setCurrentIndex(0); // January 2000
    emit MainForm->ComboBox3->activated(0);
    chooseAccount(2); // Miete
    MainForm->DBNavigator1->click(NavigatorButton::Insert);
    ASSERT_EQ(journal().state(), DataSetState::Insert);
    EXPECT_EQ(journal().fieldByName(QStringLiteral("ArtRechnung"))->asInteger(), miete);
    EXPECT_EQ(QDateFromDate(journal().fieldByName(QStringLiteral("Zahlungseingang"))->asDateTime()), QDate(2003, 5, 22));
    EXPECT_EQ(QDateFromDate(journal().fieldByName(QStringLiteral("Rechnungsdatum"))->asDateTime()), QDate(2003, 5, 22));
    EXPECT_EQ(journal().fieldByName(QStringLiteral("LU_ArtRechnung"))->asString(), QStringLiteral("Miete"));

    // Choosing another period stores the untyped row with its defaults.
    MainForm->ComboBox3->setCurrentIndex(1);
    emit MainForm->ComboBox3->activated(1);
    const auto rows = store.query(QStringLiteral("SELECT ArtRechnung, Zahlungseingang, Rechnungsdatum, Fima, "
                                                 "\"Rechnungsbetrag Netto\" FROM Rechnungen"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), miete);
    // Dates are stored as day numbers: 22 May 2003 is 37763.
    EXPECT_EQ(rows[0][1].toDouble(), EncodeDate(2003, 5, 22));
    EXPECT_EQ(rows[0][2].toDouble(), EncodeDate(2003, 5, 22));
    // Nothing was typed, so text and amount are NULL in the store, not an empty text or 0.
    EXPECT_FALSE(rows[0][3].isValid());
    EXPECT_FALSE(rows[0][4].isValid());
}

TEST_F(BookingRulesTest, anUntypedNewRowIsStoredByAnAccountChangeAndDroppedByEscape)
{
    startFocused();
    chooseAccount(1);
    key(Qt::Key_Insert);
    ASSERT_EQ(journal().state(), DataSetState::Insert);
    // Escape drops the row with its defaults; nothing of it may reach the store.
    key(Qt::Key_Escape);
    EXPECT_EQ(journal().state(), DataSetState::Browse);
    EXPECT_EQ(stored(), 0);

    key(Qt::Key_Insert);
    MainForm->ComboBox4->setFocus(); // the grid loses the focus: the row keeps its defaults
    ProcessEvents();
    EXPECT_EQ(journal().state(), DataSetState::Insert);
    // Changing the account is what stores the waiting row; losing the focus just before left it in
    // Insert state.
    chooseAccount(2);
    EXPECT_EQ(stored(), 1);
}

TEST_F(BookingRulesTest, downAtTheEndAddsOneBookingPerPress)
{
    startFocused();
    chooseAccount(2);
    grid()->setSelectedIndex(JournalGrid::Fima);
    MainForm->DBNavigator1->click(NavigatorButton::Insert);
    // A press stores the current row and begins the next. After three presses three rows are
    // stored and a fourth is open, which Escape then drops without touching the others.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(journal().state(), DataSetState::Insert);
    key(Qt::Key_Escape);
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(journal().recordCount(), 3);
}

struct ToggleCase { const char *name; int key; Qt::KeyboardModifiers mods; };
void PrintTo(const ToggleCase &c, std::ostream *os) { *os << c.name; }
class ToggleKeyTest : public BookingRulesTest, public ::testing::WithParamInterface<ToggleCase> {};

// The flag goes from 0 to 1 and back to 0. A key handled twice per press would leave it at 0 after
// the first one, so the value is checked between the presses. No post() is called: the toggle
// itself has to store the row and return to Browse.
TEST_P(ToggleKeyTest, togglesTheNettoFlagOnceAndStoresIt)
{
    const qint64 id = store.addBooking(QStringLiteral("a"), miete, 37750, 37750, 100, false);
    startFocused();
    grid()->setSelectedIndex(JournalGrid::Netto);
    key(GetParam().key, GetParam().mods);
    EXPECT_EQ(store.query(QStringLiteral("SELECT netto FROM Rechnungen WHERE ID=%1").arg(id)).at(0).at(0).toInt(), 1);
    EXPECT_EQ(journal().state(), DataSetState::Browse);
    key(GetParam().key, GetParam().mods);
    EXPECT_EQ(store.query(QStringLiteral("SELECT netto FROM Rechnungen WHERE ID=%1").arg(id)).at(0).at(0).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, ToggleKeyTest, ::testing::Values(
    ToggleCase{"space", Qt::Key_Space, Qt::NoModifier},
    ToggleCase{"enter", Qt::Key_Return, Qt::NoModifier},
    ToggleCase{"ctrlSpace", Qt::Key_Space, Qt::ControlModifier},
    ToggleCase{"shiftEnter", Qt::Key_Return, Qt::ShiftModifier}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BookingRulesTest, aClickOnAnotherRowsNettoCellMovesThereAndTogglesAtOnce)
{
    store.addBooking(QStringLiteral("a"), miete, 37750, 37750, 100);
    const qint64 second = store.addBooking(QStringLiteral("b"), miete, 37751, 37751, 100);
    startFocused();
    ASSERT_EQ(journal().recNo(), 0);
    // One click has to do both steps, moving to the second row and toggling it, in that order.
    clickCell(1, JournalGrid::Netto);
    EXPECT_EQ(journal().recNo(), 1);
    EXPECT_EQ(store.query(QStringLiteral("SELECT netto FROM Rechnungen WHERE ID=%1").arg(second)).at(0).at(0).toInt(), 1);
    // With exactly one ticked row in the store, the row that was left cannot have been toggled as
    // well.
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Rechnungen WHERE netto=1")).at(0).at(0).toInt(), 1);
}

TEST_F(BookingRulesTest, togglingInAnEmptyJournalWithAnAccountStoresANewTickedBooking)
{
    startFocused();
    chooseAccount(2);
    grid()->setSelectedIndex(JournalGrid::Netto);
    // Space has to create the booking, tick it and store it in one go, with the account and the
    // date filled in as for any new row.
    key(Qt::Key_Space);
    const auto rows = store.query(QStringLiteral("SELECT ArtRechnung, netto, Zahlungseingang FROM Rechnungen"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), miete);
    EXPECT_EQ(rows[0][1].toInt(), 1);
    EXPECT_EQ(rows[0][2].toDouble(), EncodeDate(2003, 5, 22));
}

TEST_F(BookingRulesTest, insertKeyIsInertInTheNettoColumnWhileTheNavigatorInserts)
{
    store.addBooking(QStringLiteral("a"), miete, 37750, 37750, 100);
    startFocused();
    chooseAccount(2);
    grid()->setSelectedIndex(JournalGrid::Netto);
    // Editing is switched off in the flag column and comes back when the selection moves to a text
    // column, as the end of the test shows.
    EXPECT_FALSE(grid()->options().testFlag(GridOption::Editing));
    key(Qt::Key_Insert);
    EXPECT_EQ(journal().state(), DataSetState::Browse);
    // Clicks the real button with the mouse, so it also has to be enabled while the flag column is
    // selected.
    QTest::mouseClick(MainForm->DBNavigator1->button(NavigatorButton::Insert), Qt::LeftButton);
    EXPECT_EQ(journal().state(), DataSetState::Insert);
    grid()->setSelectedIndex(JournalGrid::Fima);
    EXPECT_TRUE(grid()->options().testFlag(GridOption::Editing));
}

TEST_F(BookingRulesTest, aTypedAmountIsStoredExactlyAndGarbageIsRefusedWithTheRowKept)
{
    store.addBooking(QStringLiteral("a"), miete, 37750, 37750, 0);
    startFocused();
    grid()->setSelectedIndex(JournalGrid::BetragNetto);
    QTest::keyClicks(grid(), QStringLiteral("12,50"));
    key(Qt::Key_Return);
    journal().post();
    // Amounts are ten-thousandths: 12,50 * 10000 = 125000.
    EXPECT_EQ(store.query(QStringLiteral("SELECT \"Rechnungsbetrag Netto\" FROM Rechnungen")).at(0).at(0).toLongLong(), 125000);

    // Cleared so that the count below covers the refused entry alone.
    messages.clear();
    QTest::keyClicks(grid(), QStringLiteral("abc"));
    key(Qt::Key_Return);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.value(0).contains(QStringLiteral("abc"))) << messages.value(0).toStdString();
    EXPECT_EQ(store.query(QStringLiteral("SELECT \"Rechnungsbetrag Netto\" FROM Rechnungen")).at(0).at(0).toLongLong(), 125000);
    auto *editor = qobject_cast<QLineEdit *>(grid()->editor());
    ASSERT_NE(editor, nullptr);
    // The editor stays open with the refused text, so the user can correct it; the store still has
    // the earlier amount.
    EXPECT_EQ(editor->text(), QStringLiteral("abc"));
}

TEST_F(BookingRulesTest, aTextPastedIntoACellWithLineBreaksAndTabsIsStoredOnOneLine)
{
    const qint64 id = store.addBooking(QStringLiteral("alt"), miete, 37750, 37750, 100);
    startFocused();
    grid()->setSelectedIndex(JournalGrid::Fima);
    key(Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(grid()->editor());
    ASSERT_NE(editor, nullptr);
    // Selected so that the pasted text replaces the old one.
    editor->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("Müller\r\nBau\tGmbH\n"));
    // Sent to the editor, which is where the paste happens, and not to the grid.
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // The pair of carriage return and line feed becomes one space, the tab another, and the final
    // line feed leaves a space at the end.
    EXPECT_EQ(editor->text(), QStringLiteral("Müller Bau GmbH "));
    key(Qt::Key_Return);
    journal().post();
    EXPECT_EQ(store.query(QStringLiteral("SELECT Fima FROM Rechnungen WHERE ID=%1").arg(id)).at(0).at(0).toString(),
              QStringLiteral("Müller Bau GmbH "));
}

TEST_F(BookingRulesTest, aStoredTextWithLineBreaksShowsOnOneLineInItsCell)
{
    // Written by another program: breaks the grid's editors would never let in.
    const qint64 account = store.addAccount(QStringLiteral("Büro"));
    // The account's name holds a carriage return and a line feed, which must show as one space
    // both in the grid and in the selector.
    store.exec(QStringLiteral("UPDATE Art SET Art = 'Büro' || char(13, 10) || 'bedarf' WHERE ID = %1").arg(account));
    store.addBooking(QStringLiteral("x"), int(account), 37750, 37750, 100);
    store.exec(QStringLiteral("UPDATE Rechnungen SET Fima = 'Zeile 1' || char(10) || 'Zeile 2' || char(9) || 'Ende'"));
    startFocused();
    ASSERT_EQ(journal().recordCount(), 1);
    EXPECT_EQ(grid()->cellText(0, JournalGrid::Fima), QStringLiteral("Zeile 1 Zeile 2 Ende"));
    EXPECT_EQ(grid()->cellText(0, JournalGrid::Konto), QStringLiteral("Büro bedarf"));
    EXPECT_GE(MainForm->ComboBox1->findText(QStringLiteral("Büro bedarf")), 0) << "the account selector too";
    // Only what is typed is made one line: the store keeps what it holds.
    EXPECT_EQ(store.query(QStringLiteral("SELECT Fima FROM Rechnungen")).at(0).at(0).toString(),
              QStringLiteral("Zeile 1\nZeile 2\tEnde"));
}

TEST_F(BookingRulesTest, theIncomeAccountCannotBeDeletedAndOthersLeaveTheirBookings)
{
    const qint64 booking = store.addBooking(QStringLiteral("Miete Mai"), miete, 37750, 37750, 100);
    startFocused();
    Table &art = MainForm->KTArt1;
    art.first();
    ASSERT_EQ(art.fieldByName(QStringLiteral("ID"))->asInteger(), 1);
    // The refusal ends in an EAbort, which is swallowed here so that the message can be compared.
    // The row with ID 1 must still be in the store.
    EXPECT_EQ(messagesShownBy([&] { try { art.deleteRecord(); } catch (const EAbort &) {} }),
              QStringList{QStringLiteral("Dieses Konto kann nicht gelöscht werden.")});
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Art WHERE ID=1")).at(0).at(0).toInt(), 1);

    art.next();
    ASSERT_EQ(art.fieldByName(QStringLiteral("ID"))->asInteger(), miete);
    art.deleteRecord();
    // The account was deleted through KTArt1, so the second table is refreshed, the selector
    // loaded and the filter applied again before the checks look at them.
    MainForm->KTArt2.refresh();
    MainForm->LoadKonten();
    MainForm->ApplyJournalFilter();
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Rechnungen WHERE ID=%1").arg(booking)).at(0).at(0).toInt(), 1);
    // The booking is still listed under all accounts, but its account name is empty because the
    // lookup finds no account.
    ASSERT_EQ(journal().recordCount(), 1);
    EXPECT_EQ(journal().fieldByName(QStringLiteral("LU_ArtRechnung"))->asString(), QString());
    // The entry for all accounts and the income account are left.
    EXPECT_EQ(MainForm->ComboBox1->count(), 2);
    chooseAccount(1); // Einnahmen: the orphaned booking is not there
    EXPECT_EQ(journal().recordCount(), 0);
}

} // namespace
