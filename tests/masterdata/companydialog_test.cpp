// The company-data dialog and the write of the company record after it.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include "dialoghelpers.h"
#include "journal/qd1u1.h"
#include "masterdata/qd1u2.h"
#include "session/sharedstate.h"
#include "support/appfixture.h"

namespace {

// Drives the modal StammdatenForm from the main window's menu and compares three places that hold
// the company's data: the boxes, the record in memory (Firmendaten) and the row in table
// Stammdaten. Position ties them together: the n-th name in kColumns belongs to the n-th box of
// edits() and to index n of a row from records(), where index 0 is StamID. So the order of this
// list must not change on its own. A store.exec() placed after start() plays another program that
// changes the row behind the values already read.
const char *const kColumns = "Firmenname, Branche, Strasse, Hausnummer, PLZ, Ort, Finanzamt, Steuernummer, "
                             "Rechtsform, Betriebsgegenstand, Gewinnermittlung";

class CompanyDialogTest : public AppFixture
{
protected:
    // Box n stands at index n - 1 here, while its field stands at index n in a row of records().
    std::vector<QLineEdit *> edits() const
    {
        const TStammdatenForm *f = StammdatenForm;
        return {f->Edit1, f->Edit2, f->Edit3, f->Edit4, f->Edit5, f->Edit6,
                f->Edit7, f->Edit8, f->Edit9, f->Edit10, f->Edit11};
    }

    void openCompanyData(std::function<void()> answer)
    {
        // The wait for the dialog starts first, since trigger() is held up by the modal loop until
        // the answer has closed the window.
        AnswerModal(StammdatenForm, std::move(answer));
        MainForm->Stammdaten1->trigger();
        ProcessEvents();
    }

    // Fills the eleven fields with the prefix and their number: "alt" gives 'alt1' to 'alt11', so
    // a value read from the wrong field gives itself away. The prefix goes into the SQL text as it
    // is and must not contain an apostrophe.
    void addCompanyRecord(int stamId, const QString &prefix)
    {
        QStringList values;
        for (int i = 1; i <= 11; ++i)
            values << QStringLiteral("'%1%2'").arg(prefix).arg(i);
        store.exec(QStringLiteral("INSERT INTO Stammdaten (StamID, %1) VALUES (%2, %3)")
                       .arg(QLatin1String(kColumns)).arg(stamId).arg(values.join(QStringLiteral(", "))));
    }

    // Sorted by rowid, so the rows come in the order they were added and rows[0] is the first
    // record, whatever its StamID.
    std::vector<std::vector<QVariant>> records() const
    {
        return store.query(QStringLiteral("SELECT StamID, %1 FROM Stammdaten ORDER BY rowid").arg(QLatin1String(kColumns)));
    }
};

TEST_F(CompanyDialogTest, showsEachCompanyTextInItsBoxAndOkStoresEachInItsField)
{
    // A StamID of 7 would show up a write that numbers the record anew from 1.
    addCompanyRecord(7, QStringLiteral("alt"));
    start();
    QStringList shown;
    openCompanyData([&] {
        // The texts are collected from all boxes before the first key is typed, so what is
        // compared is purely what the dialog loaded.
        for (QLineEdit *edit : edits())
            shown << edit->text();
        int i = 1;
        for (QLineEdit *edit : edits())
            TypeInto(edit, QStringLiteral("neu%1").arg(i++));
        Click(StammdatenForm->BitBtn1);
    });

    QStringList expectedShown;
    for (int i = 1; i <= 11; ++i)
        expectedShown << QStringLiteral("alt%1").arg(i);
    EXPECT_EQ(shown, expectedShown);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    const auto rows = records();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), 7) << "StamID is not touched";
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(rows[0][size_t(i)].toString(), QStringLiteral("neu%1").arg(i)) << "field " << i;
    // The memory is sampled at fields 1, 3 and 11; the loop above has checked the store in full.
    EXPECT_EQ(Firmendaten.Firmenname, QStringLiteral("neu1"));
    EXPECT_EQ(Firmendaten.Strasse, QStringLiteral("neu3"));
    EXPECT_EQ(Firmendaten.Gewinnermittlung, QStringLiteral("neu11"));
}

