// The preview control: page and zoom writes, fitting modes, and what a generation's start does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include "printing/previewcontrol.h"
#include "reportbuilders.h"

namespace {

// Drives a preview control that is on screen with hand-filled page stores and checks what comes
// back through its getters, its page signal, its scroll bars and the paints of its viewport. A
// store bound while unfinished stands for a generation still running: pages added afterwards reach
// the control through the store, and finish ends the run. A finished store serves where only the
// shown page matters. Events are processed by hand where paints are counted, because a paint is
// delivered only when the event loop runs.
std::shared_ptr<PageStore> StoreWithPages(int pages, bool finished = true)
{
    auto store = std::make_shared<PageStore>();
    for (int i = 0; i < pages; ++i)
        store->addPage(Page());
    if (finished)
        store->finish();
    return store;
}

struct PreviewFixture : ::testing::Test
{
    PreviewFixture()
    {
        // The fitting tests compare zooms before and after a resize, so they need a known start;
        // 1000 by 1000 further down counts as growth only against this size.
        preview.resize(752, 480);
        preview.show();
    }
    PreviewControl preview;
};

} // namespace

struct PageWrite
{
    const char *name;
    // Pages added after the bind, and so the highest page a write may select; with 0 the control
    // stays on page 1.
    int pagesReached;
    int start;
    int write;
    int expected;
};
void PrintTo(const PageWrite &c, std::ostream *os) { *os << c.name; }

class PreviewPageWrites : public PreviewFixture, public ::testing::WithParamInterface<PageWrite>
{
};

