#include "ui/datagrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QValidator>
#include <algorithm>

#include "base/exceptions.h"
#include "data/field.h"
#include "data/table.h"
#include "ui/confirmation.h"
#include "ui/dropdownlist.h"
#include "ui/guard.h"

namespace {

constexpr int kIndicatorWidth = 11;
constexpr int kResizeMargin = 3;

bool isNumeric(const Field *field)
{
    switch (field->dataType()) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Currency:
        return true;
    default:
        return false;
    }
}

// A number or a date: shown whole or not at all.
bool isFigure(const Field *field)
{
    return isNumeric(field) || field->dataType() == FieldType::Date;
}

// Pixels between a cell's edges and its text.
constexpr int kCellPadding = 2;

// Holds an editor to a number of characters (code points): the line edit's own limit counts
// UTF-16 units, which would take one character fewer per emoji, or cut one in half. What is
// typed or pasted beyond the limit is dropped, the text around it stays as it was.
class CharacterLimit : public QValidator
{
public:
    CharacterLimit(QLineEdit *edit, int limit) : QValidator(edit), m_limit(limit), m_accepted(edit->text())
    {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_accepted = text; });
    }

    State validate(QString &input, int &pos) const override
    {
        if (CodePointCount(input) <= m_limit)
            return Acceptable;
        // What changed against the text last taken: the common ends stay, the middle is new.
        const QString &old = m_accepted;
        qsizetype head = 0;
        while (head < old.size() && head < input.size() && old.at(head) == input.at(head))
            ++head;
        if (head > 0 && input.at(head - 1).isHighSurrogate())
            --head;
        qsizetype tail = 0;
        while (tail < old.size() - head && tail < input.size() - head
               && old.at(old.size() - 1 - tail) == input.at(input.size() - 1 - tail))
            ++tail;
        if (tail > 0 && input.at(input.size() - tail).isLowSurrogate())
            --tail;
        const QString before = input.left(head);
        const QString after = input.right(tail);
        const int room = m_limit - CodePointCount(before) - CodePointCount(after);
        if (room < 0)
            return Invalid;
        const QString inserted = LeftCodePoints(input.mid(head, input.size() - head - tail), room);
        input = before + inserted + after;
        pos = int(before.size() + inserted.size());
        return Acceptable;
    }

private:
    int m_limit;
    QString m_accepted;
};

} // namespace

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
    const int pitch = rowHeight() + ((m_options & GridOption::RowLines) ? lineWidth() : 0);
    return std::max(1, (viewport()->height() - titleHeight()) / pitch);
}

QString DataGrid::cellText(int row, int column) const
{
    Table *t = activeTable();
    if (!t || row < 0 || row >= t->recordCount() || column < 0 || column >= columnCount())
        return QString();
    const Field *field = m_columns[size_t(column)].field;
    if (!field)
        return QString();
    const QString text = field->displayTextOf(t->valueAt(row, field->index()));
    return FitCellText(text, isFigure(field), QFontMetrics(font()), columnWidth(column) - 2 * kCellPadding);
}

QRect DataGrid::titleRect(int column) const
{
    if (!(m_options & GridOption::Titles) || column < 0 || column >= columnCount()
        || !m_columns[size_t(column)].visible)
        return QRect();
    const int colLine = (m_options & GridOption::ColLines) ? lineWidth() : 0;
    int x = indicatorWidth() - m_hOffset;
    for (int c = 0; c < column; ++c) {
        if (m_columns[size_t(c)].visible)
            x += columnWidth(c) + colLine;
    }
    return QRect(x, 0, columnWidth(column), titleHeight() - lineWidth());
}

QRect DataGrid::cellRect(int row, int column) const
{
    if (column < 0 || column >= columnCount() || !m_columns[size_t(column)].visible || row < m_topRow)
        return QRect();
    const int pitch = rowHeight() + ((m_options & GridOption::RowLines) ? lineWidth() : 0);
    const int colLine = (m_options & GridOption::ColLines) ? lineWidth() : 0;
    int x = indicatorWidth() - m_hOffset;
    for (int c = 0; c < column; ++c) {
        if (m_columns[size_t(c)].visible)
            x += columnWidth(c) + colLine;
    }
    const int y = titleHeight() + (row - m_topRow) * pitch;
    if (y >= viewport()->height())
        return QRect();
    return QRect(x, y, columnWidth(column), rowHeight());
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
    for (int c = from + step; c >= 0 && c < columnCount(); c += step) {
        if (m_columns[size_t(c)].visible)
            return c;
    }
    return -1;
}