TEST_F(CompanyDialogTest, aTextPastedWithLineBreaksAndTabsIsStoredOnOneLine)
{
    addCompanyRecord(1, QStringLiteral("alt"));
    start();
    openCompanyData([] {
        QLineEdit *name = StammdatenForm->Edit1;
        name->setFocus();
        name->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("Muster\r\nBau\tGmbH"));
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        // The pair \r\n gives one blank, not two, and the tab gives one as well.
        EXPECT_EQ(name->text(), QStringLiteral("Muster Bau GmbH"));
        Click(StammdatenForm->BitBtn1);
    });
    EXPECT_EQ(Firmendaten.Firmenname, QStringLiteral("Muster Bau GmbH"));
    EXPECT_EQ(records().at(0).at(1).toString(), QStringLiteral("Muster Bau GmbH"));
}

TEST_F(CompanyDialogTest, cancelCopiesNothingAndWritesNothingToTheRecord)
{
    addCompanyRecord(1, QStringLiteral("alt"));
    // The program has read 'alt1' and 'alt6' by now, so the update below makes its copy out of
    // date.
    start();
    // Changed by another program meanwhile: Cancel must not put the values in memory back.
    store.exec(QStringLiteral("UPDATE Stammdaten SET Firmenname = 'fremd', Ort = 'fremd'"));
    openCompanyData([&] {
        TypeInto(StammdatenForm->Edit1, QStringLiteral("getippt"));
        Click(StammdatenForm->BitBtn2);
    });

    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // Nothing typed is taken; what the other program wrote is what the program holds now.
    EXPECT_EQ(Firmendaten.Firmenname, QStringLiteral("fremd"));
    EXPECT_EQ(Firmendaten.Branche, QStringLiteral("alt2"));
    const auto rows = records();
    ASSERT_EQ(rows.size(), 1u);
    // Index 1 is Firmenname, 6 is Ort and 2 is Branche. The first two keep the foreign text, the
    // third its old one, and "getippt" is nowhere.
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("fremd"));
    EXPECT_EQ(rows[0][6].toString(), QStringLiteral("fremd"));
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("alt2"));
}

TEST_F(CompanyDialogTest, okWritesOnlyTheFieldsChangedInItSoAnotherProgramsChangeOfAnotherFieldStays)
{
    addCompanyRecord(1, QStringLiteral("alt"));
    start();
    // Memory still holds 'alt1' for this field. A write of all eleven fields would put that back
    // over the other program's name.
    store.exec(QStringLiteral("UPDATE Stammdaten SET Firmenname = 'Name des anderen'"));
    openCompanyData([&] {
        // Edit6 is Ort, a field the other program left alone, so the two changes do not collide.
        TypeInto(StammdatenForm->Edit6, QStringLiteral("Neustadt"));
        Click(StammdatenForm->BitBtn1);
    });

    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    auto rows = records();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("Name des anderen"));
    EXPECT_EQ(rows[0][6].toString(), QStringLiteral("Neustadt"));
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("alt2"));
    // The other program's name is the one in memory now, and this program may change it next.
    EXPECT_EQ(Firmendaten.Firmenname, QStringLiteral("Name des anderen"));
    QString shown;
    // The second round shows that the name just taken over counts as read: changing it now is no
    // conflict and brings no message.
    openCompanyData([&] {
        shown = StammdatenForm->Edit1->text();
        TypeInto(StammdatenForm->Edit1, QStringLiteral("Name von hier"));
        Click(StammdatenForm->BitBtn1);
    });
    EXPECT_EQ(shown, QStringLiteral("Name des anderen"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(records()[0][1].toString(), QStringLiteral("Name von hier"));
}

TEST_F(CompanyDialogTest, aFieldAnotherProgramChangedSinceTheReadIsNotOverwrittenAndTheUserIsTold)
{
    addCompanyRecord(1, QStringLiteral("alt"));
    start();
    store.exec(QStringLiteral("UPDATE Stammdaten SET Firmenname = 'Name des anderen'"));
    openCompanyData([&] {
        // Firmenname has been changed on both sides and Ort here alone. The write is all or
        // nothing, so the harmless change of Ort falls with the refused one.
        TypeInto(StammdatenForm->Edit1, QStringLiteral("Name von hier"));
        TypeInto(StammdatenForm->Edit6, QStringLiteral("Neustadt"));
        Click(StammdatenForm->BitBtn1);
    });

    // Fatal, as the next line reads the first message.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Der Datensatz in Tabelle \"Stammdaten\" wurde seit dem Lesen von einem anderen "
                                          "Benutzer geändert. Die Änderung wurde nicht gespeichert."));
    const auto rows = records();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("Name des anderen"));
    EXPECT_EQ(rows[0][6].toString(), QStringLiteral("alt6")) << "nothing of the refused write is stored";
    // The dialog now starts from the record as the store holds it.
    QStringList shown;
    openCompanyData([&] {
        shown << StammdatenForm->Edit1->text() << StammdatenForm->Edit6->text();
        Click(StammdatenForm->BitBtn2);
    });
    // Both typed texts are gone: the box for Ort shows 'alt6' again, although that field was never
    // in conflict.
    EXPECT_EQ(shown, QStringList({"Name des anderen", "alt6"}));
}

