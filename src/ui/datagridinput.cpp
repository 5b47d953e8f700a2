// The data grid's keys, mouse and focus: moving between cells and rows, inserting, deleting
// and cancelling from the keyboard, resizing columns with the mouse, and leaving the grid.
#include "ui/datagrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>

#include "base/exceptions.h"
#include "data/field.h"
#include "data/table.h"
#include "ui/confirmation.h"
#include "ui/datagrid_p.h"
#include "ui/dropdownlist.h"
#include "ui/guard.h"

using namespace DataGridPrivate;

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    // A key sent to the grid while its editor is open belongs to the editor, as if typed there.
    if (m_forwarding) {
        // The editor left the key unhandled and it came back up to the grid: it stops here.
        event->accept();
        return;
    }
    if (QWidget *e = editor(); e && !m_routing && !routesToGrid(event)) {
        const QScopedValueRollback<bool> forwarding(m_forwarding, true);
        QCoreApplication::sendEvent(e, event);
        event->accept();
        return;
    }
    const int original = event->key();
    int key = original;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const QString text = event->text();
    RunGuarded([&] {
        if (onKeyDown)
            onKeyDown(key, modifiers);
        if (key != 0)
            handleKey(key, modifiers, key == original ? text : QString());
    });
    event->accept();
}

