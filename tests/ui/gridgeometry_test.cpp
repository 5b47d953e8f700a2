// Where the grid's title row, indicator and cells lie, computed without a widget.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "ui/gridgeometry.h"

namespace {

// Four columns, the second hidden; 17-pixel rows under an 18-pixel title row, an indicator
// 12 pixels wide, lines of one pixel, 200 pixels of height.
GridGeometry sample()
{
    GridGeometry g;
    // With these widths column 0 starts at x 12, column 2 at 113 (12 + 100 + 1) and column 3 at
    // 194 (113 + 80 + 1). The expected numbers in the tests below depend on the values set here.
    g.columns = {{100, true}, {50, false}, {80, true}, {60, true}};
    g.rowHeight = 17;
    g.titleHeight = 18;
    g.indicatorWidth = 12;
    g.lineWidth = 1;
    g.colLines = true;
    g.rowLines = true;
    g.viewportHeight = 200;
    return g;
}

struct RectCase
{
    const char *name;
    // Applied to a fresh sample() before measuring; an empty function, written {}, leaves the
    // sample as it is.
    std::function<void(GridGeometry &)> change;
    bool title; // titleRect(column) instead of cellRect(row, column)
    int row, column;
    // QRect() where there is nothing to show.
    QRect expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const RectCase &c, std::ostream *os) { *os << c.name; }

class GridRects : public ::testing::TestWithParam<RectCase>
{
};

TEST_P(GridRects, liesWhereTheWidthsLinesAndScrollingPutIt)
{
    const RectCase &c = GetParam();
    GridGeometry g = sample();
    if (c.change)
        c.change(g);
    const QRect r = c.title ? g.titleRect(c.column) : g.cellRect(c.row, c.column);
    EXPECT_EQ(r, c.expected) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

// Row 2 starts at 18 + 2 * (17 + 1) = 54, or at 52 without row lines. Row 10 starts at 198, inside
// the 200 pixels, and keeps its full height though it is cut off; row 11 would start at 216. An
// offset of 30 moves column 0 from 12 to -18, unclipped. The case names become part of the test
// names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridRects,
    ::testing::Values(
        RectCase{"firstCell", {}, false, 0, 0, QRect(12, 18, 100, 17)},
        RectCase{"hiddenColumnTakesNoRoom", {}, false, 0, 2, QRect(113, 18, 80, 17)},
        RectCase{"hiddenColumnHasNoCell", {}, false, 0, 1, QRect()},
        RectCase{"unknownColumnHasNoCell", {}, false, 0, 4, QRect()},
        RectCase{"rowsStepByHeightAndLine", {}, false, 2, 0, QRect(12, 54, 100, 17)},
        RectCase{"withoutRowLines", [](GridGeometry &g) { g.rowLines = false; }, false, 2, 0, QRect(12, 52, 100, 17)},
        RectCase{"withoutColumnLines", [](GridGeometry &g) { g.colLines = false; }, false, 0, 3, QRect(192, 18, 60, 17)},
        RectCase{"scrolledDownFromTheTopRow", [](GridGeometry &g) { g.topRow = 2; }, false, 3, 0, QRect(12, 36, 100, 17)},
        RectCase{"aboveTheTopRowHasNoCell", [](GridGeometry &g) { g.topRow = 2; }, false, 1, 0, QRect()},
        RectCase{"scrolledLeft", [](GridGeometry &g) { g.hOffset = 30; }, false, 0, 0, QRect(-18, 18, 100, 17)},
        RectCase{"lastRowStartingInTheViewport", {}, false, 10, 0, QRect(12, 198, 100, 17)},
        RectCase{"belowTheViewportHasNoCell", {}, false, 11, 0, QRect()},
        RectCase{"withoutTitlesRowsStartAtTheTop", [](GridGeometry &g) { g.titleHeight = 0; }, false, 0, 0,
                 QRect(12, 0, 100, 17)},
        RectCase{"withoutIndicator", [](GridGeometry &g) { g.indicatorWidth = 0; }, false, 0, 2, QRect(101, 18, 80, 17)},
        RectCase{"titleAboveItsColumnLineExcluded", {}, true, 0, 2, QRect(113, 0, 80, 17)},
        RectCase{"titleScrolledWithTheCells", [](GridGeometry &g) { g.hOffset = 30; }, true, 0, 2, QRect(83, 0, 80, 17)},
        RectCase{"noTitleWithoutTitleRow", [](GridGeometry &g) { g.titleHeight = 0; }, true, 0, 0, QRect()},
        RectCase{"noTitleForAHiddenColumn", {}, true, 0, 1, QRect()}),
    [](const auto &info) { return std::string(info.param.name); });

struct HitCase
{
    const char *name;
    QPoint pos;
    int rowCount;
    bool hit;
    // Row -1 stands for the title row, column -1 for the indicator. Both are compared only when a
    // hit is expected.
    int row, column;
    bool title;
};
void PrintTo(const HitCase &c, std::ostream *os) { *os << c.name; }

class GridHits : public ::testing::TestWithParam<HitCase>
{
};

TEST_P(GridHits, namesTheRowAndColumnUnderThePoint)
{
    const HitCase &c = GetParam();
    // No case expects 99, so a hit that leaves an output unwritten fails.
    int row = 99, column = 99;
    bool title = false;
    EXPECT_EQ(sample().hitTest(c.pos, c.rowCount, &row, &column, &title), c.hit);
    EXPECT_EQ(title, c.title);
    if (c.hit) {
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
    }
}

// Column 0 covers x 12 to 111 and its line lies at 112; 113 is the first pixel of column 2. For y
// 40, (40 - 18) / 18 gives row 1, a miss when there is only one row. The last column's line is at
// 254, so 255 is outside. The title row is hit even with no rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridHits,
    ::testing::Values(HitCase{"dataCell", QPoint(20, 20), 5, true, 0, 0, false},
                      HitCase{"lineRightOfACellBelongsToIt", QPoint(112, 20), 5, true, 0, 0, false},
                      HitCase{"nextShownColumnAfterAHiddenOne", QPoint(113, 40), 5, true, 1, 2, false},
                      HitCase{"indicatorColumn", QPoint(5, 40), 5, true, 1, -1, false},
                      HitCase{"titleRow", QPoint(120, 5), 5, true, -1, 2, true},
                      HitCase{"titleOverTheIndicator", QPoint(5, 5), 0, true, -1, -1, true},
                      HitCase{"belowTheLastRow", QPoint(20, 40), 1, false, -1, -1, false},
                      HitCase{"rightOfTheLastColumn", QPoint(255, 20), 5, false, 0, -1, false},
                      HitCase{"emptyView", QPoint(20, 20), 0, false, -1, -1, false}),
    [](const auto &info) { return std::string(info.param.name); });