TEST_F(CompanyDialogTest, cancelOnAnEmptyTableCreatesTheRecordWithoutStamId)
{
    start();
    ASSERT_TRUE(records().empty());
    // Even Cancel leaves a record behind when the table has none; the dialog's values still do not
    // go into it.
    openCompanyData([] { Click(StammdatenForm->BitBtn2); });

    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    const auto rows = records();
    ASSERT_EQ(rows.size(), 1u);
    // An invalid QVariant differs from 0 and from an empty text, so this shows that StamID was
    // given no value at all.
    EXPECT_FALSE(rows[0][0].isValid()) << "StamID stays empty";
    for (int i = 1; i <= 11; ++i)
        EXPECT_TRUE(rows[0][size_t(i)].toString().isEmpty()) << "field " << i;
}

TEST_F(CompanyDialogTest, escapeClosesLikeCancel)
{
    addCompanyRecord(1, QStringLiteral("alt"));
    start();
    openCompanyData([] {
        TypeInto(StammdatenForm->Edit2, QStringLiteral("getippt"));
        // The key goes to the box that was typed in, so it has to get from there to the dialog and
        // must not be used up by the box.
        QTest::keyClick(StammdatenForm->Edit2, Qt::Key_Escape);
    });
    EXPECT_FALSE(StammdatenForm->isVisible());
    EXPECT_EQ(Firmendaten.Branche, QStringLiteral("alt2"));
}

TEST_F(CompanyDialogTest, aLongNameIsStoredCutTo50WhileTheTextInMemoryStaysWhole)
{
    start();
    const QString name = QStringLiteral("Müller & Söhne Garten- und Landschaftsbau GmbH & Co KG");
    // The name has 54 characters, and with the digits 65; cut to 60 it ends in " 12345". The
    // assertion below guards that length if the name is ever edited.
    const QString longName = (name + QStringLiteral(" 1234567890")).left(60);
    ASSERT_EQ(longName.size(), 60);
    openCompanyData([&] {
        TypeInto(StammdatenForm->Edit1, longName);
        QTest::keyClick(StammdatenForm->Edit1, Qt::Key_Return); // Enter is OK
    });

    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(Firmendaten.Firmenname, longName);
    const auto rows = records();
    ASSERT_EQ(rows.size(), 1u);
    // The first 50 characters end in "& C", in the middle of "Co". The cut applies to the stored
    // field alone, so memory and store differ from here on.
    EXPECT_EQ(rows[0][1].toString(), longName.left(50));

    // The next show offers the whole text again, from memory.
    QString shownAgain;
    // Memory holds 60 characters and the row 50. The shorter text in the store must not replace
    // the longer one when the dialog opens again.
    openCompanyData([&] {
        shownAgain = StammdatenForm->Edit1->text();
        Click(StammdatenForm->BitBtn2);
    });
    EXPECT_EQ(shownAgain, longName);
}

TEST_F(CompanyDialogTest, textsAreTakenAsTypedWithoutTrimming)
{
    start();
    openCompanyData([] {
        // Two blanks on either side, so trimming at either end would be noticed.
        TypeInto(StammdatenForm->Edit6, QStringLiteral("  Wien  "));
        Click(StammdatenForm->BitBtn1);
    });
    EXPECT_EQ(Firmendaten.Ort, QStringLiteral("  Wien  "));
}

