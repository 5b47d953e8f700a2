// The frame's own rules: the page-info table and the zoom steps, without a window.
#include <gtest/gtest.h>

#include "reports/previewframe.h"

struct PageInfoCase
{
    const char *name;
    // Pages count from 1; a count of 0 stands for a preview that holds no pages yet.
    int page, count;
    bool first, previous, next, last;
    const char *label;
};
void PrintTo(const PageInfoCase &c, std::ostream *os) { *os << c.name; }

class PageInfoRule : public ::testing::TestWithParam<PageInfoCase>
{
};

TEST_P(PageInfoRule, pageButtonsAndLabelFollowThePageShownAndThePageCount)
{
    const PageInfoCase &c = GetParam();
    const PageInfo info = PageInfoFor(c.page, c.count);
    EXPECT_EQ(info.first, c.first);
    EXPECT_EQ(info.previous, c.previous);
    EXPECT_EQ(info.next, c.next);
    EXPECT_EQ(info.last, c.last);
    EXPECT_EQ(info.label, QString::fromUtf8(c.label));
}

// The last two cases pin down that next and last compare page and count for inequality, not order:
// page 1 of 0 and page 3 of 2 both leave them enabled. With a less-than test both cases would
// fail.
INSTANTIATE_TEST_SUITE_P(Cases, PageInfoRule,
                         ::testing::Values(PageInfoCase{"onePage", 1, 1, false, false, false, false, "Seite 1 von 1"},
                                           PageInfoCase{"firstOfTwo", 1, 2, false, false, true, true, "Seite 1 von 2"},
                                           PageInfoCase{"lastOfTwo", 2, 2, true, true, false, false, "Seite 2 von 2"},
                                           PageInfoCase{"middle", 2, 5, true, true, true, true, "Seite 2 von 5"},
                                           PageInfoCase{"beforeAnyPage", 1, 0, false, false, true, true, "Seite 1 von 0"},
                                           PageInfoCase{"pastTheCount", 3, 2, true, true, true, true, "Seite 3 von 2"}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
// Steps as the frame takes them: results outside 2..2000 are ignored by the preview.
std::vector<int> Steps(int start, qint32 (*step)(qint32), int count)
{
    std::vector<int> seen;
    int zoom = start;
    for (int i = 0; i < count; ++i) {
        const int next = step(zoom);
        if (next >= 2 && next <= 2000)
            zoom = next;
        // A refused step is recorded too, as the unchanged zoom, so a repeated value at the end of
        // the list shows that the limit holds.
        seen.push_back(zoom);
    }
    return seen;
}
} // namespace

TEST(ZoomSteps, zoomingInFromHundredClimbsTo1826AndStaysThere)
{
    EXPECT_EQ(Steps(100, ZoomInStep, 17), (std::vector<int>{120, 144, 172, 206, 247, 296, 355, 426, 511, 613, 735,
                                                            882, 1058, 1269, 1522, 1826, 1826}));
    // The step function does not clamp: 1826 * 1.2 gives 2191, and it is the caller's range check
    // that keeps 1826.
    EXPECT_EQ(ZoomInStep(1826), 2191);
}

TEST(ZoomSteps, zoomingOutFromHundredFallsToTwoAndStaysThere)
{
    EXPECT_EQ(Steps(100, ZoomOutStep, 18),
              (std::vector<int>{83, 69, 57, 47, 39, 32, 26, 21, 17, 14, 11, 9, 7, 5, 4, 3, 2, 2}));
    // 2 / 1.2 is about 1.67 and is cut to 1, below the lower limit, so the zoom stays at 2.
    EXPECT_EQ(ZoomOutStep(2), 1);
}

TEST(ZoomSteps, theExtendedFactorLiesAboveOnePointTwoSoExactQuotientsLandOneLower)
{
    // With a factor of exactly 1.2 this would be 100; the slightly larger factor gives just under
    // 100, and dropping the fraction leaves 99. One step in and one out therefore does not return
    // to the start.
    EXPECT_EQ(ZoomOutStep(120), 99);
    EXPECT_EQ(ZoomOutStep(ZoomInStep(100)), 99);
    EXPECT_EQ(ZoomInStep(1667), 2000);
    EXPECT_EQ(ZoomInStep(1668), 2001);
    // The gain is below one and is cut off, as 4 * 1.2 = 4.8 gives 4, so zooming in cannot leave
    // these values; 5 is the first that grows.
    for (int small : {2, 3, 4})
        EXPECT_EQ(ZoomInStep(small), small) << small;
    EXPECT_EQ(ZoomInStep(5), 6);
}
