#include "printing/pagerenderer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "printing/pagestore.h"

namespace {
constexpr double MmPerInch = 25.4;
constexpr int MeasureDpi = 1200;

const QImage &measureDevice()
{
    static const QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(qRound(MeasureDpi / MmPerInch * 1000.0));
        img.setDotsPerMeterY(qRound(MeasureDpi / MmPerInch * 1000.0));
        return img;
    }();
    return image;
}
} // namespace

void RenderPage(QPainter &painter, const Page &page, QSizeF paperMm, const QRectF &target)
{
    painter.save();
    painter.fillRect(target, Qt::white);
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    // Fonts are sized in points against the device's resolution, so work in units of the
    // device's own pixels-per-millimetre and scale that to the target.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    const double unit = dpi / MmPerInch;
    const double pxPerMm = target.width() / paperMm.width();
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
    const QFontMetricsF metrics(font, &measureDevice());
    return metrics.horizontalAdvance(text) / (MeasureDpi / MmPerInch);
}

QFont FontToFitWidth(QFont font, const QString &text, double widthMm, qreal smallestPt)
{
    const double needed = TextWidthMm(font, text);
    if (needed <= widthMm || needed <= 0.0)
        return font;
    constexpr qreal Step = 0.5;
    // Width grows about in proportion to the size: start near the answer, then step down.
    qreal size = std::floor(font.pointSizeF() * widthMm / needed / Step) * Step;
    size = std::max(size, smallestPt);
    font.setPointSizeF(size);
    while (size - Step >= smallestPt && TextWidthMm(font, text) > widthMm) {
        size -= Step;
        font.setPointSizeF(size);
    }
    return font;
}

WrappedText WrapText(const QFont &font, const QString &text, double widthMm, double heightMm)
{
    constexpr double PxPerMm = MeasureDpi / MmPerInch;
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font, const_cast<QImage *>(&measureDevice()));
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
    const QFontMetricsF metrics(font, &measureDevice());
    return metrics.ascent() / (MeasureDpi / MmPerInch);
}