bool DataGrid::focusNextPrevChild(bool next)
{
    // With Tabs set, Tab moves between columns and never leaves the grid.
    if (m_options & GridOption::Tabs)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void DataGrid::handleKey(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    Table *t = activeTable();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool alt = modifiers & Qt::AltModifier;
    if (!t)
        return;
    switch (key) {
    case Qt::Key_Up:
        priorRow();
        return;
    case Qt::Key_Down:
        nextRow();
        return;
    case Qt::Key_PageUp:
        moveToRow(std::max(0, t->recNo() - visibleRowCount()));
        return;
    case Qt::Key_PageDown:
        moveToRow(std::min(t->recordCount() - 1, t->recNo() + visibleRowCount()));
        return;
    case Qt::Key_Home:
        if (ctrl) {
            commitEditor();
            t->first();
        } else if (!editorShown()) {
            moveColumn(firstVisibleColumn());
        }
        return;
    case Qt::Key_End:
        if (ctrl) {
            commitEditor();
            t->last();
        } else if (!editorShown()) {
            moveColumn(lastVisibleColumn());
        }
        return;
    case Qt::Key_Left:
        if (!editorShown() || m_combo || (m_lineEdit && m_lineEdit->cursorPosition() == 0)) {
            const int c = nextVisibleColumn(m_col, -1);
            if (c >= 0)
                moveColumn(c);
        }
        return;
    case Qt::Key_Right:
        if (!editorShown() || m_combo || (m_lineEdit && m_lineEdit->cursorPosition() == m_lineEdit->text().size())) {
            const int c = nextVisibleColumn(m_col, 1);
            if (c >= 0)
                moveColumn(c);
        }
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (ctrl && !alt)
            leaveByKeyboard(key == Qt::Key_Tab && !shift);
        else if ((m_options & GridOption::Tabs) && !alt)
            tab(key == Qt::Key_Tab && !shift);
        return;
    case Qt::Key_Insert:
        if (!ctrl && !shift && !alt && (m_options & GridOption::Editing))
            insertRow();
        return;
    case Qt::Key_Delete:
        if (ctrl)
            deleteRow();
        return;
    case Qt::Key_Escape:
        cancelOrReset();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (editorShown()) {
            commitEditor();
            hideEditor();
        } else if (canEditCurrent() && !t->isEmpty()) {
            showEditor(QString(), false);
        }
        return;
    case Qt::Key_F2:
        if (!editorShown() && canEditCurrent() && !t->isEmpty())
            showEditor(QString(), false);
        return;
    default:
        break;
    }
    if (editorShown() || ctrl || alt || text.isEmpty() || !text.at(0).isPrint() || !canEditCurrent())
        return;
    // A typed character puts the row into edit mode first (on an empty view this inserts, and may
    // be vetoed), then opens the editor with that character.
    if (t->state() == DataSetState::Browse)
        t->edit();
    if (!canEditCurrent())
        return;
    if (isLookupColumn()) {
        // The drop-down list picks the first entry that starts with the typed character.
        showEditor(QString(), false);
        if (m_combo) {
            QKeyEvent typed(QEvent::KeyPress, key, modifiers, text);
            QCoreApplication::sendEvent(m_combo, &typed);
        }
        return;
    }
    showEditor(text, true);
}

void DataGrid::moveColumn(int column)
{
    if (column < 0 || column == m_col)
        return;
    commitEditor();
    hideEditor();
    if (onColExit)
        onColExit();
    m_col = column;
    if (onColEnter)
        onColEnter();
    ensureCurrentVisible();
}

void DataGrid::moveToRow(int row)
{
    Table *t = activeTable();
    if (!t || row < 0 || row == t->recNo())
        return;
    commitEditor();
    t->moveTo(row);
}

void DataGrid::nextRow()
{
    Table *t = activeTable();
    if (!t)
        return;
    // An untouched new row: Down drops it, unless it is the last row, where nothing happens.
    if (t->state() == DataSetState::Insert && !t->modified() && !m_editorModified) {
        if (t->recNo() >= t->recordCount() - 1)
            return;
        hideEditor();
        t->cancel();
        return;
    }
    commitEditor();
    const bool atEnd = t->recNo() >= t->recordCount() - 1;
    t->next();
    if ((atEnd || t->eof()) && (m_options & GridOption::Editing) && !t->readOnly())
        t->append();
}

void DataGrid::priorRow()
{
    Table *t = activeTable();
    if (!t)
        return;
    if (t->state() == DataSetState::Insert && !t->modified() && !m_editorModified
        && t->recNo() >= t->recordCount() - 1) {
        hideEditor();
        t->cancel();
        return;
    }
    commitEditor();
    t->prior();
}

void DataGrid::tab(bool forward)
{
    const int c = nextVisibleColumn(m_col, forward ? 1 : -1);
    if (c >= 0) {
        moveColumn(c);
        return;
    }
    Table *t = activeTable();
    const int before = t ? t->recNo() : -1;
    const DataSetState stateBefore = t ? t->state() : DataSetState::Inactive;
    if (forward)
        nextRow();
    else
        priorRow();
    if (t && (t->recNo() != before || t->state() != stateBefore))
        moveColumn(forward ? firstVisibleColumn() : lastVisibleColumn());
}

// Ctrl+Tab and Ctrl+Shift+Tab: on to the next or the previous control of the window, as Tab
// does elsewhere (Tab itself moves between columns). A typed value goes into its field first;
// one that is refused keeps the focus here.
void DataGrid::leaveByKeyboard(bool forward)
{
    commitEditor();
    for (QWidget *w = forward ? nextInFocusChain() : previousInFocusChain(); w && w != this;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (isAncestorOf(w) || w->window() != window() || !(w->focusPolicy() & Qt::TabFocus)
            || !w->isEnabled() || !w->isVisibleTo(window()))
            continue;
        hideEditor();
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

void DataGrid::insertRow()
{
    Table *t = activeTable();
    if (!t || t->readOnly())
        return;
    commitEditor();
    hideEditor();
    t->insert();
}

void DataGrid::deleteRow()
{
    Table *t = activeTable();
    if (!t || t->readOnly() || t->isEmpty())
        return;
    if ((m_options & GridOption::ConfirmDelete) && !AskConfirmation(this, DeleteRecordQuestion()))
        return;
    hideEditor();
    m_editorModified = false;
    t->deleteRecord();
}

// Escape: a changed editor is put back to the field's value; otherwise the row's edit is
// cancelled, which drops a new row.
void DataGrid::cancelOrReset()
{
    Table *t = activeTable();
    if (editorShown() && m_editorModified) {
        m_editorModified = false;
        resetEditor();
        hideEditor();
        return;
    }
    hideEditor();
    if (t && t->editing())
        t->cancel();
}

// --- mouse and focus -------------------------------------------------------------------------

void DataGrid::mousePressEvent(QMouseEvent *event)
{
    m_pressRow = -1;
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int handle = resizeHandleAt(pos);
    if (handle >= 0) {
        m_resizeColumn = handle;
        m_resizeStartX = pos.x();
        m_resizeStartWidth = columnWidth(handle);
        return;
    }
    int row, column;
    bool title;
    if (!hitTest(pos, &row, &column, &title) || title)
        return;
    if (!hasFocus() && !gridHasFocus())
        setFocus(Qt::MouseFocusReason);
    RunGuarded([&] {
        Table *t = activeTable();
        if (!t)
            return;
        const bool wasCurrent = row == t->recNo() && column == m_col;
        if (row != t->recNo())
            moveToRow(row);
        if (t->recNo() != row)
            return;
        if (column >= 0)
            moveColumn(column);
        m_pressRow = row;
        // A press on the current cell opens its editor.
        if (wasCurrent && column >= 0 && !editorShown() && canEditCurrent())
            showEditor(QString(), false);
    });
}

void DataGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_resizeColumn >= 0) {
        setColumnWidth(m_resizeColumn, std::max(2, m_resizeStartWidth + pos.x() - m_resizeStartX));
        return;
    }
    viewport()->setCursor(resizeHandleAt(pos) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void DataGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_resizeColumn >= 0) {
        m_resizeColumn = -1;
        return;
    }
    int row, column;
    bool title;
    const bool hit = hitTest(event->position().toPoint(), &row, &column, &title);
    const int pressRow = m_pressRow;
    m_pressRow = -1;
    if (!hit || title || column < 0 || pressRow < 0 || !onCellClick)
        return;
    RunGuarded([&] { onCellClick(column); });
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void DataGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void DataGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        leaveGrid();
    viewport()->update();
}

// Focus went elsewhere in the window: an unchanged new row is dropped (CancelOnExit).
void DataGrid::leaveGrid()
{
    if (gridHasFocus())
        return;
    const QWidget *fw = QApplication::focusWidget();
    if (fw && fw->window() != window())
        return;
    Table *t = activeTable();
    if (!t || !(m_options & GridOption::CancelOnExit))
        return;
    if (t->state() == DataSetState::Insert && !t->modified() && !m_editorModified) {
        RunGuarded([&] {
            hideEditor();
            t->cancel();
        });
    }
}

// --- data link -------------------------------------------------------------------------------
