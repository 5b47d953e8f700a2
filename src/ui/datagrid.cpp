// The data grid widget: its columns and their geometry, and the link to its data source. The
// keys, mouse and focus, the painting and the cell editor have files of their own.
#include "ui/datagrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>

#include "base/exceptions.h"
#include "base/fieldtext.h"
#include "data/field.h"
#include "data/table.h"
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
    // With "#" 7 pixels wide and a width of 30, four fit (28) and a fifth would need 35, so the
    // loop stops at four. A width below 7 still gives one.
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
    // Move events must arrive with no button pressed, so that mouseMoveEvent can show the split
    // cursor over a column edge.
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
    // Needs the old options, so it is worked out before m_options is overwritten. Closing the
    // editor this way drops text that was not committed.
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
    // With no open table the field stays nullptr until activeChanged resolves the columns by name.
    if (Table *t = activeTable())
        column.field = t->findField(fieldName);
    m_columns.push_back(column);
    // The first visible column added becomes the current one; hidden ones before it are passed
    // over.
    if (m_col < 0 && visible)
        m_col = int(m_columns.size()) - 1;
    updateScrollBars();
    viewport()->update();
    return int(m_columns.size()) - 1;
}

void DataGrid::setColumnWidth(int index, int width)
{
    // A negative width stands for the default, so a set width is kept at 1 or more. The index is
    // not checked; callers pass one below columnCount().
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
    // A hidden column cannot stay current. m_col is set directly here, not through moveColumn, so
    // typed text is not committed and onColExit and onColEnter do not run.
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
    // An open list belongs to the current column, because moveColumn closes the editor before it
    // changes m_col.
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
    // Going through moveColumn commits a typed value first and runs the exit and enter events.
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
    // At most one of the two pointers is set, as showEditor returns early while an editor is open.
    // Both are QPointers and turn null if the widget is destroyed.
    if (m_lineEdit)
        return m_lineEdit;
    if (m_combo)
        return m_combo;
    return nullptr;
}

// --- geometry --------------------------------------------------------------------------------

Table *DataGrid::activeTable() const
{
    // A closed table counts as no table, so callers need just the one null check.
    Table *t = dataSet();
    return t && t->active() ? t : nullptr;
}

// Built anew on each call from the present widths, fonts, options and scroll offsets. Nothing is
// cached, so a change to any of them needs no invalidation, only a repaint and new scroll ranges.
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
    // Unlike rowHeight, this includes the width of a grid line.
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
        // A size of 0 still gets one character, and a long text field stops at 64 so that it does
        // not push the other columns far out of view.
        case FieldType::String: chars = std::clamp(column.field->size(), 1, 64); break;
        case FieldType::Boolean: chars = 5; break;
        default: chars = 10; break;
        }
    }
    const int avg = fm.averageCharWidth();
    // With an average character of 7 pixels, 10 characters give 70 - 3 + 4 = 71 and a Boolean's 5
    // give 35 - 3 + 4 = 36. A wider title raises the result below.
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
    // The padding is taken off on both sides: a column of 80 pixels leaves 76 for the text.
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
    // Starts just outside the list, so that column 0 is itself a candidate; lastVisibleColumn does
    // the same from the other end.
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
    // The editor is a child of the viewport, so the focus inside it counts as the grid's.
    return fw && (fw == this || isAncestorOf(fw));
}

void DataGrid::updateScrollBars()
{
    Table *t = activeTable();
    const int rows = t ? t->recordCount() : 0;
    const int visible = visibleRowCount();
    // The range ends where the last page is full: 100 rows with 12 visible scroll from 0 to 88.
    // Fewer rows than fit give 0 and no scrolling.
    verticalScrollBar()->setRange(0, std::max(0, rows - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);

    horizontalScrollBar()->setRange(0, std::max(0, gridGeometry().contentWidth() - viewport()->width()));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width() - indicatorWidth()));
    horizontalScrollBar()->setSingleStep(8);
}