TEST_F(CompanyDialogTest, onlyTheFirstRecordIsReadAndWritten)
{
    addCompanyRecord(1, QStringLiteral("erst"));
    addCompanyRecord(2, QStringLiteral("zweit"));
    start();
    // Of two records the one added first is loaded; the second has to come through the write below
    // with its 'zweit1' intact.
    EXPECT_EQ(Firmendaten.Firmenname, QStringLiteral("erst1"));
    openCompanyData([] {
        TypeInto(StammdatenForm->Edit1, QStringLiteral("neu"));
        Click(StammdatenForm->BitBtn1);
    });
    const auto rows = records();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("neu"));
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("zweit1"));
}

TEST_F(CompanyDialogTest, layoutFollowsTheFormTable)
{
    start();
    struct Place
    {
        // The box is compared by position and size, the label by text and position alone, as its
        // size is not part of the table.
        QRect edit;
        QString label;
        QPoint labelAt;
    };
    // Entry i belongs to Edit i+1 and Label i+1. The index is the sole link, so entries, boxes and
    // labels have to stay in one order.
    const std::vector<Place> places = {
        {{88, 16, 281, 24}, QStringLiteral("Firmenname"), {8, 24}},
        {{88, 40, 281, 24}, QStringLiteral("Branche"), {8, 48}},
        {{88, 72, 193, 24}, QStringLiteral("Straße"), {8, 80}},
        {{312, 72, 49, 24}, QStringLiteral("Nr."), {288, 80}},
        {{56, 96, 65, 24}, QStringLiteral("PLZ"), {8, 104}},
        {{152, 96, 209, 24}, QStringLiteral("Ort"), {128, 104}},
        {{104, 128, 257, 24}, QStringLiteral("Finanzamt"), {8, 136}},
        {{104, 152, 257, 24}, QStringLiteral("Steuernummer"), {8, 160}},
        {{104, 176, 257, 24}, QStringLiteral("Rechtsform"), {8, 184}},
        {{128, 208, 233, 24}, QStringLiteral("Betriebsgegenstand"), {8, 216}},
        {{128, 232, 233, 24}, QStringLiteral("Gewinnermittlung"), {8, 240}},
    };
    const TStammdatenForm *f = StammdatenForm;
    const std::vector<QLabel *> labels = {f->Label1, f->Label2, f->Label3, f->Label4, f->Label5, f->Label6,
                                          f->Label7, f->Label8, f->Label9, f->Label10, f->Label11};
    const auto boxes = edits();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Stammdaten - Firma"));
    EXPECT_EQ(f->size(), QSize(379, 320));
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(boxes[i]->geometry(), places[i].edit) << "Edit" << i + 1;
        EXPECT_EQ(labels[i]->text(), places[i].label);
        EXPECT_EQ(labels[i]->pos(), places[i].labelAt) << "Label" << i + 1;
        EXPECT_EQ(labels[i]->font().pixelSize(), 13);
        // Tab order: the boxes one after the other, then the panel's buttons.
        QWidget *next = boxes[i]->nextInFocusChain();
        // The focus chain also runs through widgets that Tab does not stop at, such as labels;
        // they are skipped to reach the next real stop.
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        // After the eleventh box the next stop is BitBtn1. The cast gives both branches of the
        // conditional a common pointer type, which it needs to compile.
        EXPECT_EQ(next, i + 1 < boxes.size() ? static_cast<QWidget *>(boxes[i + 1]) : f->BitBtn1);
    }
    EXPECT_EQ(f->BitBtn1->geometry(), QRect(96, 8, 81, 25));
    EXPECT_EQ(f->BitBtn2->geometry(), QRect(200, 8, 81, 25));
    EXPECT_EQ(f->BitBtn1->text(), QStringLiteral("OK"));
    EXPECT_EQ(f->BitBtn2->text(), QStringLiteral("Abbrechen"));
    // The panel starts at 279 and is 41 high, which ends it at the form's height of 320.
    EXPECT_EQ(f->Panel1->geometry(), QRect(0, 279, 379, 41));
}

} // namespace
