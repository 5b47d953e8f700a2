// The data grid's in-place cell editor: a line edit, or a drop-down list for a lookup column,
// opened over the current cell, and the keys that pass between it and the grid.
#include "ui/datagrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

#include "base/convert.h"
#include "base/exceptions.h"
#include "data/field.h"
#include "data/table.h"
#include "ui/confirmation.h"
#include "ui/datagrid_p.h"
#include "ui/dropdownlist.h"
#include "ui/guard.h"
#include "ui/onelinevalidator.h"

using namespace DataGridPrivate;

bool DataGrid::isLookupColumn() const
{
    const Field *f = selectedField();
    return f && f->fieldKind() == FieldKind::Lookup;
}

bool DataGrid::canEditCurrent() const
{
    Table *t = activeTable();
    Field *f = selectedField();
    if (!t || !f || t->readOnly() || !(m_options & GridOption::Editing))
        return false;
    // Calculated values and automatic numbers are not typed in, whatever the field's own read-only
    // flag says.
    if (f->fieldKind() == FieldKind::Calculated || f->dataType() == FieldType::AutoInc)
        return false;
    if (f->fieldKind() == FieldKind::Lookup) {
        // Editing a lookup column writes its key field, so that field's read-only flag decides,
        // not the lookup field's.
        const Field *key = t->findField(f->keyFields());
        return key && !key->readOnly() && f->lookupDataSet();
    }
    return !f->readOnly();
}

