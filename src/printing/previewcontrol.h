// The preview control: shows one page of a bound page store at a zoom, with scroll bars.
#pragma once

#include <QAbstractScrollArea>
#include <memory>

class PageStore;

class PreviewControl : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class ZoomMode { Fixed, FitPage, PageWidth };

    explicit PreviewControl(QWidget *parent = nullptr);
    ~PreviewControl() override;

    // Ends the preview of the store bound before, binds this one and selects page 1.
    void bind(std::shared_ptr<PageStore> store);
    PageStore *store() const { return m_store.get(); }
    // The same, for a reader that must keep the pages while the control may let go of them.
    std::shared_ptr<PageStore> sharedStore() const { return m_store; }
    // Pages of the bound generation that have been reported so far.
    int pagesReached() const;

    int PageNumber() const { return m_page; }
    // Ignored for 0 or less, above the pages reached, or while nothing is bound.
    void setPageNumber(int page);

    int Zoom() const { return m_zoom; }
    // Ignored outside 2..2000; keeps that scale on resize.
    void setZoom(int zoom);
    // Fit the whole page, or the page's width, and keep fitting when the control is resized.
    void zoomToFit();
    void zoomToWidth();
    ZoomMode zoomMode() const { return m_mode; }

    // The gap left around the page, in pixels.
    static constexpr int PageGap = 10;

signals:
    void OnPageAvailable(int pageNum);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void storePageAvailable(int number);
    void applyFit();
    int fitZoom(ZoomMode mode) const;
    double pxPerMmAt100() const;
    QSizeF pageSizePx() const;
    void updateScrollBars();

    std::shared_ptr<PageStore> m_store;
    int m_page = 1;
    int m_zoom = 100;
    ZoomMode m_mode = ZoomMode::Fixed;
    bool m_pageShown = false;
};
