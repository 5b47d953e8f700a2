// The bare reports' pages: texts placed band by band on A4 pages with the program's band
// heights and kept unlaid (box, font, alignment, text; nothing measured or shaped), and a plain
// window that paints page 1 fitted to its width.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace bare {

struct Text
{
    QRectF boxMm; // from the paper's top-left corner
    int font = 0; // into Pages::fonts()
    int flags = 0;
    QString text;
};

using Page = std::vector<Text>;

// A text's place in its band.
struct Cell
{
    QRectF boxMm; // from the band's top-left corner
    int font = 0;
    int flags = Qt::AlignLeft;
};

QFont Arial(qreal points, bool bold = false, bool italic = false);

class Pages
{
public:
    enum class Footer { Standard, Empty };

    // Measuring: each text's width is measured as it is placed, and a text wider than its box
    // gets a smaller font, in half points. Without it nothing is measured.
    Pages(std::vector<QFont> fonts, Footer footer, bool measuring);

    // The band repeated below the page header of every page after the first.
    void setColumnHeader(double heightMm, std::vector<Cell> cells, QStringList texts);

    // Places a band of `count` cells (an empty text is left out); a band that does not fit
    // above the page footer goes to a new page.
    void band(double heightMm, const Cell *cells, const QString *texts, int count);
    void band(double heightMm) { band(heightMm, nullptr, nullptr, 0); }
    void finish();

    const std::vector<Page> &pages() const { return m_pages; }
    const std::vector<QFont> &fonts() const { return m_fonts; }
    QStringList texts(int number) const; // 1-based

private:
    void startPage();
    void finishPage();
    void place(const Cell &cell, double top, const QString &text);
    int fittingFont(int font, const QString &text, double widthMm);

    std::vector<QFont> m_fonts;
    std::vector<QFontMetricsF> m_metrics; // by font, made when first measured
    Footer m_footer;
    bool m_measuring;
    double m_columnHeaderMm = 0;
    std::vector<Cell> m_columnCells;
    QStringList m_columnTexts;
    std::vector<Page> m_pages;
    bool m_open = false;
    double m_y = 0;
    double m_contentTop = 0;
    int m_smallFont = 0;
};

// A window showing the top of page 1 at the width of the window, as a preview would.
class PreviewWindow : public QWidget
{
public:
    PreviewWindow();
    // Shows the window with page 1 of pages, which must stay until the window closes.
    void show(const Pages *pages);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    const Pages *m_pages = nullptr;
};

} // namespace bare
