// The data grid widget: its columns and their geometry, the keys, mouse and focus, and the link
// to its data source. The painting and the cell editor have files of their own.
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
#include "base/fieldtext.h"
#include "data/field.h"
#include "data/table.h"
#include "ui/confirmation.h"
#include "ui/datagrid_p.h"
#include "ui/dropdownlist.h"
#include "ui/guard.h"

using namespace DataGridPrivate;

QString FitCellText(const QString &text, bool figure, const QFontMetrics &metrics, int width)
{
    if (!figure || metrics.horizontalAdvance(text) <= width)
        return text;
    // As many as fit, measured as a row (advances are fractional), and at least one.
    QString hashes(QLatin1Char('#'));
    while (metrics.horizontalAdvance(hashes + QLatin1Char('#')) <= width)
        hashes += QLatin1Char('#');
    return hashes;
}

GridOptions DefaultGridOptions()
{
    return GridOption::Editing | GridOption::Titles | GridOption::Indicator | GridOption::ColumnResize
           | GridOption::ColLines | GridOption::RowLines | GridOption::Tabs | GridOption::ConfirmDelete
           | GridOption::CancelOnExit;
}

DataGrid::DataGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_options(DefaultGridOptions())
    , m_titleFont(font())
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

DataGrid::~DataGrid()
{
    // The link must go before the widget parts it notifies.
    setDataSource(nullptr);
}

void DataGrid::setOptions(GridOptions options)
{
    if (options == m_options)
        return;
    const bool editingOff = (m_options & GridOption::Editing) && !(options & GridOption::Editing);
    m_options = options;
    if (editingOff)
        hideEditor();
    updateScrollBars();
    placeEditor();
    viewport()->update();
}

int DataGrid::addColumn(const QString &fieldName, const QString &title, int width, bool visible)
{
    GridColumn column;
    column.fieldName = fieldName;
    column.title = title.isEmpty() ? fieldName : title;
    column.width = width;
    column.visible = visible;
    if (Table *t = activeTable())
        column.field = t->findField(fieldName);
    m_columns.push_back(column);
    if (m_col < 0 && visible)
        m_col = int(m_columns.size()) - 1;
    updateScrollBars();
    viewport()->update();
    return int(m_columns.size()) - 1;
}

void DataGrid::setColumnWidth(int index, int width)
{
    m_columns[size_t(index)].width = std::max(1, width);
    updateScrollBars();
    placeEditor();
    viewport()->update();
}

int DataGrid::columnWidth(int index) const
{
    const GridColumn &c = m_columns[size_t(index)];
    return c.width >= 0 ? c.width : defaultWidth(c);
}

void DataGrid::setColumnVisible(int index, bool visible)
{
    m_columns[size_t(index)].visible = visible;
    if (!visible && index == m_col) {
        hideEditor();
        m_col = firstVisibleColumn();
    } else if (visible && m_col < 0) {
        m_col = index;
    }
    updateScrollBars();
    viewport()->update();
}

void DataGrid::setColumnDropDownRows(int index, int rows)
{
    m_columns[size_t(index)].dropDownRows = rows;
    if (m_combo && index == m_col)
        m_combo->setDropDownRows(rows);
}

void DataGrid::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    updateScrollBars();
    placeEditor();
    viewport()->update();
}

void DataGrid::setSelectedIndex(int index)
{
    if (index < 0 || index >= columnCount() || !m_columns[size_t(index)].visible)
        return;
    moveColumn(index);
}

Field *DataGrid::selectedField() const
{
    if (!activeTable() || m_col < 0)
        return nullptr;
    return m_columns[size_t(m_col)].field;
}

QWidget *DataGrid::editor() const
{
    if (m_lineEdit)
        return m_lineEdit;
    if (m_combo)
        return m_combo;
    return nullptr;
}

// --- geometry --------------------------------------------------------------------------------

Table *DataGrid::activeTable() const
{
    Table *t = dataSet();
    return t && t->active() ? t : nullptr;
}

GridGeometry DataGrid::gridGeometry() const
{
    GridGeometry g;
    g.columns.reserve(m_columns.size());
    for (int c = 0; c < columnCount(); ++c)
        g.columns.push_back({columnWidth(c), m_columns[size_t(c)].visible});
    g.rowHeight = rowHeight();
    g.titleHeight = titleHeight();
    g.indicatorWidth = indicatorWidth();
    g.lineWidth = lineWidth();
    g.colLines = bool(m_options & GridOption::ColLines);
    g.rowLines = bool(m_options & GridOption::RowLines);
    g.topRow = m_topRow;
    g.hOffset = m_hOffset;
    g.viewportHeight = viewport()->height();
    return g;
}

int DataGrid::lineWidth() const
{
    return 1;
}

int DataGrid::rowHeight() const
{
    return QFontMetrics(font()).height() + 3;
}

int DataGrid::titleHeight() const
{
    if (!(m_options & GridOption::Titles))
        return 0;
    return QFontMetrics(m_titleFont).height() + 3 + lineWidth();
}

int DataGrid::indicatorWidth() const
{
    return (m_options & GridOption::Indicator) ? kIndicatorWidth + lineWidth() : 0;
}

int DataGrid::defaultWidth(const GridColumn &column) const
{
    const QFontMetrics fm(font());
    int chars = 10;
    if (column.field) {
        switch (column.field->dataType()) {
        case FieldType::String: chars = std::clamp(column.field->size(), 1, 64); break;
        case FieldType::Boolean: chars = 5; break;
        default: chars = 10; break;
        }
    }
    const int avg = fm.averageCharWidth();
    int width = chars * avg - avg / 2 + 4;
    if (m_options & GridOption::Titles)
        width = std::max(width, QFontMetrics(m_titleFont).horizontalAdvance(column.title) + 4);
    return width;
}

