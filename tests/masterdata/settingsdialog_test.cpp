// The settings dialog and the reload the main window runs after it.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QFile>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialoghelpers.h"
#include "journal/qd1u1.h"
#include "masterdata/dialogframe.h"
#include "masterdata/qd1u6.h"
#include "session/sharedstate.h"
#include "support/appfixture.h"
#include "support/filefaults.h"

namespace {

// Drives the modal SetupForm1 and follows its values through four places: the boxes, the globals
// DbPathName, UstSatz and UstRate, the settings file, and the main window after its reload. As the
// tests pin it down, OK first has to get a pending booking stored and the rate converted; if
// either fails, nothing is taken and the dialog stays open. After that the values go to memory,
// then to the file, and a successful write is followed by a reload. Most tests write the settings
// file before start(), because its absence changes what OK achieves. The later fixtures reuse
// openSettings() for tables of rates and for the file dialog.
class SettingsDialogTest : public AppFixture
{
protected:
    // Opens the dialog from the menu; answer runs while it is open and must close it.
    void openSettings(std::function<void()> answer)
    {
        // Queued ahead of the trigger, which returns after the dialog has closed. A test can
        // therefore check the main window's reload right after this helper.
        AnswerModal(SetupForm1, std::move(answer));
        MainForm->Einstellungen1->trigger();
        ProcessEvents();
    }

    // Moves the main window away from its fresh state: another month, one account chosen.
    void leaveFreshState()
    {
        MainForm->ComboBox3->setCurrentIndex(1);
        // setCurrentIndex() alone does not emit activated(), so the signal that stands for the
        // user's choice is sent by hand.
        emit MainForm->ComboBox3->activated(1);
        MainForm->ComboBox1->setCurrentIndex(1);
        emit MainForm->ComboBox1->activated(1);
        // These assertions make sure the state really differs from a fresh one. They leave this
        // helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(QDateFromDate(PeriodFrom), QDate(2003, 2, 1));
        ASSERT_EQ(KontoIndex, 1);
    }
};

TEST_F(SettingsDialogTest, showsTheCurrentPathAndRateWithTheDialogFrame)
{
    // A rate of 16 differs from the 20 that applies without an entry, so the box can have it from
    // the file alone.
    writeIni("[sys]\ndbpathname=qd1.mdb\nustsatz=16\n");
    start();
    openSettings([] {
        EXPECT_EQ(SetupForm1->windowTitle(), QStringLiteral("Einstellungen"));
        EXPECT_EQ(SetupForm1->size(), QSize(410, 124));
        EXPECT_EQ(SetupForm1->Edit1->text(), QStringLiteral("qd1.mdb"));
        EXPECT_EQ(SetupForm1->Edit2->text(), QStringLiteral("16"));
        EXPECT_FALSE(SetupForm1->Accepted);
        EXPECT_EQ(SetupForm1->Edit1->geometry(), QRect(88, 8, 281, 24));
        EXPECT_EQ(SetupForm1->Edit2->geometry(), QRect(88, 40, 49, 24));
        EXPECT_EQ(SetupForm1->Button1->geometry(), QRect(376, 8, 25, 25));
        // The panel's 83 + 41 pixels end at the form's height of 124.
        EXPECT_EQ(SetupForm1->Panel1->geometry(), QRect(0, 83, 410, 41));
        EXPECT_EQ(SetupForm1->Label1->text(), QStringLiteral("Datenbank:"));
        EXPECT_EQ(SetupForm1->Label3->text(), QStringLiteral("UST-Satz %:"));
        EXPECT_EQ(SetupForm1->Edit1->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(SetupForm1->Edit1->font().pixelSize(), 13);
        EXPECT_TRUE(SetupForm1->BitBtn1->isDefault());
        EXPECT_EQ(SetupForm1->BitBtn2->text(), QStringLiteral("Abbrechen"));
        const Qt::WindowFlags flags = SetupForm1->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
        // Equal limits mean that the user cannot resize the dialog.
        EXPECT_EQ(SetupForm1->minimumSize(), SetupForm1->maximumSize());
        // The panel's buttons first, then the path, "..." and the rate.
        EXPECT_EQ(SetupForm1->BitBtn1->nextInFocusChain(), SetupForm1->BitBtn2);
        QWidget *w = SetupForm1->BitBtn2;
        // The casts give the braced list one element type; the three widgets have different
        // classes.
        for (QWidget *expected : {static_cast<QWidget *>(SetupForm1->Edit1),
                                  static_cast<QWidget *>(SetupForm1->Button1),
                                  static_cast<QWidget *>(SetupForm1->Edit2)}) {
            // Takes at least one step, so a widget is not found as its own successor, and passes
            // over widgets that Tab does not stop at.
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus));
            EXPECT_EQ(w, expected);
        }
        Click(SetupForm1->BitBtn2);
    });
}

