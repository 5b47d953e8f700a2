// The page store: the finished pages of one generation, each a display list of placed texts.
#pragma once

#include <QFont>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

// One text placed on the paper; the box is in millimetres from the paper's top-left corner.
struct PageItem
{
    QRectF boxMm;
    QString text;
    QFont font;
    int flags = 0; // Qt::AlignmentFlag | Qt::TextWordWrap
};

struct Page
{
    std::vector<PageItem> items;
};

class PageStore : public QObject
{
    Q_OBJECT
public:
    explicit PageStore(QSizeF paperMm = QSizeF(210.0, 297.0), QObject *parent = nullptr);

    QSizeF paperSize() const { return m_paperMm; }
    int pageCount() const { return int(m_pages.size()); }
    // 1-based.
    const Page &page(int number) const { return m_pages.at(size_t(number - 1)); }
    bool finished() const { return m_finished; }

    // Called by the generation: a page is reported as soon as it is complete.
    void addPage(Page page);
    // The end of the generation. A generation without any page still reports page 1, so that
    // a bound preview learns that it has ended.
    void finish();

    // All texts of a page in placing order, one per line (for tests and quick looks).
    QStringList pageTexts(int number) const;

signals:
    void pageAvailable(int number);
    void generationFinished();

private:
    QSizeF m_paperMm;
    std::vector<Page> m_pages;
    bool m_finished = false;
};
