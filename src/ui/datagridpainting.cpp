// The data grid's painting: titles, row indicator and cells.
#include "ui/datagrid.h"

#include <QPainter>

#include "data/field.h"
#include "data/table.h"
#include "ui/datagrid_p.h"

using namespace DataGridPrivate;

// The order matters: the focus frame in paintCells is drawn unclipped and may reach into the
// indicator strip when its column is partly scrolled off, and paintIndicator then covers that
// part.
void DataGrid::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    // An error thrown by one of the three steps skips the steps after it for this paint. Errors
    // from the draw hook do not get this far, because paintCells catches them in a run() of its
    // own.
    m_paintErrors.run([&] {
        p.fillRect(viewport()->rect(), palette().color(QPalette::Base));
        paintCells(p);
        paintIndicator(p);
        paintTitles(p);
    });
    // Called once per paint, after the last run(), since it clears the kept error and decides
    // whether to show it.
    m_paintErrors.finish();
}

// Draws a raised box. The dark edges come second and so take the two corners they share with the
// light ones. QRect corners are inclusive, so all four lines lie inside r.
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
    const GridGeometry g = gridGeometry();
    // Leaves out the line below the titles, as titleRect does: with a title height of 20 and a
    // line of 1 the box is 19 high and pixel row 19 stays dark.
    const int h = titleHeight() - lineWidth();
    p.fillRect(QRect(0, 0, viewport()->width(), titleHeight()), pal.color(QPalette::Base));
    p.setFont(m_titleFont);
    for (int c = 0; c < columnCount(); ++c) {
        const QRect r = g.titleRect(c);
        // right() is the last pixel inside the column, so with an indicator 12 wide a column
        // ending at pixel 11 is skipped.
        if (r.isNull() || r.right() < indicatorWidth() || r.left() >= viewport()->width())
            continue;
        p.save();
        // Keeps a scrolled title out of the indicator's corner and a long one out of the next
        // column.
        p.setClipRect(QRect(indicatorWidth(), 0, viewport()->width(), titleHeight())
                          .intersected(r.adjusted(0, 0, lineWidth(), lineWidth())));
        // Reaches one line width past r to the right and below; drawFixedCell then covers r
        // itself, so only the separating lines stay dark.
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

// Marks the current row with a shape chosen by the table's state. The shapes reach at most 4
// pixels above and below the centre, so a row needs 9 pixels to hold them whole.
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
    // Every other state gets a filled arrow pointing right at the row.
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
    // The same sum as GridGeometry::rowPitch(); the two must agree or the indicator drifts away
    // from its rows. With titles 20 high, a pitch of 18 and top row 5, row 7 starts at 20 + 2 * 18
    // = 56.
    const int pitch = rowHeight() + ((m_options & GridOption::RowLines) ? lineWidth() : 0);
    p.fillRect(QRect(0, titleHeight(), indicatorWidth(), viewport()->height()), pal.color(QPalette::Base));
    for (int row = m_topRow; row < rows; ++row) {
        const int y = titleHeight() + (row - m_topRow) * pitch;
        if (y >= viewport()->height())
            break;
        const QRect r(0, y, kIndicatorWidth, rowHeight());
        // Dark under the whole pitch and indicator width; what the smaller fixed cell leaves
        // uncovered shows as the lines.
        p.fillRect(QRect(0, y, indicatorWidth(), pitch), pal.color(QPalette::Dark));
        drawFixedCell(p, r, pal);
        // t is not null here: without a table rows is 0 and the loop does not run.
        if (row == t->recNo())
            paintIndicatorGlyph(p, r);
    }
}

// Paints row by row from m_topRow, each cell in layers: grid lines, background, text, the hook's
// drawing, then the focus frame.
void DataGrid::paintCells(QPainter &p)
{
    const GridGeometry g = gridGeometry();
    Table *t = activeTable();
    if (!t)
        return;
    const QPalette pal = palette();
    const int rows = t->recordCount();
    const int current = t->recNo();
    const bool focused = gridHasFocus();
    // The highlight can outlast the focus through the option; the dotted frame further down needs
    // the focus itself.
    const bool showSelection = focused || (m_options & GridOption::AlwaysShowSelection);
    const QColor lineColor = pal.color(QPalette::Button).darker(115);
    p.setFont(font());
    for (int row = m_topRow; row < rows; ++row) {
        // Stays false when cellRect is null for every column, which means the row starts below the
        // viewport or no column is visible; either way later rows have nothing to paint.
        bool anyShown = false;
        for (int c = 0; c < columnCount(); ++c) {
            const QRect r = g.cellRect(row, c);
            if (r.isNull())
                continue;
            anyShown = true;
            // Tested after anyShown is set, so a row whose columns are merely scrolled off
            // sideways does not end the loop.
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
            // The lines lie outside r, so this clip spans the whole cell area. A cell at left 12
            // and 50 wide ends at pixel 61 and its column line starts at 62.
            p.setClipRect(QRect(indicatorWidth(), titleHeight(), viewport()->width(), viewport()->height()));
            // Grid lines to the right and below the cell.
            if (m_options & GridOption::ColLines)
                p.fillRect(QRect(r.right() + 1, r.top(), lineWidth(), r.height() + lineWidth()), lineColor);
            if (m_options & GridOption::RowLines)
                p.fillRect(QRect(r.left(), r.bottom() + 1, r.width() + lineWidth(), lineWidth()), lineColor);

            // Narrowed to the cell, so that long text does not spill into its neighbours.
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
            // Runs after the standard drawing, so the hook can paint over it, with brush and pen
            // already in the cell's colours. It is called for columns without a field too.
            // Catching its errors here lets the remaining cells paint.
            if (onDrawColumnCell) {
                p.setBrush(bg);
                p.setPen(fg);
                // A failing hook is reported once, after the paint, until it paints cleanly.
                m_paintErrors.run([&] { onDrawColumnCell(p, r, row, c, column, state); });
            }
            // Drawn after the hook so that its painting cannot hide the frame, and left out while
            // the editor is shown.
            if (isCurrent && focused && !editorShown()) {
                p.setClipping(false);
                p.setBrush(Qt::NoBrush);
                QPen pen(pal.color(QPalette::HighlightedText));
                pen.setStyle(Qt::DotLine);
                p.setPen(pen);
                // A one-pixel pen draws a rectangle one pixel wider and higher than its size,
                // hence the -1.
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
            // Also undoes pen, brush and clip changes made by the hook before the next cell.
            p.restore();
        }
        if (!anyShown)
            break;
    }
}