TEST_F(SettingsDialogTest, okWithUnchangedValuesWritesAndReloadsEverything)
{
    writeIni("");
    store.addAccount(QStringLiteral("Büro"));
    start(QDate(2003, 5, 22));
    ASSERT_NO_FATAL_FAILURE(leaveFreshState());
    // The file start() worked with is replaced by a bare section, so an OK that skipped the write
    // because nothing changed would be noticed.
    QFile::remove(iniPath());
    writeIni("[sys]\n"); // the write after OK must put all three keys back

    openSettings([] { Click(SetupForm1->BitBtn1); });

    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_TRUE(SetupForm1->Accepted);
    EXPECT_EQ(readIni(), QByteArray("[sys]\ndbpathname=qd1.mdb\nkontolookuplen=15\nustsatz=20\n"));
    // The reload returns to the month of the start date, 22 May 2003. February and the chosen
    // account, set by leaveFreshState(), are both gone.
    EXPECT_EQ(QDateFromDate(PeriodFrom), QDate(2003, 5, 1));
    EXPECT_EQ(QDateFromDate(PeriodTo), QDate(2003, 5, 31));
    // Months count from 0 in this box, so 4 is May.
    EXPECT_EQ(MainForm->ComboBox3->currentIndex(), 4);
    EXPECT_EQ(MainForm->ComboBox1->currentText(), QStringLiteral("*"));
    EXPECT_EQ(KontoIndex, 0);
    EXPECT_TRUE(MainForm->qdDb1.connected());
}

TEST_F(SettingsDialogTest, okWhoseWriteFailsOnAFullDiskLeavesTheSettingsFileAsItWasAndSaysSo)
{
    const QByteArray before = "[sys]\ndbpathname=qd1.mdb\nkontolookuplen=15\nustsatz=16\n";
    writeIni(before);
    start();
    // Makes sure that starting did not already rewrite the file; otherwise the comparison after
    // the failed write would prove nothing.
    ASSERT_EQ(readIni(), before);
    {
        // The old text has 54 bytes, so the limit is 58. The new path grows from 7 to 30
        // characters, which makes the new text 77 bytes long and the write fail part of the way.
        // The limit lives in this block so that it is lifted before the checks.
        const FileSizeLimit limit(before.size() + 4);
        openSettings([] {
            TypeInto(SetupForm1->Edit1, QStringLiteral("/srv/buchhaltung/daten/qd1.mdb"));
            TypeInto(SetupForm1->Edit2, QStringLiteral("19"));
            Click(SetupForm1->BitBtn1);
        });
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("nach %1 kann nicht geschrieben werden.").arg(iniPath()));
    // Not cut short and not half new: the old file has to survive the failed write byte for byte.
    EXPECT_EQ(readIni(), before);
    // No reload: still on the store it had, with the accepted values in memory.
    EXPECT_EQ(MainForm->qdDb1.openedPath(), store.path());
    // Memory and file disagree on purpose here: 19 was accepted, while the file still says 16.
    EXPECT_EQ(UstSatz, 19);
}