int DataGrid::visibleRowCount() const
{
    return gridGeometry().visibleRowCount();
}

QString DataGrid::cellText(int row, int column) const
{
    Table *t = activeTable();
    if (!t || row < 0 || row >= t->recordCount() || column < 0 || column >= columnCount())
        return QString();
    const Field *field = m_columns[size_t(column)].field;
    if (!field)
        return QString();
    // A text another program stored with line breaks shows on one line, the breaks as blanks.
    const QString text = OneLineText(t->displayTextAt(row, field->index()));
    return FitCellText(text, isFigure(field), QFontMetrics(font()), columnWidth(column) - 2 * kCellPadding);
}

QRect DataGrid::titleRect(int column) const
{
    return gridGeometry().titleRect(column);
}

QRect DataGrid::cellRect(int row, int column) const
{
    return gridGeometry().cellRect(row, column);
}

int DataGrid::firstVisibleColumn() const
{
    return nextVisibleColumn(-1, 1);
}

int DataGrid::lastVisibleColumn() const
{
    return nextVisibleColumn(columnCount(), -1);
}

int DataGrid::nextVisibleColumn(int from, int step) const
{
    return gridGeometry().nextVisibleColumn(from, step);
}

// Row -1 and column -1 mean the title row and the indicator column.
bool DataGrid::hitTest(const QPoint &pos, int *row, int *column, bool *title) const
{
    Table *t = activeTable();
    return gridGeometry().hitTest(pos, t ? t->recordCount() : 0, row, column, title);
}

// The column whose right edge lies under pos in the title row, or -1.
int DataGrid::resizeHandleAt(const QPoint &pos) const
{
    if (!(m_options & GridOption::ColumnResize))
        return -1;
    return gridGeometry().resizeHandleAt(pos, kResizeMargin);
}

bool DataGrid::gridHasFocus() const
{
    const QWidget *fw = QApplication::focusWidget();
    return fw && (fw == this || isAncestorOf(fw));
}

void DataGrid::updateScrollBars()
{
    Table *t = activeTable();
    const int rows = t ? t->recordCount() : 0;
    const int visible = visibleRowCount();
    verticalScrollBar()->setRange(0, std::max(0, rows - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);

    horizontalScrollBar()->setRange(0, std::max(0, gridGeometry().contentWidth() - viewport()->width()));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width() - indicatorWidth()));
    horizontalScrollBar()->setSingleStep(8);
}

void DataGrid::ensureCurrentVisible()
{
    updateScrollBars();
    Table *t = activeTable();
    if (t && t->recNo() >= 0) {
        const int row = t->recNo();
        int top = m_topRow;
        if (row < top)
            top = row;
        else if (row >= top + visibleRowCount())
            top = row - visibleRowCount() + 1;
        top = std::clamp(top, 0, verticalScrollBar()->maximum());
        verticalScrollBar()->setValue(top);
        m_topRow = verticalScrollBar()->value();
    } else {
        verticalScrollBar()->setValue(0);
        m_topRow = 0;
    }
    if (m_col >= 0) {
        const QRect r = titleRect(m_col).isNull() ? cellRect(m_topRow, m_col) : titleRect(m_col);
        if (!r.isNull()) {
            int offset = m_hOffset;
            if (r.left() < indicatorWidth())
                offset -= indicatorWidth() - r.left();
            else if (r.right() >= viewport()->width())
                offset += std::min(r.left() - indicatorWidth(), r.right() - viewport()->width() + 1);
            horizontalScrollBar()->setValue(offset);
            m_hOffset = horizontalScrollBar()->value();
        }
    }
    placeEditor();
    viewport()->update();
}

void DataGrid::scrollContentsBy(int, int)
{
    m_topRow = verticalScrollBar()->value();
    m_hOffset = horizontalScrollBar()->value();
    placeEditor();
    viewport()->update();
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    ensureCurrentVisible();
}

void DataGrid::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        if (m_lineEdit)
            m_lineEdit->setFont(font());
        if (m_combo)
            m_combo->setFont(font());
        ensureCurrentVisible();
    }
}

// --- keyboard --------------------------------------------------------------------------------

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

void DataGrid::resolveFields()
{
    Table *t = activeTable();
    for (GridColumn &c : m_columns)
        c.field = t ? t->findField(c.fieldName) : nullptr;
}

void DataGrid::activeChanged()
{
    hideEditor();
    resolveFields();
    m_topRow = 0;
    ensureCurrentVisible();
}

void DataGrid::dataSetChanged()
{
    if (!m_committing && editorShown()) {
        Table *t = activeTable();
        // A changed editor keeps its text while the row stays in edit (a refused post).
        if (!t || !t->editing() || !m_editorModified)
            hideEditor();
    }
    ensureCurrentVisible();
}

void DataGrid::dataSetScrolled()
{
    hideEditor();
    ensureCurrentVisible();
}

void DataGrid::recordChanged(Field *)
{
    if (editorShown() && !m_editorModified && !m_committing)
        resetEditor();
    viewport()->update();
}

void DataGrid::stateChanged()
{
    Table *t = activeTable();
    if (t && !t->editing() && editorShown() && !m_committing)
        hideEditor();
    viewport()->update();
}

void DataGrid::updateData()
{
    commitEditor();
}
