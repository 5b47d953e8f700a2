// The accounts dialog and the refresh of the account list after it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "base/datetime.h"
#include "dialoghelpers.h"
#include "journal/qd1u1.h"
#include "journal/qd1u11.h"
#include "masterdata/qd1u3.h"
#include "session/sharedstate.h"
#include "support/appfixture.h"
#include "ui/confirmation.h"
#include "ui/datagrid.h"
#include "ui/recordnavigator.h"

namespace {

// Drives the modal KontoForm through the real main window and checks what arrives in the store,
// the account selector and the journal. A test seeds the store, calls start(), then hands
// openAccounts() an answer that runs while the dialog is open and has to close it; the checks on
// the result follow once the dialog is gone. The forms are globals, so the static helpers and the
// lambdas without captures reach them directly. The expectations count on an account "Einnahmen"
// that the store holds without being told, as row 0 of the grid and entry 1 of the selector, after
// "*".
QStringList items(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

class AccountsDialogTest : public AppFixture
{
protected:
    // The base fixture comes up first, then the hook that records each question and answers it
    // from confirmDeletes, so no test has to click through a confirmation window.
    void SetUp() override
    {
        AppFixture::SetUp();
        SetConfirmationHookForTesting([this](QWidget *, const QString &text) {
            questions << text;
            return confirmDeletes;
        });
    }
    void TearDown() override
    {
        // The hook holds this. It has to go before the fixture does, or a question in a later test
        // would call into a destroyed object.
        SetConfirmationHookForTesting({});
        AppFixture::TearDown();
    }

    // The answer is queued before the menu action, because trigger() does not come back until the
    // modal dialog is closed; queued afterwards it would never run.
    void openAccounts(std::function<void()> answer)
    {
        AnswerModal(KontoForm, std::move(answer));
        MainForm->Konten1->trigger();
        ProcessEvents();
    }

    // Stands the grid on a row and types a new name over the cell, as the user does.
    static void typeName(int row, const QString &name)
    {
        // Leaves the editor open with the name typed but not confirmed, so the caller decides how
        // the pending text gets saved. The assertion below leaves this helper alone, not the
        // lambda that called it.
        DataGrid *grid = KontoForm->DBGrid1;
        grid->setFocus();
        MainForm->KTArt1.moveTo(row);
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget *editor = grid->editor();
        ASSERT_NE(editor, nullptr);
        // With the old text selected, the first key replaces it. An empty name types nothing,
        // which leaves the editor open on the old text.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->selectAll();
        TypeText(editor, name);
    }

    // Walks the journal from its first row and returns the looked-up account name of the first
    // booking with this Fima. The walk moves the table's own cursor and leaves it on the match, or
    // at the end.
    QString bookingAccountShown(const QString &fima) const
    {
        Table &journal = MainForm->KTRechnungen1;
        for (journal.first(); !journal.eof(); journal.next()) {
            if (journal.fieldByName(QStringLiteral("Fima"))->asString() == fima)
                return journal.fieldByName(QStringLiteral("LU_ArtRechnung"))->asString();
        }
        // An empty name is a valid result for a booking whose account is gone, so a booking that
        // is missing altogether is reported as a failure of its own.
        ADD_FAILURE() << "booking not shown: " << fima.toStdString();
        return QString();
    }

    // Reads with SQL past the program's tables, so a name shows up here once it is written, not
    // while it is just typed.
    QStringList accountsInStore() const
    {
        QStringList names;
        for (const auto &row : store.query(QStringLiteral("SELECT Art FROM Art ORDER BY ID")))
            names << row[0].toString();
        return names;
    }

    QStringList questions;
    // Read at the moment of each question, so a test can change it after start().
    bool confirmDeletes = true;
};

TEST_F(AccountsDialogTest, showsTheAccountsTableInOneColumnWithNavigatorAndOk)
{
    start();
    openAccounts([] {
        EXPECT_EQ(KontoForm->windowTitle(), QStringLiteral("Stammdaten - Konten"));
        EXPECT_EQ(KontoForm->size(), QSize(348, 380));
        // The grid's 339 pixels and the 41 of Panel1 below it fill the form's height of 380.
        EXPECT_EQ(KontoForm->DBGrid1->geometry(), QRect(0, 0, 348, 339));
        EXPECT_EQ(KontoForm->DBGrid1->dataSource(), &MainForm->DSart1);
        // Fatal, because the next lines read column 0. It ends just the answer; AnswerModal then
        // reports the dialog left open and closes it.
        ASSERT_EQ(KontoForm->DBGrid1->columnCount(), 1);
        EXPECT_EQ(KontoForm->DBGrid1->column(0).fieldName, QStringLiteral("Art"));
        EXPECT_EQ(KontoForm->DBGrid1->column(0).title, QStringLiteral("Bezeichnung"));
        EXPECT_EQ(KontoForm->DBGrid1->columnWidth(0), 317);
        EXPECT_TRUE(KontoForm->DBGrid1->options() & GridOption::ColumnResize);
        EXPECT_TRUE(KontoForm->DBGrid1->options() & GridOption::ConfirmDelete);
        EXPECT_EQ(KontoForm->DBGrid1->font().pixelSize(), 11);
        EXPECT_EQ(KontoForm->DBNavigator1->geometry(), QRect(8, 8, 228, 25));
        EXPECT_EQ(KontoForm->DBNavigator1->dataSource(), &MainForm->DSart1);
        EXPECT_EQ(KontoForm->BitBtn1->geometry(), QRect(256, 8, 81, 25));
        EXPECT_EQ(KontoForm->BitBtn1->text(), QStringLiteral("Ok"));
        EXPECT_TRUE(KontoForm->BitBtn1->isDefault());
        EXPECT_EQ(KontoForm->Panel1->geometry(), QRect(0, 339, 348, 41));
        Click(KontoForm->BitBtn1);
    });
    EXPECT_FALSE(KontoForm->isVisible());
}

TEST_F(AccountsDialogTest, renamingAnAccountShowsTheNewNameInTheJournal)
{
    // The key the store hands back ties the booking to the account, so a rename has to reach the
    // booking through the lookup and not through the booking's own row.
    const qint64 buero = store.addAccount(QStringLiteral("Büro"));
    store.addBooking(QStringLiteral("Papier"), int(buero), EncodeDate(2003, 5, 10), EncodeDate(2003, 5, 12), 125000);
    start(QDate(2003, 5, 22));
    // Pins the old name first; without it the later check could not tell a refresh from a name
    // that was there all along.
    ASSERT_EQ(bookingAccountShown(QStringLiteral("Papier")), QStringLiteral("Büro"));

    openAccounts([] {
        // Row 1 is "Büro", since "Einnahmen" takes row 0. No Return follows, so the click on Ok
        // meets a cell still being edited.
        typeName(1, QStringLiteral("Bürobedarf"));
        Click(KontoForm->BitBtn1);
    });

    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // Two names in key order show that the row itself was renamed and no second one was added.
    EXPECT_EQ(accountsInStore(), QStringList({QStringLiteral("Einnahmen"), QStringLiteral("Bürobedarf")}));
    EXPECT_EQ(bookingAccountShown(QStringLiteral("Papier")), QStringLiteral("Bürobedarf"));
    EXPECT_EQ(items(MainForm->ComboBox1),
              QStringList({QStringLiteral("*"), QStringLiteral("Einnahmen"), QStringLiteral("Bürobedarf")}));
}

TEST_F(AccountsDialogTest, aNamePastedWithALineBreakIsStoredOnOneLine)
{
    store.addAccount(QStringLiteral("Büro"));
    start(QDate(2003, 5, 22));
    openAccounts([] {
        // Opens the editor on row 1 and changes nothing, so that the paste below is the sole
        // input.
        typeName(1, QString());
        auto *editor = qobject_cast<QLineEdit *>(KontoForm->DBGrid1->editor());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("Büro-\nbedarf\r\n"));
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        // The lone \n and the pair \r\n each become one blank. The blank at the end stays, and the
        // store is expected to keep it too.
        EXPECT_EQ(editor->text(), QStringLiteral("Büro- bedarf "));
        Click(KontoForm->BitBtn1);
    });
    EXPECT_EQ(accountsInStore(), QStringList({QStringLiteral("Einnahmen"), QStringLiteral("Büro- bedarf ")}));
}

// close() goes round the Ok button, so saving the open cell must not depend on that button's
// click.
TEST_F(AccountsDialogTest, aPendingRenameIsSavedWhenTheDialogIsClosedByTheTitleBar)
{
    store.addAccount(QStringLiteral("Büro"));
    start();
    openAccounts([] {
        typeName(1, QStringLiteral("Miete"));
        KontoForm->close();
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_FALSE(KontoForm->isVisible());
    EXPECT_EQ(accountsInStore(), QStringList({QStringLiteral("Einnahmen"), QStringLiteral("Miete")}));
    // Entry 2 follows "*" and "Einnahmen".
    EXPECT_EQ(MainForm->ComboBox1->itemText(2), QStringLiteral("Miete"));
}

TEST_F(AccountsDialogTest, escapeDoesNotCloseTheDialog)
{
    start();
    // Starts as false, so an answer that never ran fails the test. The state has to be noted
    // inside the answer, as the dialog is closed by the time of the check.
    bool stillOpen = false;
    openAccounts([&] {
        QTest::keyClick(KontoForm->BitBtn1, Qt::Key_Escape);
        ProcessEvents();
        stillOpen = KontoForm->isVisible();
        Click(KontoForm->BitBtn1);
    });
    EXPECT_TRUE(stillOpen);
}

TEST_F(AccountsDialogTest, anAccountInsertedWithTheNavigatorJoinsTheSelector)
{
    start();
    openAccounts([] {
        QAbstractButton *insert = KontoForm->DBNavigator1->button(NavigatorButton::Insert);
        ASSERT_NE(insert, nullptr);
        Click(insert);
        // Without the Insert state the text below would be typed over an existing account.
        ASSERT_EQ(MainForm->KTArt1.state(), DataSetState::Insert);
        QWidget *grid = KontoForm->DBGrid1;
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_NE(KontoForm->DBGrid1->editor(), nullptr);
        TypeText(KontoForm->DBGrid1->editor(), QStringLiteral("Telefon"));
        Click(KontoForm->BitBtn1);
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_TRUE(accountsInStore().contains(QStringLiteral("Telefon")));
    EXPECT_TRUE(items(MainForm->ComboBox1).contains(QStringLiteral("Telefon")));
    // Browse shows that the new row was posted on closing and not left open in the table.
    EXPECT_EQ(MainForm->KTArt1.state(), DataSetState::Browse);
}

TEST_F(AccountsDialogTest, closingReturnsTheSelectorToAllAccountsForTheSamePeriod)
{
    store.addAccount(QStringLiteral("Büro"));
    start(QDate(2003, 5, 22));
    MainForm->ComboBox3->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // test emits it by hand. Entry 1 counted from 0 is February, hence the period checked below.
    emit MainForm->ComboBox3->activated(1);
    MainForm->ComboBox1->setCurrentIndex(2);
    emit MainForm->ComboBox1->activated(2);
    ASSERT_EQ(KontoIndex, 2);

    openAccounts([] { KontoForm->close(); });

    // The refresh rebuilds the list of accounts, so the chosen entry falls back to "*", while
    // February stays as the period.
    EXPECT_EQ(MainForm->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(KontoIndex, 0);
    EXPECT_EQ(QDateFromDate(PeriodFrom), QDate(2003, 2, 1));
    EXPECT_EQ(QDateFromDate(PeriodTo), QDate(2003, 2, 28));
    EXPECT_FALSE(MainForm->DBNavigator1->isEnabled());
}

TEST_F(AccountsDialogTest, deletingAnAccountUsedByBookingsLeavesThemInTheStore)
{
    const qint64 buero = store.addAccount(QStringLiteral("Büro"));
    store.addBooking(QStringLiteral("Papier"), int(buero), EncodeDate(2003, 5, 10), EncodeDate(2003, 5, 12), 125000);
    start(QDate(2003, 5, 22));

    openAccounts([] {
        MainForm->KTArt1.moveTo(1);
        Click(KontoForm->DBNavigator1->button(NavigatorButton::Delete));
        Click(KontoForm->BitBtn1);
    });

    EXPECT_EQ(questions, QStringList{QStringLiteral("Datensatz löschen?")});
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(accountsInStore(), QStringList{QStringLiteral("Einnahmen")});
    // Asks for the raw key, because the journal shows no more than the name looked up from it.
    const auto bookings = store.query(QStringLiteral("SELECT ArtRechnung FROM Rechnungen WHERE Fima = 'Papier'"));
    ASSERT_EQ(bookings.size(), 1u);
    EXPECT_EQ(bookings[0][0].toLongLong(), buero);
    // The booking keeps a key that no account has now, so the lookup finds no name. A booking that
    // had vanished would fail inside the helper instead.
    EXPECT_EQ(bookingAccountShown(QStringLiteral("Papier")), QString());
    EXPECT_EQ(items(MainForm->ComboBox1), QStringList({QStringLiteral("*"), QStringLiteral("Einnahmen")}));
}

TEST_F(AccountsDialogTest, aDeclinedDeleteKeepsTheAccount)
{
    store.addAccount(QStringLiteral("Büro"));
    start();
    confirmDeletes = false;
    openAccounts([] {
        MainForm->KTArt1.moveTo(1);
        Click(KontoForm->DBNavigator1->button(NavigatorButton::Delete));
        Click(KontoForm->BitBtn1);
    });
    // One question shows that the delete was asked about and declined, not just ignored.
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(accountsInStore(), QStringList({QStringLiteral("Einnahmen"), QStringLiteral("Büro")}));
}

TEST_F(AccountsDialogTest, deletingTheIncomeAccountIsRefusedWithMessage3)
{
    store.addAccount(QStringLiteral("Büro"));
    start();
    QString messageShown;
    openAccounts([&] {
        MainForm->KTArt1.moveTo(0);
        // Queued from inside the running answer and ahead of the click, because the click on
        // Delete does not return until ErrorForm1 is closed.
        AnswerModal(ErrorForm1, [&] {
            messageShown = ErrorForm1->StaticText1->text();
            Click(ErrorForm1->BitBtn1);
        });
        Click(KontoForm->DBNavigator1->button(NavigatorButton::Delete));
        EXPECT_TRUE(KontoForm->isVisible());
        Click(KontoForm->BitBtn1);
    });
    // The question comes even for this account; the refusal follows after the user has said yes.
    EXPECT_EQ(questions, QStringList{QStringLiteral("Datensatz löschen?")});
    EXPECT_EQ(messageShown, QStringLiteral("Dieses Konto kann nicht gelöscht werden."));
    EXPECT_EQ(ErrorForm1->ErrorIndex, 3);
    EXPECT_TRUE(messages.isEmpty()) << "the refusal is silent after message 3";
    EXPECT_EQ(accountsInStore(), QStringList({QStringLiteral("Einnahmen"), QStringLiteral("Büro")}));
}

TEST_F(AccountsDialogTest, ctrlDelInTheGridAsksAndPassesTheSameRule)
{
    start();
    openAccounts([] {
        MainForm->KTArt1.moveTo(0);
        AnswerModal(ErrorForm1, [] { Click(ErrorForm1->BitBtn1); });
        KontoForm->DBGrid1->setFocus();
        // The key takes a different way in than the navigator's button, yet has to meet the same
        // question and the same refusal.
        QTest::keyClick(KontoForm->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        Click(KontoForm->BitBtn1);
    });
    EXPECT_EQ(questions, QStringList{QStringLiteral("Datensatz löschen?")});
    EXPECT_EQ(accountsInStore(), QStringList{QStringLiteral("Einnahmen")});
}

} // namespace

namespace {

class AccountsDialogOrderTest : public AccountsDialogTest {};

// Checks an order of steps: the open cell has to be posted before the journal looks its names up
// again, or the column would still read "Büro".
TEST_F(AccountsDialogOrderTest, aRenameLeftPendingByTheTitleBarReachesTheJournalsKontoColumn)
{
    const qint32 buero = qint32(store.addAccount(QStringLiteral("Büro")));
    store.addBooking(QStringLiteral("Papier"), buero, 37750, 37750, 100);
    start();
    openAccounts([] {
        typeName(1, QStringLiteral("Bürobedarf"));
        KontoForm->close();
    });
    EXPECT_EQ(bookingAccountShown(QStringLiteral("Papier")), QStringLiteral("Bürobedarf"));
}

TEST_F(AccountsDialogOrderTest, anAccountInsertedAboveOthersStandsInKeyOrderAfterTheDialog)
{
    store.addAccount(QStringLiteral("Büro"));
    start();
    openAccounts([] {
        // Standing on the first row puts the new one above "Büro" in the grid, so grid order and
        // key order differ until the list is read again.
        MainForm->KTArt1.first();
        Click(KontoForm->DBNavigator1->button(NavigatorButton::Insert));
        QWidget *grid = KontoForm->DBGrid1;
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_NE(KontoForm->DBGrid1->editor(), nullptr);
        TypeText(KontoForm->DBGrid1->editor(), QStringLiteral("Telefon"));
        Click(KontoForm->BitBtn1);
    });
    EXPECT_EQ(items(MainForm->ComboBox1), QStringList({QStringLiteral("*"), QStringLiteral("Einnahmen"),
                                                       QStringLiteral("Büro"), QStringLiteral("Telefon")}));
    // The last entry's ID is one above that of entry 1: the new account took the next key although
    // it was inserted at the top.
    EXPECT_EQ(KontenListe.back().ID, KontenListe[1].ID + 1);
}

TEST_F(AccountsDialogTest, ctrlTabTakesTheFocusFromTheGridToTheOkButton)
{
    writeIni("");
    start();
    QWidget *focusAfter = nullptr;
    openAccounts([&] {
        KontoForm->activateWindow();
        // QApplication::focusWidget() reports a widget of the active window, so the test waits for
        // activation before it relies on the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(KontoForm));
        KontoForm->DBGrid1->setFocus(Qt::TabFocusReason);
        ProcessEvents();
        QTest::keyClick(KontoForm->DBGrid1, Qt::Key_Tab, Qt::ControlModifier);
        focusAfter = QApplication::focusWidget();
        // The Return goes to whatever holds the focus now; the dialog closes by it if that is the
        // Ok button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(focusAfter, KontoForm->BitBtn1);
    EXPECT_FALSE(KontoForm->isVisible()) << "Enter on the OK button closed the dialog";
}

} // namespace
