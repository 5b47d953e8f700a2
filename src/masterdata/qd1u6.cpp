#include "masterdata/qd1u6.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "base/convert.h"
#include "masterdata/dialogframe.h"
#include "session/sharedstate.h"
#include "ui/bitbtn.h"
#include "ui/guard.h"

TSetupForm1 *SetupForm1 = nullptr;

TSetupForm1::TSetupForm1(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SetupForm1"));
    SetUpDialogFrame(this, QStringLiteral("Einstellungen"), 410, 124);

    // The panel's buttons come first in the tab order, then the path, "..." and the rate.
    Panel1 = MakeBottomPanel(this);
    BitBtn1 = new BitBtn(BitBtnKind::OK, Panel1);
    BitBtn1->setGeometry(96, 8, 81, 25);
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    // A rate that is not a whole number leaves the dialog open with the typed texts, so the
    // user can correct them or cancel.
    BitBtn1->setCloseOnFailure(false);
    BitBtn2 = new BitBtn(BitBtnKind::Cancel, Panel1);
    BitBtn2->setGeometry(200, 8, 81, 25);

    Label1 = MakeDialogLabel(this, QStringLiteral("Datenbank:"), 8, 16);
    Edit1 = MakeDialogEdit(this, 88, 8, 281);
    Button1 = new QPushButton(QStringLiteral("..."), this);
    Button1->setGeometry(376, 8, 25, 25);
    Button1->setAutoDefault(false);
    ConnectGuarded(Button1, &QPushButton::clicked, this, &TSetupForm1::Button1Click);
    Label3 = MakeDialogLabel(this, QStringLiteral("UST-Satz %:"), 8, 48);
    Edit2 = MakeDialogEdit(this, 88, 40, 49);

    QWidget::setTabOrder(BitBtn1, BitBtn2);
    QWidget::setTabOrder(BitBtn2, Edit1);
    QWidget::setTabOrder(Edit1, Button1);
    QWidget::setTabOrder(Button1, Edit2);

    // Our own file dialog on every platform, so the filter, the default extension and the
    // acceptance of a file that does not exist yet behave the same everywhere.
    OpenDialog1 = new QFileDialog(this, QStringLiteral("Datenbank auswählen..."));
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog, true);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::AnyFile);
    OpenDialog1->setNameFilter(QStringLiteral("Access-Datenbank (*.mdb)"));
    OpenDialog1->setDefaultSuffix(QStringLiteral("mdb"));
    OpenDialog1->setSizeGripEnabled(true);
}

void TSetupForm1::setVisible(bool visible)
{
    if (visible && !isVisible())
        CentreOnScreen(this);
    QDialog::setVisible(visible);
}

void TSetupForm1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TSetupForm1::FormShow()
{
    Accepted = false;
    Edit1->setText(DbPathName);
    Edit2->setText(QString::number(UstSatz));
}

void TSetupForm1::Button1Click()
{
    // The dialog opens on the name chosen last; the first time it opens on nothing in particular.
    if (!m_lastFileName.isEmpty())
        OpenDialog1->selectFile(m_lastFileName);
    const int result = OpenDialog1->exec();
    // Enter typed while the name completion list is open closes the dialog but leaves the list
    // on screen, where it would swallow the next click.
    for (QCompleter *completer : OpenDialog1->findChildren<QCompleter *>()) {
        if (completer->popup())
            completer->popup()->hide();
    }
    if (result != QDialog::Accepted)
        return;
    const QStringList files = OpenDialog1->selectedFiles();
    if (files.isEmpty())
        return;
    m_lastFileName = files.first();
    Edit1->setText(QDir::toNativeSeparators(m_lastFileName));
}

void TSetupForm1::setPostPendingEdits(std::function<void()> postPendingEdits)
{
    m_postPendingEdits = std::move(postPendingEdits);
}

void TSetupForm1::BitBtn1Click()
{
    // The rate is converted first: a text that is no whole number must not leave the typed path
    // behind in the settings, where the next write would store it.
    const qint32 rate = StrToInt(Edit2->text());
    // A pending booking or account belongs to the store now open: it is stored there before
    // anything is taken. When it cannot be stored (a locked store), nothing is taken, the
    // settings file is not written and the dialog stays open for another try.
    if (m_postPendingEdits)
        m_postPendingEdits();
    DbPathName = Edit1->text();
    SetUstSatz(rate);
    Accepted = true;
}
