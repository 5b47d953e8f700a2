#include "printing/pagerenderer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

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
