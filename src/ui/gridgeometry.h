// Where the parts of a data grid lie: its title row, row indicator and cells, in viewport
// pixels, from the column widths, the line options and the scroll position. A plain value, so
// that the rules can be checked without a widget.
#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

struct GridGeometry
{
    struct Column
    {
        int width = 0; // the effective width, default resolved
        bool visible = true;
    };

    std::vector<Column> columns; // hidden columns keep their place
    int rowHeight = 0;
    int titleHeight = 0;    // 0 without a title row; its last pixels are the line below it
    int indicatorWidth = 0; // 0 without the indicator column; its line included
    int lineWidth = 1;
    bool colLines = true;
    bool rowLines = true;
    int topRow = 0;   // the first row shown
    int hOffset = 0;  // pixels scrolled to the left
    int viewportHeight = 0;

    // The distance from one row's top to the next.
    int rowPitch() const { return rowHeight + (rowLines ? lineWidth : 0); }
    // Whole rows that fit below the title row, at least one.
    int visibleRowCount() const;
    // The indicator and every shown column with its line: what the horizontal scroll bar spans.
    int contentWidth() const;

    // The visible column after from in the direction of step (+1 or -1), or -1.
    int nextVisibleColumn(int from, int step) const;
    int firstVisibleColumn() const { return nextVisibleColumn(-1, 1); }
    int lastVisibleColumn() const { return nextVisibleColumn(int(columns.size()), -1); }

    // Empty for a hidden or unknown column, no title row, or a row above the top or below the
    // viewport.
    QRect titleRect(int column) const;
    QRect cellRect(int row, int column) const;

    // What lies under pos for a view of rowCount rows: row -1 is the title row, column -1 the
    // indicator column. False below the last row or right of the last column.
    bool hitTest(const QPoint &pos, int rowCount, int *row, int *column, bool *title) const;
    // The column whose right edge in the title row lies within margin pixels of pos, or -1.
    int resizeHandleAt(const QPoint &pos, int margin) const;

private:
    int columnLeft(int column) const;
};
