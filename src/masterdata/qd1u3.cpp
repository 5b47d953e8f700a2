/*
 * Shows the accounts table in a grid with a navigator and lets the user edit it in place. The
 * table and data source come from outside through setAccounts, and grid and navigator share the
 * one source, so both work on the same current row. There is no Cancel button: Ok posts the row
 * still being edited.
 */
#include "masterdata/qd1u3.h"

#include <QFrame>
#include <QKeyEvent>

#include "data/table.h"
#include "masterdata/dialogframe.h"
#include "ui/bitbtn.h"
#include "ui/datagrid.h"
#include "ui/recordnavigator.h"

TKontoForm *KontoForm = nullptr;

TKontoForm::TKontoForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KontoForm"));
    SetUpDialogFrame(this, QStringLiteral("Stammdaten - Konten"), 348, 380);

    // Created in tab order: the panel (Ok, then the navigator), then the grid.
    Panel1 = MakeBottomPanel(this);
    BitBtn1 = new BitBtn(BitBtnKind::OK, Panel1);
    BitBtn1->setText(QStringLiteral("Ok"));
    BitBtn1->setGeometry(256, 8, 81, 25);
    BitBtn1->onClick = [this] { BitBtn1Click(); };

    DBNavigator1 = new RecordNavigator(Panel1);
    DBNavigator1->setGeometry(8, 8, 228, 25);
    DBNavigator1->setConfirmDelete(true);

    DBGrid1 = new DataGrid(this);
    // The grid fills the area above the panel: 380 - 41 = 339 pixels.
    DBGrid1->setGeometry(0, 0, 348, 380 - 41);
    DBGrid1->setFont(ArialPixels(11));
    DBGrid1->setTitleFont(ArialPixels(11));
    DBGrid1->setOptions(GridOption::Editing | GridOption::Titles | GridOption::Indicator
                        | GridOption::ColumnResize | GridOption::ColLines | GridOption::RowLines
                        | GridOption::Tabs | GridOption::ConfirmDelete | GridOption::CancelOnExit);
    DBGrid1->addColumn(QStringLiteral("Art"), QStringLiteral("Bezeichnung"), 317);

    QWidget::setTabOrder(BitBtn1, DBNavigator1);
    QWidget::setTabOrder(DBNavigator1, DBGrid1);
}

// Keeps only a plain pointer: the dialog does not own the table, which must outlive its use here.
void TKontoForm::setAccounts(Table *table, DataSource *dataSource)
{
    m_table = table;
    DBGrid1->setDataSource(dataSource);
    DBNavigator1->setDataSource(dataSource);
}

void TKontoForm::setVisible(bool visible)
{
    if (visible && !isVisible())
        CentreOnScreen(this);
    QDialog::setVisible(visible);
}

// QDialog would reject and close on Escape, so the key is accepted here and not passed on. Escape
// with a modifier still reaches QDialog.
void TKontoForm::keyPressEvent(QKeyEvent *event)
{
    // Without a Cancel button Escape does not close the dialog; in the grid it drops the edit.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Posts only while a row is being edited; without a table it does nothing.
void TKontoForm::BitBtn1Click()
{
    if (!m_table)
        return;
    Table &table = *m_table;
    if (table.editing())
        table.post();
}
