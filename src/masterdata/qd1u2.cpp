/*
 * Edits the company data held in the shared Firmendaten record. Each time the program shows the
 * dialog, the boxes are filled from the record; OK copies them back, and without OK the record
 * stays as it was. The dialog itself stores nothing beyond memory. Fill and copy back are two
 * separate lists that pair the same box with the same field, so a change to one needs the same
 * change in the other.
 */
#include "masterdata/qd1u2.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include "masterdata/dialogframe.h"
#include "session/sharedstate.h"
#include "ui/bitbtn.h"

TStammdatenForm *StammdatenForm = nullptr;

TStammdatenForm::TStammdatenForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("StammdatenForm"));
    SetUpDialogFrame(this, QStringLiteral("Stammdaten - Firma"), 379, 320);

    // Created in tab order: the eleven boxes, then the panel.
    Edit1 = MakeDialogEdit(this, 88, 16, 281);
    Edit2 = MakeDialogEdit(this, 88, 40, 281);
    Edit3 = MakeDialogEdit(this, 88, 72, 193);
    Edit4 = MakeDialogEdit(this, 312, 72, 49);
    Edit5 = MakeDialogEdit(this, 56, 96, 65);
    Edit6 = MakeDialogEdit(this, 152, 96, 209);
    Edit7 = MakeDialogEdit(this, 104, 128, 257);
    Edit8 = MakeDialogEdit(this, 104, 152, 257);
    Edit9 = MakeDialogEdit(this, 104, 176, 257);
    Edit10 = MakeDialogEdit(this, 128, 208, 233);
    Edit11 = MakeDialogEdit(this, 128, 232, 233);

    // Each label sits 8 pixels below the top of its box, which lines its text up with the box's:
    // box at 16, label at 24.
    Label1 = MakeDialogLabel(this, QStringLiteral("Firmenname"), 8, 24);
    Label2 = MakeDialogLabel(this, QStringLiteral("Branche"), 8, 48);
    Label3 = MakeDialogLabel(this, QStringLiteral("Straße"), 8, 80);
    Label4 = MakeDialogLabel(this, QStringLiteral("Nr."), 288, 80);
    Label5 = MakeDialogLabel(this, QStringLiteral("PLZ"), 8, 104);
    Label6 = MakeDialogLabel(this, QStringLiteral("Ort"), 128, 104);
    Label7 = MakeDialogLabel(this, QStringLiteral("Finanzamt"), 8, 136);
    Label8 = MakeDialogLabel(this, QStringLiteral("Steuernummer"), 8, 160);
    Label9 = MakeDialogLabel(this, QStringLiteral("Rechtsform"), 8, 184);
    Label10 = MakeDialogLabel(this, QStringLiteral("Betriebsgegenstand"), 8, 216);
    Label11 = MakeDialogLabel(this, QStringLiteral("Gewinnermittlung"), 8, 240);

    // The panel starts at 320 - 41 = 279, clear of the last box, which ends at 232 + 24 = 256.
    Panel1 = MakeBottomPanel(this);
    BitBtn1 = new BitBtn(BitBtnKind::OK, Panel1);
    BitBtn1->setGeometry(96, 8, 81, 25);
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    BitBtn2 = new BitBtn(BitBtnKind::Cancel, Panel1);
    BitBtn2->setGeometry(200, 8, 81, 25);

    // Links each control to the one before it, which fixes the tab order even if the creation
    // order above changes.
    QWidget *order[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11,
                        BitBtn1, BitBtn2};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Centres only on the change from hidden to visible, before the window appears, so a repeated show
// does not move a dialog the user has dragged elsewhere.
void TStammdatenForm::setVisible(bool visible)
{
    if (visible && !isVisible())
        CentreOnScreen(this);
    QDialog::setVisible(visible);
}

// A spontaneous show comes from the window system, for example when a minimised window is
// restored. Refilling the boxes then would overwrite what the user has typed.
void TStammdatenForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TStammdatenForm::FormShow()
{
    Edit1->setText(Firmendaten.Firmenname);
    Edit2->setText(Firmendaten.Branche);
    Edit3->setText(Firmendaten.Strasse);
    Edit4->setText(Firmendaten.Hausnummer);
    Edit5->setText(Firmendaten.PLZ);
    Edit6->setText(Firmendaten.Ort);
    Edit7->setText(Firmendaten.Finanzamt);
    Edit8->setText(Firmendaten.Steuernummer);
    Edit9->setText(Firmendaten.Rechtsform);
    Edit10->setText(Firmendaten.Betriebsgegenstand);
    Edit11->setText(Firmendaten.Gewinnermittlung);
}

// Takes the texts exactly as typed, with no check or trimming; an emptied box empties its field.
void TStammdatenForm::BitBtn1Click()
{
    Firmendaten.Firmenname = Edit1->text();
    Firmendaten.Branche = Edit2->text();
    Firmendaten.Strasse = Edit3->text();
    Firmendaten.Hausnummer = Edit4->text();
    Firmendaten.PLZ = Edit5->text();
    Firmendaten.Ort = Edit6->text();
    Firmendaten.Finanzamt = Edit7->text();
    Firmendaten.Steuernummer = Edit8->text();
    Firmendaten.Rechtsform = Edit9->text();
    Firmendaten.Betriebsgegenstand = Edit10->text();
    Firmendaten.Gewinnermittlung = Edit11->text();
}
