/*
 * Turns sizes and scroll position into rectangles, and a point back into a row and column. Both
 * directions add up the visible columns from indicatorWidth - hOffset, so a change to that sum in
 * columnLeft belongs in hitTest too. Nothing is cached; the columns are walked on each call.
 */
#include "ui/gridgeometry.h"

#include <algorithm>
#include <cstdlib>

int GridGeometry::visibleRowCount() const
{
    // Division drops a partly visible row: (100 - 20) / 18 gives 4. The pitch must not be 0, here
    // or in hitTest.
    return std::max(1, (viewportHeight - titleHeight) / rowPitch());
}

int GridGeometry::contentWidth() const
{
    const int colLine = colLines ? lineWidth : 0;
    int total = indicatorWidth;
    for (const Column &c : columns)
        if (c.visible)
            total += c.width + colLine;
    return total;
}

int GridGeometry::nextVisibleColumn(int from, int step) const
{
    const int count = int(columns.size());
    for (int c = from + step; c >= 0 && c < count; c += step)
        if (columns[size_t(c)].visible)
            return c;
    return -1;
}

int GridGeometry::columnLeft(int column) const
{
    const int colLine = colLines ? lineWidth : 0;
    // With an indicator of 12, an offset of 30 and a first column of 50 plus a line of 1, column 1
    // starts at 12 - 30 + 51 = 33.
    int x = indicatorWidth - hOffset;
    for (int c = 0; c < column; ++c)
        if (columns[size_t(c)].visible)
            x += columns[size_t(c)].width + colLine;
    return x;
}

QRect GridGeometry::titleRect(int column) const
{
    if (titleHeight <= 0 || column < 0 || column >= int(columns.size()) || !columns[size_t(column)].visible)
        return QRect();
    return QRect(columnLeft(column), 0, columns[size_t(column)].width, titleHeight - lineWidth);
}

QRect GridGeometry::cellRect(int row, int column) const
{
    if (column < 0 || column >= int(columns.size()) || !columns[size_t(column)].visible || row < topRow)
        return QRect();
    const int y = titleHeight + (row - topRow) * rowPitch();
    if (y >= viewportHeight)
        return QRect();
    return QRect(columnLeft(column), y, columns[size_t(column)].width, rowHeight);
}

bool GridGeometry::hitTest(const QPoint &pos, int rowCount, int *row, int *column, bool *title) const
{
    *row = -1;
    *column = -1;
    *title = pos.y() < titleHeight;
    if (!*title) {
        const int r = topRow + (pos.y() - titleHeight) / rowPitch();
        if (r >= rowCount)
            return false;
        *row = r;
    }
    // Checked before the columns, because scrolled ones can lie under the indicator.
    if (pos.x() < indicatorWidth)
        return true;
    const int colLine = colLines ? lineWidth : 0;
    int x = indicatorWidth - hOffset;
    for (int c = 0; c < int(columns.size()); ++c) {
        if (!columns[size_t(c)].visible)
            continue;
        // A line counts as part of the column to its left, so there are no gaps between columns.
        const int w = columns[size_t(c)].width + colLine;
        if (pos.x() >= x && pos.x() < x + w) {
            *column = c;
            return true;
        }
        x += w;
    }
    return false;
}

int GridGeometry::resizeHandleAt(const QPoint &pos, int margin) const
{
    if (titleHeight <= 0 || pos.y() >= titleHeight)
        return -1;
    for (int c = 0; c < int(columns.size()); ++c) {
        const QRect r = titleRect(c);
        // right() + 1 is the first pixel past the column. The leftmost match wins.
        if (!r.isNull() && std::abs(pos.x() - (r.right() + 1)) <= margin)
            return c;
    }
    return -1;
}