// Row -1 and column -1 mean the title row and the indicator column.
bool DataGrid::hitTest(const QPoint &pos, int *row, int *column, bool *title) const
{
    *row = -1;
    *column = -1;
    *title = pos.y() < titleHeight();
    if (!*title) {
        const int pitch = rowHeight() + ((m_options & GridOption::RowLines) ? lineWidth() : 0);
        const int r = m_topRow + (pos.y() - titleHeight()) / pitch;
        Table *t = activeTable();
        if (!t || r >= t->recordCount())
            return false;
        *row = r;
    }
    if (pos.x() < indicatorWidth())
        return true;
    const int colLine = (m_options & GridOption::ColLines) ? lineWidth() : 0;
    int x = indicatorWidth() - m_hOffset;
    for (int c = 0; c < columnCount(); ++c) {
        if (!m_columns[size_t(c)].visible)
            continue;
        const int w = columnWidth(c) + colLine;
        if (pos.x() >= x && pos.x() < x + w) {
            *column = c;
            return true;
        }
        x += w;
    }
    return false;
}

// The column whose right edge lies under pos in the title row, or -1.
int DataGrid::resizeHandleAt(const QPoint &pos) const
{
    if (!(m_options & GridOption::ColumnResize) || !(m_options & GridOption::Titles) || pos.y() >= titleHeight())
        return -1;
    for (int c = 0; c < columnCount(); ++c) {
        const QRect r = titleRect(c);
        if (!r.isNull() && std::abs(pos.x() - (r.right() + 1)) <= kResizeMargin)
            return c;
    }
    return -1;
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

    const int colLine = (m_options & GridOption::ColLines) ? lineWidth() : 0;
    int total = indicatorWidth();
    for (int c = 0; c < columnCount(); ++c) {
        if (m_columns[size_t(c)].visible)
            total += columnWidth(c) + colLine;
    }
    horizontalScrollBar()->setRange(0, std::max(0, total - viewport()->width()));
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

// --- painting --------------------------------------------------------------------------------

void DataGrid::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    m_paintErrors.run([&] {
        p.fillRect(viewport()->rect(), palette().color(QPalette::Base));
        paintCells(p);
        paintIndicator(p);
        paintTitles(p);
    });
    m_paintErrors.finish();
}