// The edge of column 0 is at 112 (12 + 100), so a margin of 3 reaches 115 but not 116; that of
// column 2 is at 193 (113 + 80).
TEST(GridGeometryTest, theResizeHandleIsTheTitlesRightEdgeWithinTheMargin)
{
    const GridGeometry g = sample();
    EXPECT_EQ(g.resizeHandleAt(QPoint(112, 5), 3), 0);
    EXPECT_EQ(g.resizeHandleAt(QPoint(115, 5), 3), 0);
    EXPECT_EQ(g.resizeHandleAt(QPoint(116, 5), 3), -1);
    EXPECT_EQ(g.resizeHandleAt(QPoint(193, 5), 3), 2) << "a hidden column has no edge";
    EXPECT_EQ(g.resizeHandleAt(QPoint(112, 18), 3), -1) << "only in the title row";
    GridGeometry untitled = g;
    untitled.titleHeight = 0;
    EXPECT_EQ(untitled.resizeHandleAt(QPoint(112, 0), 3), -1);
}

// The division rounds down, and row 10, which starts at 198, is not counted because only part of
// it fits. At a height of 20 the division gives 0 (2 / 17), yet one row is reported.
TEST(GridGeometryTest, wholeRowsFitBelowTheTitleRowAndAtLeastOne)
{
    GridGeometry g = sample();
    EXPECT_EQ(g.visibleRowCount(), 10); // (200 - 18) / 18
    g.rowLines = false;
    EXPECT_EQ(g.visibleRowCount(), 10); // (200 - 18) / 17
    g.viewportHeight = 20;
    EXPECT_EQ(g.visibleRowCount(), 1);
}

// The second argument is the direction. There is no wrapping at the last column; -1 means that no
// shown column was found.
TEST(GridGeometryTest, visibleColumnsAreFoundInEitherDirectionSkippingHiddenOnes)
{
    GridGeometry g = sample();
    EXPECT_EQ(g.nextVisibleColumn(0, 1), 2);
    EXPECT_EQ(g.nextVisibleColumn(2, -1), 0);
    EXPECT_EQ(g.nextVisibleColumn(3, 1), -1);
    EXPECT_EQ(g.firstVisibleColumn(), 0);
    EXPECT_EQ(g.lastVisibleColumn(), 3);
    for (auto &c : g.columns)
        c.visible = false;
    EXPECT_EQ(g.firstVisibleColumn(), -1);
    EXPECT_EQ(g.lastVisibleColumn(), -1);
}

// A hidden column adds neither its width nor a line, and the indicator has no line of its own.
TEST(GridGeometryTest, theContentSpansTheIndicatorAndEveryShownColumnWithItsLine)
{
    GridGeometry g = sample();
    EXPECT_EQ(g.contentWidth(), 12 + 101 + 81 + 61);
    g.colLines = false;
    EXPECT_EQ(g.contentWidth(), 12 + 100 + 80 + 60);
}

} // namespace