TEST_F(SettingsDialogTest, enterInTheRateBoxActsAsOk)
{
    writeIni("");
    start();
    openSettings([] {
        TypeInto(SetupForm1->Edit2, QStringLiteral("7"));
        QTest::keyClick(SetupForm1->Edit2, Qt::Key_Return);
    });
    EXPECT_FALSE(SetupForm1->isVisible());
    EXPECT_EQ(UstSatz, 7);
    // The newline in the pattern keeps a rate of 70 from passing as 7.
    EXPECT_TRUE(readIni().contains("ustsatz=7\n"));
}

TEST_F(SettingsDialogTest, cancelAndEscapeTakeNothingAndReloadNothing)
{
    writeIni("");
    start();
    ASSERT_NO_FATAL_FAILURE(leaveFreshState());
    const QByteArray iniBefore = readIni();
    // Both ways run on the same window, so the second round also shows that the first left nothing
    // behind.
    for (bool byEscape : {false, true}) {
        openSettings([byEscape] {
            TypeInto(SetupForm1->Edit1, QStringLiteral("anders.mdb"));
            TypeInto(SetupForm1->Edit2, QStringLiteral("7"));
            if (byEscape)
                QTest::keyClick(SetupForm1->Edit2, Qt::Key_Escape);
            else
                Click(SetupForm1->BitBtn2);
        });
        EXPECT_FALSE(SetupForm1->isVisible());
        EXPECT_FALSE(SetupForm1->Accepted);
        EXPECT_EQ(DbPathName, QStringLiteral("qd1.mdb"));
        EXPECT_EQ(UstSatz, 20);
        EXPECT_EQ(readIni(), iniBefore);
        // leaveFreshState() set this to 1 and a reload would set it to 0, which makes it the sign
        // of a reload.
        EXPECT_EQ(KontoIndex, 1) << "no reload after Cancel";
    }
}