// Scrolls as little as needed to show the current row and column, then moves the editor along. The
// ranges are renewed first, because setValue limits a value to them and an old maximum could keep
// a new row out of reach.
void DataGrid::ensureCurrentVisible()
{
    updateScrollBars();
    Table *t = activeTable();
    if (t && t->recNo() >= 0) {
        const int row = t->recNo();
        int top = m_topRow;
        // A row above the view becomes the top one, a row below it the last: with 10 visible rows
        // and top 0, row 12 gives top 3.
        if (row < top)
            top = row;
        else if (row >= top + visibleRowCount())
            top = row - visibleRowCount() + 1;
        top = std::clamp(top, 0, verticalScrollBar()->maximum());
        verticalScrollBar()->setValue(top);
        // Read back, since the scroll bar may have limited the value.
        m_topRow = verticalScrollBar()->value();
    } else {
        verticalScrollBar()->setValue(0);
        m_topRow = 0;
    }
    if (m_col >= 0) {
        // Only the horizontal extent matters here. Without a title row the cell in the top row
        // supplies it.
        const QRect r = titleRect(m_col).isNull() ? cellRect(m_topRow, m_col) : titleRect(m_col);
        if (!r.isNull()) {
            int offset = m_hOffset;
            // Take an indicator of 12 and a viewport of 200. A column from 150 to 249 scrolls by
            // min(138, 50) = 50, just into view. One from 50 to 299 scrolls by min(38, 100) = 38,
            // so a column too wide for the view shows its left edge.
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
    // The deltas are ignored and the base class is not called: the vertical bar counts rows, not
    // pixels, so the position is read from the bars and the whole viewport repainted.
    m_topRow = verticalScrollBar()->value();
    m_hOffset = horizontalScrollBar()->value();
    placeEditor();
    viewport()->update();
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes how many rows fit, which may put the current one out of view.
    ensureCurrentVisible();
}

void DataGrid::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // Row height and default column widths come from the font, so the ranges and the editor's
    // place must follow. The title font is separate and stays as it is.
    if (event->type() == QEvent::FontChange) {
        if (m_lineEdit)
            m_lineEdit->setFont(font());
        if (m_combo)
            m_combo->setFont(font());
        ensureCurrentVisible();
    }
}

// --- keyboard --------------------------------------------------------------------------------

void DataGrid::resolveFields()
{
    Table *t = activeTable();
    // Without an open table the pointers are cleared, so no column holds on to a field of a closed
    // table.
    for (GridColumn &c : m_columns)
        c.field = t ? t->findField(c.fieldName) : nullptr;
}

void DataGrid::activeChanged()
{
    // The editor goes first, while the columns still match it. The fields must be resolved before
    // scrolling, as default widths depend on their types.
    hideEditor();
    resolveFields();
    m_topRow = 0;
    ensureCurrentVisible();
}

void DataGrid::dataSetChanged()
{
    // m_committing is set while commitEditor writes to the field; a notification caused by that
    // write must not close the editor it came from.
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
    // Another row is current now, so text left in the editor is dropped. The grid's own row moves
    // call commitEditor beforehand.
    hideEditor();
    ensureCurrentVisible();
}

void DataGrid::recordChanged(Field *)
{
    // An untouched editor shows the field's new value; one the user has typed in keeps its text.
    if (editorShown() && !m_editorModified && !m_committing)
        resetEditor();
    viewport()->update();
}

void DataGrid::stateChanged()
{
    Table *t = activeTable();
    // Once the row has left edit mode, by a post or a cancel, the editor has nothing left to write
    // to.
    if (t && !t->editing() && editorShown() && !m_committing)
        hideEditor();
    viewport()->update();
}

void DataGrid::updateData()
{
    // A refused text throws from here into the caller, and the editor keeps it.
    commitEditor();
}
