/*
 * Draws stored pages and measures texts for the layout that fills them. Boxes stay in millimetres:
 * RenderPage converts them under a single scale, while the measuring functions work through
 * TextMeasure, independent of the painter. FontToFitWidth shrinks a font, FitOneLine builds on it
 * and falls back to several lines, and WrapText breaks a text without changing its size.
 */
#include "printing/pagerenderer.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "printing/pagestore.h"
#include "printing/textmeasure.h"

namespace {
constexpr double MmPerInch = 25.4;
} // namespace

void RenderPage(QPainter &painter, const Page &page, QSizeF paperMm, const QRectF &target)
{
    painter.save();
    painter.fillRect(target, Qt::white);
    // Intersecting keeps a clip the caller has already set, such as the preview's repaint area.
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    // Fonts are sized in points against the device's resolution, so work in units of the
    // device's own pixels-per-millimetre and scale that to the target.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    const double unit = dpi / MmPerInch;
    const double pxPerMm = target.width() / paperMm.width();
    // At 96 dpi unit is about 3.78; a 210 mm paper on a target 420 px wide needs 2 px per mm, so k
    // is about 0.53 and shrinks fonts and boxes alike.
    const double k = pxPerMm / unit;
    painter.scale(k, k);
    painter.setPen(Qt::black);
    for (const PageItem &item : page.items) {
        const QRectF box(item.boxMm.x() * unit, item.boxMm.y() * unit, item.boxMm.width() * unit,
                         item.boxMm.height() * unit);
        painter.setFont(item.font);
        painter.drawText(box, item.flags, item.text);
    }
    painter.restore();
}

double TextWidthMm(const QFont &font, const QString &text)
{
    return TextMeasure::of(font).widthMm(text);
}

QFont FontToFitWidth(QFont font, const QString &text, double widthMm, qreal smallestPt)
{
    const double needed = TextWidthMm(font, text);
    // A text without width returns here too, as the estimate below divides by needed.
    if (needed <= widthMm || needed <= 0.0)
        return font;
    // A 10 pt text 50 mm wide in a 42 mm box gives 8.4 pt, rounded down to a start of 8 pt.
    constexpr qreal Step = 0.5;
    // Width grows about in proportion to the size: start near the answer, then step down.
    qreal size = std::floor(font.pointSizeF() * widthMm / needed / Step) * Step;
    size = std::max(size, smallestPt);
    font.setPointSizeF(size);
    // The loop ends at the smallest size even if the text is still too wide, so a caller that
    // needs a true fit has to measure again, as FitOneLine does.
    while (size - Step >= smallestPt && TextWidthMm(font, text) > widthMm) {
        size -= Step;
        font.setPointSizeF(size);
    }
    return font;
}

namespace {

// Where the lines of a text wrapped at widthMm begin, and how long each is.
std::vector<std::pair<int, int>> LineSpans(const QFont &font, const QString &text, double widthMm)
{
    QTextLayout layout(text, font, TextMeasure::device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<std::pair<int, int>> spans;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides where the line breaks, so it is set before the line's start and length
        // are read.
        line.setLineWidth(widthMm * TextMeasure::PxPerMm);
        spans.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return spans;
}

} // namespace

OneLineFit FitOneLine(TextMeasure &designed, const QString &text, double widthMm, double heightMm)
{
    if (designed.fits(text, widthMm))
        return {designed.font(), text};
    const QFont smaller = FontToFitWidth(designed.font(), text, widthMm, SmallestReadablePt);
    TextMeasure &measure = TextMeasure::of(smaller);
    if (measure.widthMm(text) <= widthMm)
        return {smaller, text};
    // A tolerance of a hundredth: band heights are given to 1/100 mm.
    const int room = std::max(1, int(std::floor((heightMm + 0.01) / measure.lineHeightMm())));
    OneLineFit fit{smaller, QString(), 0, false};
    // A height of 8 mm with lines of 2.5 mm gives room for 3. With room for one line nothing is
    // laid out: the whole text is a single span, cut below.
    const auto spans = room > 1 ? LineSpans(smaller, text, widthMm) : std::vector<std::pair<int, int>>{{0, int(text.size())}};
    QStringList lines;
    for (size_t i = 0; i < spans.size(); ++i) {
        if (int(lines.size()) == room - 1 && i + 1 < spans.size()) {
            // The last line that fits takes what is left, cut at the box's edge.
            lines << measure.elided(text.mid(spans[i].first).trimmed(), widthMm);
            fit.cut = true;
            break;
        }
        const QString line = text.mid(spans[i].first, spans[i].second).trimmed();
        // With a single line the whole text is already known to be too wide, so it is cut without
        // measuring again.
        if (room == 1 || measure.widthMm(line) > widthMm) {
            lines << measure.elided(line, widthMm);
            fit.cut = true;
        } else {
            lines << line;
        }
    }
    fit.lines = int(lines.size());
    fit.text = lines.join(QLatin1Char('\n'));
    return fit;
}

WrappedText WrapText(const QFont &font, const QString &text, double widthMm, double heightMm)
{
    constexpr double PxPerMm = TextMeasure::PxPerMm;
    QString laidOut = text;
    // QTextLayout breaks at a line separator, not at a newline; the separators are taken out again
    // when the lines are collected.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font, TextMeasure::device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    WrappedText result;
    const double widthPx = widthMm * PxPerMm;
    const double heightPx = heightMm * PxPerMm;
    double y = 0.0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthPx);
        line.setPosition(QPointF(0.0, y));
        // From here y is the line's lower edge, so the test below counts only whole lines. Lines
        // beyond the room are still collected: a caller sees from lines being longer than fitting
        // that text is left over.
        y += line.height();
        result.lines << laidOut.mid(line.textStart(), line.textLength()).trimmed().remove(QChar::LineSeparator);
        // A small tolerance: rounding of the line height must not drop a line that fits.
        if (y <= heightPx + 0.5 || result.fitting == 0)
            result.fitting = int(result.lines.size());
    }
    layout.endLayout();
    return result;
}

double AscentMm(const QFont &font)
{
    return TextMeasure::of(font).ascentMm();
}
