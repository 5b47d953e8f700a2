/*
 * Places report texts on A4 pages band by band and paints the first page in a window. Callers pass
 * bands from top to bottom: band opens and breaks pages, and place turns a box within its band
 * into a box on the paper. Boxes are in millimetres and fonts are indexes into one shared list, so
 * a painter needs only a scale and that list. finish must follow the last band, or the last page
 * stays without its footer.
 */
#include "barepages.h"

#include "bareformat.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

namespace bare {

namespace {

// A4 with 10 mm margins; every report has a page header and a page footer of 10.58 mm.
constexpr double PaperWidthMm = 210, PaperHeightMm = 297, MarginMm = 10;
constexpr double PageHeaderMm = 10.58, PageFooterMm = 10.58;
// 297 - 10 - 10.58 = 276.42 mm: the lowest point a band may reach, and the top of the footer.
constexpr double BottomMm = PaperHeightMm - MarginMm - PageFooterMm;
// Slack for rounding in the added heights, so that a band that just fits stays on its page.
constexpr double Epsilon = 1e-6;
constexpr double MmPerInch = 25.4;

} // namespace

QFont Arial(qreal points, bool bold, bool italic)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

Pages::Pages(std::vector<QFont> fonts, Footer footer, bool measuring)
    : m_fonts(std::move(fonts)), m_footer(footer), m_measuring(measuring)
{
    // The footer's font goes behind the caller's fonts, which keeps the caller's indexes valid.
    m_smallFont = int(m_fonts.size());
    m_fonts.push_back(Arial(8));
}

void Pages::setColumnHeader(double heightMm, std::vector<Cell> cells, QStringList texts)
{
    m_columnHeaderMm = heightMm;
    m_columnCells = std::move(cells);
    m_columnTexts = std::move(texts);
}

void Pages::band(double heightMm, const Cell *cells, const QString *texts, int count)
{
    if (!m_open)
        startPage();
    // A band of 5.29 mm at 271.13 ends at 276.42 and stays; at 272 it would end at 277.29 and
    // moves on. The second test avoids leaving a page with nothing below its header. The break
    // happens once, so a band taller than a page runs over the bottom.
    if (m_y + heightMm > BottomMm + Epsilon && m_y > m_contentTop + Epsilon) {
        finishPage();
        startPage();
    }
    for (int i = 0; i < count; ++i)
        place(cells[i], m_y, texts[i]);
    m_y += heightMm;
}

void Pages::finish()
{
    if (m_open)
        finishPage();
}

QStringList Pages::texts(int number) const
{
    QStringList texts;
    // at() throws for a number outside 1 to the page count, 0 included.
    for (const Text &text : m_pages.at(size_t(number - 1)))
        texts << text.text;
    return texts;
}

void Pages::startPage()
{
    m_pages.emplace_back();
    m_open = true;
    m_y = MarginMm + PageHeaderMm;
    m_contentTop = m_y;
    // Page 1 is left out because the reports place their headings there themselves, below the
    // title.
    if (m_pages.size() > 1 && !m_columnCells.empty()) {
        for (size_t i = 0; i < m_columnCells.size(); ++i)
            place(m_columnCells[i], m_y, m_columnTexts.value(qsizetype(i)));
        m_y += m_columnHeaderMm;
    }
}

void Pages::finishPage()
{
    if (m_footer == Footer::Standard) {
        // TextDontClip lets the print time run past its 20.11 mm box when no smaller font was
        // fitted.
        const Cell footer[] = {{QRectF(0, 0, 15.35, 4.5), m_smallFont, Qt::AlignLeft},
                               {QRectF(21.17, 0, 20.11, 4.5), m_smallFont, Qt::AlignLeft | Qt::TextDontClip},
                               {QRectF(59.27, 0, 15.35, 4.5), m_smallFont, Qt::AlignLeft},
                               {QRectF(80, 0, 13.76, 4.5), m_smallFont, Qt::AlignLeft}};
        // Pages are closed before the next one is added, so the count is the number of this page.
        const QString texts[] = {QStringLiteral("gedruckt:"), DateTimeText(QDateTime::currentDateTime()),
                                 QStringLiteral("Seite:"), QString::number(m_pages.size())};
        for (int i = 0; i < 4; ++i)
            place(footer[i], BottomMm, texts[i]);
    }
    m_open = false;
}

void Pages::place(const Cell &cell, double top, const QString &text)
{
    if (text.isEmpty())
        return;
    // Only the left margin is added here; top is already measured from the paper's edge.
    const QRectF box = cell.boxMm.translated(MarginMm, top);
    int font = cell.font;
    if (m_measuring)
        font = fittingFont(font, text, box.width());
    m_pages.back().push_back(Text{box, font, cell.flags, text});
}

int Pages::fittingFont(int font, const QString &text, double widthMm)
{
    // Fitting appends fonts, so the metrics catch up first to keep both lists on the same indexes.
    while (m_metrics.size() < m_fonts.size())
        m_metrics.emplace_back(m_fonts[m_metrics.size()]);
    const double mmPerPixel = MmPerInch / 96.0;
    if (m_metrics[size_t(font)].horizontalAdvance(text) * mmPerPixel <= widthMm)
        return font;
    QFont fitted = m_fonts[size_t(font)];
    // Goes down from 10 to 9.5, then 9 and so on, and stops at 1.5 points even if the text is
    // still too wide.
    do
        fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
    while (fitted.pointSizeF() > 1.5 && QFontMetricsF(fitted).horizontalAdvance(text) * mmPerPixel > widthMm);
    // A size already in the list is reused, so the list grows by one entry per distinct font, not
    // per text.
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i] == fitted)
            return int(i);
    m_fonts.push_back(fitted);
    return int(m_fonts.size() - 1);
}

PreviewWindow::PreviewWindow()
{
    // The size of the program's report window.
    resize(752, 513);
}

void PreviewWindow::show(const Pages *pages)
{
    m_pages = pages;
    QWidget::show();
    // A window that is already visible would not repaint for new pages by itself.
    update();
}

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    // From here on the caller may free the pages.
    m_pages = nullptr;
    QWidget::closeEvent(event);
}

void PreviewWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (!m_pages || m_pages->pages().empty())
        return;
    constexpr int Gap = 10;
    const double unit = logicalDpiX() / MmPerInch; // pixels per mm at 100 %
    // At 96 dpi the paper is about 794 pixels wide, so a window of 752 gives 732 / 794, or about
    // 0.92. Boxes and fonts shrink together because the painter itself is scaled.
    const double scale = (width() - 2 * Gap) / (PaperWidthMm * unit);
    painter.translate(Gap, Gap);
    painter.scale(scale, scale);
    painter.fillRect(QRectF(0, 0, PaperWidthMm * unit, PaperHeightMm * unit), Qt::white);
    painter.setPen(Qt::black);
    const std::vector<QFont> &fonts = m_pages->fonts();
    for (const Text &text : m_pages->pages().front()) {
        painter.setFont(fonts[size_t(text.font)]);
        const QRectF &b = text.boxMm;
        painter.drawText(QRectF(b.x() * unit, b.y() * unit, b.width() * unit, b.height() * unit), text.flags, text.text);
    }
}

} // namespace bare