static void drawFixedCell(QPainter &p, const QRect &r, const QPalette &pal)
{
    p.fillRect(r, pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void DataGrid::paintTitles(QPainter &p)
{
    if (!(m_options & GridOption::Titles))
        return;
    const QPalette pal = palette();
    const int h = titleHeight() - lineWidth();
    p.fillRect(QRect(0, 0, viewport()->width(), titleHeight()), pal.color(QPalette::Base));
    p.setFont(m_titleFont);
    for (int c = 0; c < columnCount(); ++c) {
        const QRect r = titleRect(c);
        if (r.isNull() || r.right() < indicatorWidth() || r.left() >= viewport()->width())
            continue;
        p.save();
        p.setClipRect(QRect(indicatorWidth(), 0, viewport()->width(), titleHeight())
                          .intersected(r.adjusted(0, 0, lineWidth(), lineWidth())));
        p.fillRect(r.adjusted(0, 0, lineWidth(), lineWidth()), pal.color(QPalette::Dark));
        drawFixedCell(p, r, pal);
        p.setPen(pal.color(QPalette::ButtonText));
        // Left padding only: a short title in a narrow column ("netto" in 27 pixels) shows whole.
        p.drawText(r.adjusted(kCellPadding, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   m_columns[size_t(c)].title);
        p.restore();
    }
    if (m_options & GridOption::Indicator) {
        p.fillRect(QRect(0, 0, indicatorWidth(), titleHeight()), pal.color(QPalette::Dark));
        drawFixedCell(p, QRect(0, 0, kIndicatorWidth, h), pal);
    }
}

void DataGrid::paintIndicatorGlyph(QPainter &p, const QRect &r)
{
    Table *t = activeTable();
    if (!t)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(palette().color(QPalette::ButtonText));
    p.setBrush(palette().color(QPalette::ButtonText));
    const QPoint c = r.center();
    switch (t->state()) {
    case DataSetState::Insert: {
        // An asterisk: a new row.
        p.drawLine(c.x() - 3, c.y(), c.x() + 3, c.y());
        p.drawLine(c.x(), c.y() - 3, c.x(), c.y() + 3);
        p.drawLine(c.x() - 2, c.y() - 2, c.x() + 2, c.y() + 2);
        p.drawLine(c.x() - 2, c.y() + 2, c.x() + 2, c.y() - 2);
        break;
    }
    case DataSetState::Edit: {
        // An I-beam: the row is being edited.
        p.drawLine(c.x(), c.y() - 4, c.x(), c.y() + 4);
        p.drawLine(c.x() - 2, c.y() - 4, c.x() + 2, c.y() - 4);
        p.drawLine(c.x() - 2, c.y() + 4, c.x() + 2, c.y() + 4);
        break;
    }
    default: {
        QPolygon arrow;
        arrow << QPoint(c.x() - 2, c.y() - 4) << QPoint(c.x() + 2, c.y()) << QPoint(c.x() - 2, c.y() + 4);
        p.drawPolygon(arrow);
        break;
    }
    }
    p.restore();
}

void DataGrid::paintIndicator(QPainter &p)
{
    if (!(m_options & GridOption::Indicator))
        return;
    Table *t = activeTable();
    const QPalette pal = palette();
    const int rows = t ? t->recordCount() : 0;
    const int pitch = rowHeight() + ((m_options & GridOption::RowLines) ? lineWidth() : 0);
    p.fillRect(QRect(0, titleHeight(), indicatorWidth(), viewport()->height()), pal.color(QPalette::Base));
    for (int row = m_topRow; row < rows; ++row) {
        const int y = titleHeight() + (row - m_topRow) * pitch;
        if (y >= viewport()->height())
            break;
        const QRect r(0, y, kIndicatorWidth, rowHeight());
        p.fillRect(QRect(0, y, indicatorWidth(), pitch), pal.color(QPalette::Dark));
        drawFixedCell(p, r, pal);
        if (row == t->recNo())
            paintIndicatorGlyph(p, r);
    }
}

void DataGrid::paintCells(QPainter &p)
{
    Table *t = activeTable();
    if (!t)
        return;
    const QPalette pal = palette();
    const int rows = t->recordCount();
    const int current = t->recNo();
    const bool focused = gridHasFocus();
    const bool showSelection = focused || (m_options & GridOption::AlwaysShowSelection);
    const QColor lineColor = pal.color(QPalette::Button).darker(115);
    p.setFont(font());
    for (int row = m_topRow; row < rows; ++row) {
        bool anyShown = false;
        for (int c = 0; c < columnCount(); ++c) {
            const QRect r = cellRect(row, c);
            if (r.isNull())
                continue;
            anyShown = true;
            if (r.right() < indicatorWidth() || r.left() >= viewport()->width())
                continue;
            const GridColumn &column = m_columns[size_t(c)];
            const bool isCurrent = row == current && c == m_col;
            GridDrawState state;
            if (isCurrent && showSelection)
                state |= GridDrawFlag::Selected;
            if (isCurrent && focused)
                state |= GridDrawFlag::Focused;
            const bool highlight = isCurrent && showSelection;

            p.save();
            p.setClipRect(QRect(indicatorWidth(), titleHeight(), viewport()->width(), viewport()->height()));
            // Grid lines to the right and below the cell.
            if (m_options & GridOption::ColLines)
                p.fillRect(QRect(r.right() + 1, r.top(), lineWidth(), r.height() + lineWidth()), lineColor);
            if (m_options & GridOption::RowLines)
                p.fillRect(QRect(r.left(), r.bottom() + 1, r.width() + lineWidth(), lineWidth()), lineColor);

            p.setClipRect(r.intersected(QRect(indicatorWidth(), titleHeight(), viewport()->width(),
                                              viewport()->height())));
            const QColor bg = pal.color(highlight ? QPalette::Highlight : QPalette::Base);
            const QColor fg = pal.color(highlight ? QPalette::HighlightedText : QPalette::Text);
            p.fillRect(r, bg);
            if (column.field) {
                p.setPen(fg);
                const Qt::Alignment align = isNumeric(column.field) ? Qt::AlignRight : Qt::AlignLeft;
                p.drawText(r.adjusted(kCellPadding, 0, -kCellPadding, 0), align | Qt::AlignVCenter | Qt::TextSingleLine,
                           cellText(row, c));
            }
            if (onDrawColumnCell) {
                p.setBrush(bg);
                p.setPen(fg);
                // A failing hook is reported once, after the paint, until it paints cleanly.
                m_paintErrors.run([&] { onDrawColumnCell(p, r, c, column, state); });
            }
            if (isCurrent && focused && !editorShown()) {
                p.setClipping(false);
                p.setBrush(Qt::NoBrush);
                QPen pen(pal.color(QPalette::HighlightedText));
                pen.setStyle(Qt::DotLine);
                p.setPen(pen);
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
            p.restore();
        }
        if (!anyShown)
            break;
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

// --- the cell editor -------------------------------------------------------------------------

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
    if (f->fieldKind() == FieldKind::Calculated || f->dataType() == FieldType::AutoInc)
        return false;
    if (f->fieldKind() == FieldKind::Lookup) {
        const Field *key = t->findField(f->keyFields());
        return key && !key->readOnly() && f->lookupDataSet();
    }
    return !f->readOnly();
}

void DataGrid::showEditor(const QString &initialText, bool replace)
{
    Table *t = activeTable();
    Field *f = selectedField();
    if (!t || !f || editorShown())
        return;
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
        if (lookup && lookup->active() && result && lookupKey) {
            for (int r = 0; r < lookup->recordCount(); ++r) {
                const QVariant k = lookup->valueAt(r, lookupKey->index());
                combo->addItem(lookup->valueAt(r, result->index()).toString(), k);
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
        if (f->dataType() == FieldType::String && f->size() > 0)
            edit->setValidator(new CharacterLimit(edit, f->size()));
        edit->installEventFilter(this);
        if (replace) {
            edit->setText(initialText);
            edit->setCursorPosition(int(initialText.size()));
            m_editorModified = true;
        } else {
            edit->setText(f->editText());
            edit->selectAll();
            m_editorModified = false;
        }
        connect(edit, &QLineEdit::textEdited, this, [this] { editorTextEdited(); });
        m_lineEdit = edit;
    }
    placeEditor();
    editor()->show();
    editor()->setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

void DataGrid::hideEditor()
{
    QWidget *e = editor();
    if (!e)
        return;
    const bool hadFocus = e->hasFocus();
    m_lineEdit = nullptr;
    m_combo = nullptr;
    m_editorModified = false;
    e->removeEventFilter(this);
    e->disconnect(this);
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    e->hide();
    // The editor may be in the middle of delivering the key that closes it.
    e->deleteLater();
    viewport()->update();
}

void DataGrid::commitEditor()
{
    if (!m_lineEdit || !m_editorModified)
        return;
    Field *f = selectedField();
    if (!f)
        return;
    {
        const QScopedValueRollback<bool> committing(m_committing, true);
        // Throws EConvertError for text that is no date or amount; the editor then stays as typed.
        f->setText(m_lineEdit->text());
    }
    m_editorModified = false;
}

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
        toGrid = mods == Qt::NoModifier;
        break;
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
        toGrid = mods & Qt::ControlModifier;
        break;
    case Qt::Key_Left:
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
            const QScopedValueRollback<bool> routing(m_routing, true);
            keyPressEvent(ke);
            return true;
        }
    } else if (event->type() == QEvent::ShortcutOverride) {
        // Keep window shortcuts (a dialog's Enter and Escape) from taking the editor's keys.
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Escape || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        auto *fe = static_cast<QFocusEvent *>(event);
        if (fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason)
            leaveGrid();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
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