TEST_P(PreviewPageWrites, writesOutsideThePagesReachedAreIgnored)
{
    const PageWrite &c = GetParam();
    auto store = StoreWithPages(0, false);
    preview.bind(store);
    // The pages arrive after the bind, so the limit has to grow with the store. In aboveReached
    // three pages arrive, the start write selects 2 and the write of 4 leaves it there; in
    // lastReached the write of 3 is taken, so the limit itself is allowed.
    for (int i = 0; i < c.pagesReached; ++i)
        store->addPage(Page());
    preview.setPageNumber(c.start);
    preview.setPageNumber(c.write);
    EXPECT_EQ(preview.PageNumber(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewPageWrites,
                         ::testing::Values(PageWrite{"zero", 3, 2, 0, 2}, PageWrite{"negative", 3, 2, -1, 2},
                                           PageWrite{"aboveReached", 3, 2, 4, 2}, PageWrite{"lastReached", 3, 1, 3, 3},
                                           PageWrite{"noPageYet", 0, 1, 1, 1}, PageWrite{"first", 3, 3, 1, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PreviewFixture, aPageWriteWhileNothingIsBoundIsIgnored)
{
    preview.setPageNumber(1);
    EXPECT_EQ(preview.PageNumber(), 1);
    // Page 1 is also the value at rest, so the write of 1 above cannot tell ignored from accepted;
    // this one can.
    preview.setPageNumber(2);
    EXPECT_EQ(preview.PageNumber(), 1);
    EXPECT_EQ(preview.pagesReached(), 0);
}

struct ZoomWrite
{
    const char *name;
    int write;
    int expected;
};
void PrintTo(const ZoomWrite &c, std::ostream *os) { *os << c.name; }

class PreviewZoomWrites : public PreviewFixture, public ::testing::WithParamInterface<ZoomWrite>
{
};

TEST_P(PreviewZoomWrites, zoomWritesOutsideTwoToTwoThousandAreIgnored)
{
    // 150 is none of the values tried, so reading it back means the write was ignored: 2001 leaves
    // 150, while 2 and 2000, the ends of the range, replace it.
    preview.setZoom(150);
    preview.setZoom(GetParam().write);
    EXPECT_EQ(preview.Zoom(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewZoomWrites,
                         ::testing::Values(ZoomWrite{"one", 1, 150}, ZoomWrite{"two", 2, 2},
                                           ZoomWrite{"twoThousand", 2000, 2000}, ZoomWrite{"above", 2001, 150},
                                           ZoomWrite{"zero", 0, 150}, ZoomWrite{"negative", -100, 150}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PreviewFixture, bindingANewGenerationSelectsPageOne)
{
    auto first = StoreWithPages(3);
    preview.bind(first);
    preview.setPageNumber(3);
    // If page 3 had not been selected, the check for page 1 below would prove nothing.
    ASSERT_EQ(preview.PageNumber(), 3);
    preview.bind(StoreWithPages(0, false));
    EXPECT_EQ(preview.PageNumber(), 1);
    // The earlier store no longer reaches the control.
    int reported = 0;
    QObject::connect(&preview, &PreviewControl::OnPageAvailable, [&](int) { ++reported; });
    first->addPage(Page());
    EXPECT_EQ(reported, 0);
}

TEST_F(PreviewFixture, theFirstPageOfAGenerationOpensAtPageWidthWhateverZoomWasChosen)
{
    // Chosen before the first page arrives, so that a zoom left at 300 would show up below.
    preview.setZoom(300);
    auto store = StoreWithPages(0, false);
    preview.bind(store);
    store->addPage(Page());
    EXPECT_EQ(preview.zoomMode(), PreviewControl::ZoomMode::PageWidth);
    // Millimetres to pixels at the current zoom: at 96 dpi a page 210 mm wide takes about 793.7
    // pixels at 100 percent.
    const double pagePx = 210.0 * preview.logicalDpiX() / 25.4 * preview.Zoom() / 100.0;
    EXPECT_LE(pagePx + 2 * PreviewControl::PageGap, preview.viewport()->width());
    // Not only must the page fit, it must nearly fill the width. The zoom is a whole number, and
    // from 50 percent up one step more widens the page by at most 2 percent, hence the factor
    // 1.02.
    EXPECT_GT(pagePx * 1.02 + 2 * PreviewControl::PageGap, preview.viewport()->width());
    // Later pages do not change a zoom chosen meanwhile.
    preview.setZoom(120);
    store->addPage(Page());
    EXPECT_EQ(preview.Zoom(), 120);
}

TEST_F(PreviewFixture, aGenerationWithoutPagesStillReportsPageOne)
{
    auto store = std::make_shared<PageStore>();
    preview.bind(store);
    std::vector<int> reported;
    QObject::connect(&preview, &PreviewControl::OnPageAvailable, [&](int page) { reported.push_back(page); });
    // No page was added, so the one report of page 1 has to come from here.
    store->finish();
    EXPECT_EQ(reported, std::vector<int>{1});
    EXPECT_EQ(preview.PageNumber(), 1);
}

TEST_F(PreviewFixture, fittingModesKeepFittingOnResizeWhileAFixedZoomStays)
{
    preview.bind(StoreWithPages(1));
    preview.zoomToFit();
    const int fitSmall = preview.Zoom();
    const double pageHeight = 297.0 * preview.logicalDpiY() / 25.4 * fitSmall / 100.0;
    EXPECT_LE(pageHeight + 2 * PreviewControl::PageGap, preview.viewport()->height());
    preview.resize(1000, 1000);
    EXPECT_GT(preview.Zoom(), fitSmall);

    preview.zoomToWidth();
    const int widthLarge = preview.Zoom();
    preview.resize(600, 400);
    EXPECT_LT(preview.Zoom(), widthLarge);

    // An explicit zoom ends the fitting mode, so the resize that follows must not compute a new
    // one.
    preview.setZoom(100);
    preview.resize(900, 700);
    EXPECT_EQ(preview.Zoom(), 100);
    EXPECT_EQ(preview.zoomMode(), PreviewControl::ZoomMode::Fixed);
}

TEST_F(PreviewFixture, scrollBarsTrackTheThumbAndCoverTheZoomedPage)
{
    preview.bind(StoreWithPages(1));
    preview.setZoom(200);
    EXPECT_TRUE(preview.verticalScrollBar()->hasTracking());
    EXPECT_TRUE(preview.horizontalScrollBar()->hasTracking());
    const double pageHeight = 297.0 * preview.logicalDpiY() / 25.4 * 2.0;
    // A scroll bar's maximum is the content's height less the visible part, so adding the viewport
    // gives the content back: at 96 dpi about 2245 pixels of page plus a gap above and below. The
    // tolerance of 2 takes up rounding to whole pixels.
    EXPECT_NEAR(preview.verticalScrollBar()->maximum() + preview.viewport()->height(),
                pageHeight + 2 * PreviewControl::PageGap, 2.0);
}

namespace {

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    // Qt drops the filter when this object is destroyed, so a counter on the stack may go before
    // the widget does.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on; true would swallow the paint and the widget would stay
        // undrawn.
        return false;
    }
};

} // namespace

TEST_F(PreviewFixture, aGenerationPaintsTheShownPageOnceWhileTheCountFollowsEveryPage)
{
    auto store = StoreWithPages(0, false);
    preview.bind(store);
    QList<int> reported;
    QObject::connect(&preview, &PreviewControl::OnPageAvailable, [&reported](int page) { reported << page; });
    // Delivers the paints still pending from show and bind, which would otherwise be counted as
    // page 1's.
    QApplication::processEvents();
    PaintCounter counter(preview.viewport());
    store->addPage(Page());
    QApplication::processEvents();
    const int afterFirst = counter.paints;
    EXPECT_GE(afterFirst, 1) << "page 1 shows when it arrives";
    for (int i = 2; i <= 30; ++i) {
        store->addPage(Page());
        // Run after each page, because Qt merges pending updates of a widget: 29 unwanted ones
        // could otherwise show up as a single paint.
        QApplication::processEvents();
    }
    store->finish();
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, afterFirst) << "pages behind the shown one paint nothing";
    EXPECT_EQ(reported.size(), 30);
    EXPECT_EQ(preview.pagesReached(), 30);

    preview.setPageNumber(2);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, afterFirst + 1) << "a new shown page paints once";
    preview.setZoom(150);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, afterFirst + 2) << "so does a new zoom";
}
