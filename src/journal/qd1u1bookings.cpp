// The journal grid's check-box column and boolean cells, and the rules of the journal's and the
// accounts' tables.
#include "journal/qd1u1.h"

#include <QPainter>

#include "base/exceptions.h"
#include "journal/qd1u11.h"
#include "session/sharedstate.h"
#include "ui/checkboxcell.h"

void TMainForm::DBGrid1DrawColumnCell(QPainter &painter, const QRect &rect, int row, int dataCol,
                                      const GridColumn &column)
{
    if (dataCol != JournalGrid::Netto || !DBGrid1->selectedField())
        return;
    painter.fillRect(rect, painter.brush());
    const QRect box = rect.adjusted(2, 2, -2, -2);
    // The cell's own field in the cell's row; the current row shows its edit buffer.
    bool checked = false;
    if (Field *field = column.field) {
        Table *table = field->dataSet();
        if (row >= 0 && row < table->recordCount())
            checked = row == table->recNo() ? field->asBoolean() : table->valueAt(row, field->index()).toBool();
    }
    DrawCheckBoxCell(painter, box, checked, DBGrid1);
}

void TMainForm::DBGrid1ColEnter()
{
    Field *field = DBGrid1->selectedField();
    if (field && field->dataType() == FieldType::Boolean) {
        SavedGridOptions = DBGrid1->options();
        DBGrid1->setOptions(SavedGridOptions & ~GridOptions(GridOption::Editing));
    }
}

void TMainForm::DBGrid1ColExit()
{
    Field *field = DBGrid1->selectedField();
    if (field && field->dataType() == FieldType::Boolean)
        DBGrid1->setOptions(SavedGridOptions);
}

void TMainForm::DBGrid1CellClick()
{
    Field *field = DBGrid1->selectedField();
    if (field && field->dataType() == FieldType::Boolean)
        ToggleBooleanCell();
}

void TMainForm::DBGrid1KeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    Field *field = DBGrid1->selectedField();
    if (field && field->dataType() == FieldType::Boolean)
        ToggleBooleanCell();
}

void TMainForm::ToggleBooleanCell()
{
    Field *field = DBGrid1->selectedField();
    if (!field)
        return;
    Table *table = field->dataSet();
    table->edit();
    // edit() on an empty journal inserts; the field object stays the same.
    field->setAsBoolean(!field->asBoolean());
    table->post();
}

void TMainForm::KTRechnungen1BeforeInsert(Table &)
{
    if (ComboBox1->currentIndex() == 0) {
        KTRechnungen1.cancel();
        ErrorForm1->ErrorIndex = 4;
        ErrorForm1->exec();
        Abort();
    }
}

void TMainForm::KTRechnungen1AfterInsert(Table &dataSet)
{
    dataSet.fieldByName(QStringLiteral("ArtRechnung"))
        ->setAsInteger(KontenListe.at(size_t(ComboBox1->currentIndex() - 1)).ID);
    dataSet.fieldByName(QStringLiteral("Zahlungseingang"))->setAsDateTime(SessionDate);
    dataSet.fieldByName(QStringLiteral("Rechnungsdatum"))->setAsDateTime(SessionDate);
}

void TMainForm::KTRechnungen1BeforePost(Table &)
{
    // Bookings are stored as typed: empty texts, empty amounts and dates outside the period
    // shown are all accepted.
}

void TMainForm::KTArt1BeforeDelete(Table &dataSet)
{
    if (dataSet.fieldByName(QStringLiteral("id"))->asInteger() == IncomeAccountKey) {
        ErrorForm1->ErrorIndex = 3;
        ErrorForm1->exec();
        Abort();
    }
}
