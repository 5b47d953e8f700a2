/*
 * Shows one page of a shared PageStore and keeps zoom and scroll ranges in step with the viewport.
 * The store's pageAvailable signal drives it while pages are generated, and the first arrival of
 * the selected page fits it to the width. Zoom changes update the scroll ranges, paintEvent places
 * the page from the scroll values, and RenderPage draws it.
 */
#include "printing/previewcontrol.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

#include "printing/pagerenderer.h"
#include "printing/pagestore.h"

namespace {
constexpr int MinZoom = 2;
constexpr int MaxZoom = 2000;
const QSizeF A4Mm(210.0, 297.0);
} // namespace

PreviewControl::PreviewControl(QWidget *parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page follows the thumb while it is dragged.
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    // paintEvent fills the background itself, so an automatic fill would only be painted over.
    viewport()->setAutoFillBackground(false);
    updateScrollBars();
}

PreviewControl::~PreviewControl() = default;

void PreviewControl::bind(std::shared_ptr<PageStore> store)
{
    // Otherwise pages still arriving in the old store would be taken for pages of the new one.
    if (m_store)
        disconnect(m_store.get(), nullptr, this, nullptr);
    m_store = std::move(store);
    m_page = 1;
    // Lets the arrival of page 1 fit the width again, even if a fixed zoom was set before.
    m_pageShown = false;
    if (m_store)
        connect(m_store.get(), &PageStore::pageAvailable, this, &PreviewControl::storePageAvailable);
    updateScrollBars();
    viewport()->update();
}

int PreviewControl::pagesReached() const
{
    return m_store ? m_store->pageCount() : 0;
}

void PreviewControl::setPageNumber(int page)
{
    if (!m_store || page <= 0 || page > pagesReached())
        return;
    // Selecting the page already shown keeps the scroll position; another page starts at its top.
    if (page != m_page)
        verticalScrollBar()->setValue(0);
    m_page = page;
    m_pageShown = true;
    viewport()->update();
}

void PreviewControl::setZoom(int zoom)
{
    if (zoom < MinZoom || zoom > MaxZoom)
        return;
    m_mode = ZoomMode::Fixed;
    m_zoom = zoom;
    updateScrollBars();
    viewport()->update();
}

void PreviewControl::zoomToFit()
{
    m_mode = ZoomMode::FitPage;
    applyFit();
}

void PreviewControl::zoomToWidth()
{
    m_mode = ZoomMode::PageWidth;
    applyFit();
}

void PreviewControl::storePageAvailable(int number)
{
    // Only the page shown is painted: a page generated behind it changes nothing on screen,
    // and repainting the shown one for each would cost a paint per generated page.
    if (number == m_page) {
        if (!m_pageShown) {
            m_pageShown = true;
            zoomToWidth();
        }
        viewport()->update();
    }
    // Sent last, so a slot that reads Zoom() finds the page already fitted.
    emit OnPageAvailable(number);
}

double PreviewControl::pxPerMmAt100() const
{
    return logicalDpiX() / 25.4;
}

QSizeF PreviewControl::pageSizePx() const
{
    const QSizeF paper = m_store ? m_store->paperSize() : A4Mm;
    // At 96 dpi a paper 210 mm wide takes about 794 px at zoom 100 and about 397 px at zoom 50.
    return paper * (pxPerMmAt100() * m_zoom / 100.0);
}

int PreviewControl::fitZoom(ZoomMode mode) const
{
    const QSizeF paper = m_store ? m_store->paperSize() : A4Mm;
    const double unit = pxPerMmAt100() / 100.0; // pixels per mm and percent
    const QSize area = viewport()->size();
    // A viewport 820 px wide leaves 800 px between the gaps; at 96 dpi a 210 mm page takes about
    // 7.94 px per percent, which gives 100.8 and a zoom of 100.
    const double byWidth = (area.width() - 2 * PageGap) / (paper.width() * unit);
    const double byHeight = (area.height() - 2 * PageGap) / (paper.height() * unit);
    const double zoom = mode == ZoomMode::FitPage ? std::min(byWidth, byHeight) : byWidth;
    // Rounding down keeps the page within the room, and the clamp catches a viewport smaller than
    // its gaps, where the quotient is negative.
    return std::clamp(int(std::floor(zoom)), MinZoom, MaxZoom);
}

void PreviewControl::applyFit()
{
    if (m_mode == ZoomMode::Fixed)
        return;
    // Showing or hiding a scroll bar changes the room, so fit a second time against the result.
    for (int pass = 0; pass < 2; ++pass) {
        m_zoom = fitZoom(m_mode);
        updateScrollBars();
    }
    viewport()->update();
}

void PreviewControl::updateScrollBars()
{
    const QSizeF page = pageSizePx();
    const QSize area = viewport()->size();
    // Rounded up so that the page's last partial pixel can still be scrolled into view.
    const int contentWidth = int(std::ceil(page.width())) + 2 * PageGap;
    const int contentHeight = int(std::ceil(page.height())) + 2 * PageGap;
    // An empty range hides the bar, as its policy shows it only when needed.
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - area.height()));
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setSingleStep(20);
}

void PreviewControl::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_mode != ZoomMode::Fixed)
        applyFit();
    else
        updateScrollBars();
}

void PreviewControl::scrollContentsBy(int, int)
{
    // Nothing is shifted here: paintEvent reads the scroll bars' values, so the repaint is what
    // moves the page.
    viewport()->update();
}

void PreviewControl::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    // Also reached after a generation without pages, which reports page 1 though the store holds
    // none; only the background shows then.
    if (!m_store || m_page > m_store->pageCount())
        return;
    const QSizeF page = pageSizePx();
    const QSize area = viewport()->size();
    double x = PageGap - horizontalScrollBar()->value();
    // A page that leaves room at the sides is centred: 600 px in a viewport of 820 px starts at
    // 110.
    if (page.width() + 2 * PageGap < area.width())
        x = (area.width() - page.width()) / 2.0;
    const double y = PageGap - verticalScrollBar()->value();
    const QRectF target(QPointF(x, y), page);
    painter.setClipRect(event->rect());
    painter.setRenderHint(QPainter::TextAntialiasing);
    RenderPage(painter, m_store->page(m_page), m_store->paperSize(), target);
    painter.setPen(Qt::black);
    painter.setClipping(false);
    // One pixel more at the top and left sets the frame around the page instead of over its edge.
    painter.drawRect(target.adjusted(-1, -1, 0, 0));
}