// With replace set, the editor opens holding initialText as if it had been typed; otherwise it
// shows the field's text, all selected. A lookup column ignores both arguments.
void DataGrid::showEditor(const QString &initialText, bool replace)
{
    Table *t = activeTable();
    Field *f = selectedField();
    if (!t || !f || editorShown())
        return;
    // Scrolls the cell into view first, so that placeEditor finds a rectangle for it.
    ensureCurrentVisible();
    if (f->fieldKind() == FieldKind::Lookup) {
        auto *combo = new DropDownList(viewport());
        combo->setFont(font());
        combo->setFrame(false);
        combo->setItemHeight(16);
        combo->setDropDownRows(m_columns[size_t(m_col)].dropDownRows);
        combo->setFocusPolicy(Qt::StrongFocus);
        Table *lookup = f->lookupDataSet();
        const Field *result = lookup ? lookup->findField(f->lookupResultField()) : nullptr;
        const Field *lookupKey = lookup ? lookup->findField(f->lookupKeyFields()) : nullptr;
        const Field *key = t->findField(f->keyFields());
        const QVariant current = key ? key->value() : QVariant();
        int currentIndex = -1;
        // If the lookup table is closed or one of its fields is not found, the list opens empty.
        if (lookup && lookup->active() && result && lookupKey) {
            for (int r = 0; r < lookup->recordCount(); ++r) {
                // Each row adds one entry, even with a null key, so that entry r is row r. The
                // index kept below relies on this.
                const QVariant k = lookup->valueAt(r, lookupKey->index());
                combo->addItem(lookup->valueAt(r, result->index()).toString(), k);
                // An invalid variant converts to 0, so without the two validity checks a missing
                // key would match key 0. The first match wins.
                if (currentIndex < 0 && current.isValid() && k.isValid() && k.toLongLong() == current.toLongLong())
                    currentIndex = r;
            }
        }
        combo->setCurrentIndex(currentIndex);
        combo->installEventFilter(this);
        ConnectGuarded(combo, &QComboBox::activated, this, &DataGrid::lookupActivated);
        m_combo = combo;
    } else {
        auto *edit = new QLineEdit(viewport());
        edit->setFont(font());
        edit->setFrame(false);
        KeepOnOneLine(edit, f->dataType() == FieldType::String ? f->size() : 0);
        edit->installEventFilter(this);
        if (replace) {
            edit->setText(initialText);
            edit->setCursorPosition(int(initialText.size()));
            // The typed character is not in the field yet. Unless it counts as a change,
            // commitEditor would skip it.
            m_editorModified = true;
        } else {
            edit->setText(f->editText());
            edit->selectAll();
            m_editorModified = false;
        }
        // textEdited reports typing and not setText, so filling the editor from the field does not
        // put the row into edit mode.
        connect(edit, &QLineEdit::textEdited, this, [this] { editorTextEdited(); });
        m_lineEdit = edit;
    }
    placeEditor();
    editor()->show();
    editor()->setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

// Closes the editor without saving; callers that want the text kept call commitEditor first.
void DataGrid::hideEditor()
{
    QWidget *e = editor();
    if (!e)
        return;
    // Asked before hiding, because a hidden widget no longer has the focus.
    const bool hadFocus = e->hasFocus();
    // Cleared before the focus moves, so that events raised by the steps below find no open editor
    // and cannot close it a second time.
    m_lineEdit = nullptr;
    m_combo = nullptr;
    m_editorModified = false;
    e->removeEventFilter(this);
    e->disconnect(this);
    // The grid takes the focus before the editor is hidden; otherwise Qt would hand it on to
    // another widget.
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    e->hide();
    // The editor may be in the middle of delivering the key that closes it.
    e->deleteLater();
    viewport()->update();
}

void DataGrid::commitEditor()
{
    // A drop-down list has nothing to commit here, as lookupActivated writes each choice at once.
    if (!m_lineEdit || !m_editorModified)
        return;
    Field *f = selectedField();
    if (!f)
        return;
    {
        // The rollback resets the flag even when setText throws. The line after the block is then
        // skipped, so the text still counts as changed and can be committed again.
        const QScopedValueRollback<bool> committing(m_committing, true);
        // Throws EConvertError for text that is no date or amount; the editor then stays as typed.
        f->setText(m_lineEdit->text());
    }
    m_editorModified = false;
}

// Shows the field's present value again and drops what the editor held. setText does not raise
// textEdited, so m_editorModified is left to the caller.
void DataGrid::resetEditor()
{
    Field *f = selectedField();
    if (m_lineEdit && f) {
        m_lineEdit->setText(f->editText());
        m_lineEdit->selectAll();
    }
    if (m_combo && f) {
        Table *t = activeTable();
        const Field *key = t ? t->findField(f->keyFields()) : nullptr;
        const QVariant current = key ? key->value() : QVariant();
        int index = -1;
        // Without a valid key the loop does not run and index stays -1, which shows no entry.
        for (int i = 0; i < m_combo->count() && current.isValid(); ++i) {
            if (m_combo->itemData(i).toLongLong() == current.toLongLong()) {
                index = i;
                break;
            }
        }
        m_combo->setCurrentIndex(index);
    }
}

void DataGrid::placeEditor()
{
    QWidget *e = editor();
    if (!e)
        return;
    Table *t = activeTable();
    const QRect r = t ? cellRect(t->recNo(), m_col) : QRect();
    // The rectangle is null when the cell is not shown; the second test catches one that lies
    // wholly behind the title row.
    if (r.isNull() || r.bottom() < titleHeight()) {
        e->hide();
        return;
    }
    e->setGeometry(r);
}

void DataGrid::editorTextEdited()
{
    Table *t = activeTable();
    if (!t)
        return;
    // The first change puts a browsing row into edit mode. If that throws, or returns with the row
    // still not in edit, the editor closes and the typed text is dropped.
    const bool ok = RunGuarded([&] {
        if (t->state() == DataSetState::Browse)
            t->edit();
    });
    if (!ok || !t->editing()) {
        hideEditor();
        return;
    }
    m_editorModified = true;
}

// Picking entry i writes the key of lookup row i, so that equal names stay apart.
void DataGrid::lookupActivated(int index)
{
    Table *t = activeTable();
    Field *f = selectedField();
    if (!t || !f || !m_combo || index < 0)
        return;
    Field *key = t->findField(f->keyFields());
    if (!key)
        return;
    // Read before edit(), whose notifications can close the list: dataSetChanged hides an editor
    // that does not count as modified, and m_combo would then be null.
    const QVariant value = m_combo->itemData(index);
    if (t->state() == DataSetState::Browse)
        t->edit();
    key->setValue(value);
}

// Keys the open editor leaves to the grid: row moves, Tab, Escape, Enter, and Left/Right at the
// ends of the text.
bool DataGrid::routesToGrid(const QKeyEvent *ke) const
{
    const Qt::KeyboardModifiers mods = ke->modifiers();
    bool toGrid = false;
    switch (ke->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Alt+Down opens a drop-down list.
        toGrid = !(m_combo && (mods & Qt::AltModifier));
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        toGrid = true;
        break;
    case Qt::Key_Insert:
        // With a modifier the key stays in the editor, where Shift+Insert pastes and Ctrl+Insert
        // copies.
        toGrid = mods == Qt::NoModifier;
        break;
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
        // With Ctrl these delete the record or go to the first or last one; without it they work
        // on the text.
        toGrid = mods & Qt::ControlModifier;
        break;
    case Qt::Key_Left:
        // A selection keeps the key in the editor, so the first Left only removes the selection
        // and the next one, at position 0, changes the column. A drop-down list has no text cursor
        // and passes Left and Right on at once.
        toGrid = m_combo || (m_lineEdit && m_lineEdit->cursorPosition() == 0 && !m_lineEdit->hasSelectedText());
        break;
    case Qt::Key_Right:
        toGrid = m_combo
                 || (m_lineEdit && m_lineEdit->cursorPosition() == m_lineEdit->text().size()
                     && !m_lineEdit->hasSelectedText());
        break;
    default:
        break;
    }
    return toGrid;
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != editor())
        return QAbstractScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        const bool toGrid = routesToGrid(ke);
        if (toGrid) {
            // Tells keyPressEvent that the key came from the editor, so that it is handled there
            // and not sent back.
            const QScopedValueRollback<bool> routing(m_routing, true);
            keyPressEvent(ke);
            // The key stops here. The grid may have closed the editor by now, and the editor must
            // not act on the same key again.
            return true;
        }
    } else if (event->type() == QEvent::ShortcutOverride) {
        // Keep window shortcuts (a dialog's Enter and Escape) from taking the editor's keys.
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Escape || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            // An accepted override makes Qt deliver the key as a normal key press, which the
            // branch above then passes to the grid.
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        auto *fe = static_cast<QFocusEvent *>(event);
        // An opened popup, such as the list itself or a context menu, or a switch to another
        // window does not count as leaving the grid.
        if (fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason)
            leaveGrid();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