TEST_F(SettingsDialogTest, withoutASettingsFileTheEnteredValuesAreLost)
{
    start();
    ASSERT_FALSE(QFile::exists(iniPath()));
    // The typed name gets a real store behind it, so a file that cannot be opened is ruled out as
    // the reason why the path is not kept.
    QFile::copy(store.path(), store.folder() + QStringLiteral("anders.mdb"));

    openSettings([] {
        TypeInto(SetupForm1->Edit1, QStringLiteral("anders.mdb"));
        TypeInto(SetupForm1->Edit2, QStringLiteral("7"));
        Click(SetupForm1->BitBtn1);
    });

    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_TRUE(SetupForm1->Accepted);
    // OK accepted the values, but with no file to carry them the reload falls back to the
    // defaults. The user sees no message, and OK does not create the file either.
    EXPECT_EQ(DbPathName, QStringLiteral("qd1.mdb"));
    EXPECT_EQ(UstSatz, 20);
    EXPECT_EQ(UstRate, 0.2f);
    EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(SettingsDialogTest, aPathPastedWithALineBreakIsTakenAndWrittenOnOneLine)
{
    writeIni("");
    start();
    // A store under the cleaned name has to exist, because the reload after OK opens it.
    QFile::copy(store.path(), store.folder() + QStringLiteral("Büro Daten.mdb"));
    openSettings([] {
        SetupForm1->Edit1->setFocus();
        SetupForm1->Edit1->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("Büro\r\nDaten.mdb"));
        QTest::keyClick(SetupForm1->Edit1, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(SetupForm1->Edit1->text(), QStringLiteral("Büro Daten.mdb"));
        Click(SetupForm1->BitBtn1);
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(DbPathName, QStringLiteral("Büro Daten.mdb"));
    // The umlaut is compared in its UTF-8 bytes, the encoding the file has to be written in.
    EXPECT_EQ(readIni(), QStringLiteral("[sys]\ndbpathname=Büro Daten.mdb\nkontolookuplen=15\nustsatz=20\n").toUtf8());
    EXPECT_TRUE(MainForm->qdDb1.connected());
}

TEST_F(SettingsDialogTest, aNewPathSwitchesToThatStore)
{
    writeIni("");
    // A second store with an account of its own, so the selector can tell which of the two was
    // read.
    TestStore other;
    other.addAccount(QStringLiteral("Nur im anderen Bestand"));
    start();

    openSettings([&other] {
        TypeInto(SetupForm1->Edit1, other.path());
        Click(SetupForm1->BitBtn1);
    });

    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(DbPathName, other.path());
    EXPECT_TRUE(readIni().contains(("dbpathname=" + other.path() + "\n").toUtf8()));
    // "*", "Einnahmen" and the other store's account. The assertion protects the access to entry
    // 2.
    ASSERT_EQ(MainForm->ComboBox1->count(), 3);
    EXPECT_EQ(MainForm->ComboBox1->itemText(2), QStringLiteral("Nur im anderen Bestand"));
}

TEST_F(SettingsDialogTest, aPendingBookingThatCannotBeStoredKeepsTheDialogOpenAndTakesNothing)
{
    writeIni("");
    TestStore other;
    const qint64 id = store.addBooking(QStringLiteral("alt"), 1, 37750, 37750, 500);
    // Makes the store refuse each change of a booking with the text 'gesperrt', which stands in
    // for any failure while posting.
    store.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Rechnungen "
                              "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    start();
    ASSERT_EQ(MainForm->KTRechnungen1.recordCount(), 1);
    // The row stays in edit state with its text changed, so OK has to store it before it may
    // switch to another store.
    MainForm->KTRechnungen1.edit();
    MainForm->KTRechnungen1.fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("neu"));
    const QByteArray iniBefore = readIni();

    // These copies are taken between the two clicks on OK. Once the second has succeeded, the
    // state after the refusal can no longer be seen.
    bool stayedOpen = false;
    QString pathShown, rateShown, pathInMemory;
    qint32 rateInMemory = 0;
    QByteArray iniAfterRefusal;
    QStringList messagesAfterRefusal;
    openSettings([&] {
        TypeInto(SetupForm1->Edit1, other.path());
        TypeInto(SetupForm1->Edit2, QStringLiteral("7"));
        Click(SetupForm1->BitBtn1);
        ProcessEvents();
        stayedOpen = SetupForm1->isVisible();
        pathShown = SetupForm1->Edit1->text();
        rateShown = SetupForm1->Edit2->text();
        pathInMemory = DbPathName;
        rateInMemory = UstSatz;
        iniAfterRefusal = readIni();
        messagesAfterRefusal = messages;
        // Another try once the store takes the booking again.
        store.exec(QStringLiteral("DROP TRIGGER refuse"));
        // The typed path and rate are still in the boxes, so this click needs no new input.
        Click(SetupForm1->BitBtn1);
    });

    ASSERT_EQ(messagesAfterRefusal.size(), 1);
    EXPECT_TRUE(messagesAfterRefusal[0].contains(QStringLiteral("gesperrt"))) << messagesAfterRefusal[0].toStdString();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(pathShown, other.path());
    EXPECT_EQ(rateShown, QStringLiteral("7"));
    EXPECT_EQ(pathInMemory, QStringLiteral("qd1.mdb")) << "nothing taken while the booking is pending";
    EXPECT_EQ(rateInMemory, 20);
    EXPECT_EQ(iniAfterRefusal, iniBefore);

    // The second OK stored the booking in the store it belongs to, then took the values.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(SetupForm1->Accepted);
    EXPECT_EQ(store.query(QStringLiteral("SELECT Fima FROM Rechnungen WHERE ID=%1").arg(id)).at(0).at(0).toString(),
              QStringLiteral("neu"));
    // The booking belongs to the old store. Posting it after the switch would have written to this
    // one, or lost it.
    EXPECT_TRUE(other.query(QStringLiteral("SELECT Fima FROM Rechnungen")).empty());
    EXPECT_EQ(UstSatz, 7);
    EXPECT_TRUE(readIni().contains(("dbpathname=" + other.path() + "\n").toUtf8()));
    EXPECT_EQ(MainForm->qdDb1.databaseName(), other.path());
}

TEST_F(SettingsDialogTest, cancelAfterARefusedPostLeavesTheBookingPendingAndTheSettingsAsTheyWere)
{
    writeIni("[sys]\nustsatz=16\n");
    store.addBooking(QStringLiteral("alt"), 1, 37750, 37750, 500);
    store.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Rechnungen "
                              "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    start();
    MainForm->KTRechnungen1.edit();
    MainForm->KTRechnungen1.fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("neu"));
    const QByteArray iniBefore = readIni();
    openSettings([] {
        // The rate itself is valid; it is the pending booking alone that makes OK refuse.
        TypeInto(SetupForm1->Edit2, QStringLiteral("7"));
        Click(SetupForm1->BitBtn1);
        ProcessEvents();
        Click(SetupForm1->BitBtn2);
    });
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(SetupForm1->Accepted);
    EXPECT_EQ(UstSatz, 16);
    EXPECT_EQ(UstRate, 0.16f);
    EXPECT_EQ(readIni(), iniBefore);
    // Cancel neither posts the booking nor throws it away: the row is still being edited and holds
    // the typed text.
    EXPECT_EQ(MainForm->KTRechnungen1.state(), DataSetState::Edit);
    EXPECT_EQ(MainForm->KTRechnungen1.fieldByName(QStringLiteral("Fima"))->asString(), QStringLiteral("neu"));
}

struct RateCase
{
    // Becomes the last part of the test's name, so it has to be unique in its list and, for
    // GoogleTest, free of blanks and signs.
    const char *name;
    const char *typed;
    qint32 rate;
    // GoogleTest finds this by the argument's type and prints the typed text for a failed case
    // instead of the struct's raw bytes.
    friend void PrintTo(const RateCase &c, std::ostream *os) { *os << '"' << c.typed << '"'; }
};

// The fixture already derives from ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring in that base a second time.
class AcceptedRateTest : public SettingsDialogTest, public ::testing::WithParamInterface<RateCase>
{
};

TEST_P(AcceptedRateTest, isTakenWrittenAndKeptAfterTheReload)
{
    writeIni("");
    start();
    const QString typed = QString::fromUtf8(GetParam().typed);
    openSettings([typed] {
        TypeInto(SetupForm1->Edit2, typed);
        Click(SetupForm1->BitBtn1);
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(UstSatz, GetParam().rate);
    // Built by the same float division as the expected value, so an exact comparison holds: 19
    // gives 19 / 100.0f.
    EXPECT_EQ(UstRate, float(GetParam().rate) / 100.0f);
    // The number is written in its plain form: "+19" goes to the file as 19 and "  16" as 16.
    EXPECT_TRUE(readIni().contains(QByteArray("ustsatz=") + QByteArray::number(GetParam().rate) + "\n"));
}

// These mark the edge of what counts as an integer: zero is a rate and not a missing one, a sign
// is allowed, and blanks may stand in front.
INSTANTIATE_TEST_SUITE_P(Rates, AcceptedRateTest,
                         ::testing::Values(RateCase{"zero", "0", 0}, RateCase{"negative", "-5", -5},
                                           RateCase{"leadingBlanks", "  16", 16},
                                           RateCase{"plusSign", "+19", 19}),
                         [](const auto &info) { return std::string(info.param.name); });

// Has no rate to expect, since nothing may be taken from such a text.
struct RefusedRateCase
{
    const char *name;
    const char *typed;
    friend void PrintTo(const RefusedRateCase &c, std::ostream *os) { *os << '"' << c.typed << '"'; }
};

class RefusedRateTest : public SettingsDialogTest, public ::testing::WithParamInterface<RefusedRateCase>
{
};

TEST_P(RefusedRateTest, takesNothingAndKeepsTheDialogOpenWithTheTypedTexts)
{
    writeIni("[sys]\nustsatz=16\n");
    start();
    const QByteArray iniBefore = readIni();
    const QString typed = QString::fromUtf8(GetParam().typed);
    bool stayedOpen = false;
    QString pathShown, rateShown;
    openSettings([&] {
        // A path that would be acceptable on its own is typed as well, to show that a bad rate
        // holds back both values.
        TypeInto(SetupForm1->Edit1, QStringLiteral("anders.mdb"));
        TypeInto(SetupForm1->Edit2, typed);
        Click(SetupForm1->BitBtn1);
        ProcessEvents();
        stayedOpen = SetupForm1->isVisible();
        pathShown = SetupForm1->Edit1->text();
        rateShown = SetupForm1->Edit2->text();
        Click(SetupForm1->BitBtn2);
    });

    // One message, with the text quoted exactly as typed: for "20 " the blank stands inside the
    // quotes.
    EXPECT_EQ(messages, QStringList{QStringLiteral("'%1' ist kein gültiger Integerwert.").arg(typed)});
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(pathShown, QStringLiteral("anders.mdb"));
    EXPECT_EQ(rateShown, typed);
    EXPECT_FALSE(SetupForm1->Accepted);
    EXPECT_EQ(DbPathName, QStringLiteral("qd1.mdb"));
    EXPECT_EQ(UstSatz, 16);
    EXPECT_EQ(UstRate, 0.16f);
    EXPECT_EQ(readIni(), iniBefore);

    // Nor does the typed path reach the file at shutdown.
    MainForm->close();
    EXPECT_FALSE(readIni().contains("anders.mdb"));
}

// A trailing blank is refused although leading ones are accepted, a fraction is not rounded, and
// an empty box does not count as 0.
INSTANTIATE_TEST_SUITE_P(Rates, RefusedRateTest,
                         ::testing::Values(RefusedRateCase{"percentSign", "20 %"},
                                           RefusedRateCase{"empty", ""},
                                           RefusedRateCase{"decimalFraction", "7,5"},
                                           RefusedRateCase{"trailingBlank", "20 "}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsDialogTest, aCorrectedRateIsTakenAfterARefusedOne)
{
    writeIni("");
    start();
    bool openAfterRefusal = false;
    openSettings([&] {
        TypeInto(SetupForm1->Edit2, QStringLiteral("20 %"));
        // The refused OK must leave the dialog usable: the next text is typed into the same open
        // window, without a new start from the menu.
        Click(SetupForm1->BitBtn1);
        ProcessEvents();
        openAfterRefusal = SetupForm1->isVisible();
        TypeInto(SetupForm1->Edit2, QStringLiteral("19"));
        Click(SetupForm1->BitBtn1);
    });
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(SetupForm1->Accepted);
    EXPECT_EQ(UstSatz, 19);
    EXPECT_TRUE(readIni().contains("ustsatz=19\n")) << "the main window saw the accepted dialog";
}

// The file dialog "...": answered inside the open settings dialog.
class FileChoiceTest : public SettingsDialogTest
{
protected:
    // Null for any other modal window, which lets it serve both as the test for a match and as the
    // cast.
    static QFileDialog *fileDialog(QWidget *modal) { return qobject_cast<QFileDialog *>(modal); }

    // Types a name into the file dialog and confirms it with Return, then waits for the dialog
    // itself to close. The completion list, which the file system model fills from a thread of
    // its own, may pop up at any time on a loaded machine and take a Return for itself; the
    // name is then confirmed again rather than the dialog left open.
    static void confirmName(QFileDialog *dialog, const QString &text)
    {
        // The object name belongs to the file dialog that Qt draws itself. A native one of the
        // platform would have no such child, and the assertion would stop here.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        TypeText(name, text);
        // The dialog may be deleted as soon as it is confirmed. The guarded pointer turns null
        // then, and name, a child of the dialog, is touched only while it is not.
        QPointer<QFileDialog> target(dialog);
        QElapsedTimer clock;
        clock.start();
        // Gives up after five seconds. AnswerModalWhen then finds the dialog still open, reports
        // it and closes it, so the test fails but does not hang.
        while (target && target->isVisible() && clock.elapsed() < 5000) {
            if (QCompleter *completer = name->completer(); completer && completer->popup()->isVisible())
                completer->popup()->hide();
            // A completion that was accepted may have changed the name, so it is typed again
            // before the next Return.
            if (name->text() != text) {
                name->selectAll();
                TypeText(name, text);
            }
            QTest::keyClick(name, Qt::Key_Return);
            // The Return may have closed or deleted the dialog, so this is asked again before
            // waiting.
            if (target && target->isVisible())
                QTest::qWait(20);
        }
    }

    // Clicks "..." and lets answer handle the file dialog.
    static void choose(std::function<void(QFileDialog *)> answer)
    {
        // Matched by type, because the file dialog need not exist before the click and there is no
        // pointer to wait for. The settings dialog is the active modal window until then and is
        // passed over.
        AnswerModalWhen([](QWidget *modal) { return fileDialog(modal) != nullptr; },
                        [answer](QWidget *modal) { answer(fileDialog(modal)); });
        Click(SetupForm1->Button1);
    }
};

TEST_F(FileChoiceTest, offersMdbFilesAndAcceptsANameThatDoesNotExistYet)
{
    start();
    const QString folder = store.folder();
    QString titleSeen;
    QStringList filtersSeen;
    QString suffixSeen;
    QString afterConfirm, afterCancel;
    openSettings([&] {
        choose([&](QFileDialog *dialog) {
            titleSeen = dialog->windowTitle();
            filtersSeen = dialog->nameFilters();
            suffixSeen = dialog->defaultSuffix();
            // The bare name below is resolved against this folder, so the resulting path is known.
            dialog->setDirectory(folder);
            // Typed without an ending: the default suffix turns "neu" into "neu.mdb".
            confirmName(dialog, QStringLiteral("neu"));
        });
        afterConfirm = SetupForm1->Edit1->text();
        choose([](QFileDialog *dialog) { dialog->reject(); });
        afterCancel = SetupForm1->Edit1->text();
        Click(SetupForm1->BitBtn2);
    });

    EXPECT_EQ(titleSeen, QStringLiteral("Datenbank auswählen..."));
    EXPECT_EQ(filtersSeen, QStringList{QStringLiteral("Access-Datenbank (*.mdb)")});
    EXPECT_EQ(suffixSeen, QStringLiteral("mdb"));
    EXPECT_EQ(afterConfirm, folder + QStringLiteral("neu.mdb"));
    // Choosing a name that does not exist is allowed and creates no file.
    EXPECT_FALSE(QFile::exists(afterConfirm));
    // Closing the file dialog without a choice leaves the path box with what the first choice had
    // put there.
    EXPECT_EQ(afterCancel, afterConfirm);
    EXPECT_EQ(DbPathName, QStringLiteral("qd1.mdb")) << "Cancel of the settings takes nothing";
}

TEST_F(FileChoiceTest, keepsTheLastChosenNameForTheNextUse)
{
    start();
    const QString chosen = store.path();
    QStringList offeredNextTime;
    openSettings([&] {
        choose([&](QFileDialog *dialog) { confirmName(dialog, chosen); });
        // The settings are cancelled, so what the second round finds can come only from the file
        // dialog's own memory and not from DbPathName.
        Click(SetupForm1->BitBtn2);
    });
    openSettings([&] {
        choose([&](QFileDialog *dialog) {
            offeredNextTime = dialog->selectedFiles();
            dialog->reject();
        });
        // Two memories are kept apart here: the box starts from the path in use, the file dialog
        // from the name chosen last.
        EXPECT_EQ(SetupForm1->Edit1->text(), QStringLiteral("qd1.mdb")) << "a new show refills the path";
        Click(SetupForm1->BitBtn2);
    });
    EXPECT_EQ(offeredNextTime, QStringList{chosen});
}

} // namespace
