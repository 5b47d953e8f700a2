/*
 * Builds 16 by 16 toolbar icons in code, chosen by picture number. ToolbarIcon has drawPicture
 * paint the coloured version, then passes that pixmap to greyed, which works out the disabled look
 * from its pixels. A change to a drawing therefore reaches both states, but its colours also
 * decide what survives greying. Nothing is cached: each call paints afresh.
 */
#include "reports/toolbarpictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The toolbar's pictures, drawn here so that the program carries no image files.
QPixmap drawPicture(int picture)
{
    QPixmap pixmap(16, 16);
    // A new pixmap's contents are undefined, so it is cleared first; greyed also relies on alpha 0
    // to recognise background.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink(0, 0, 0);
    const QColor paper(255, 255, 255);
    const QColor blue(0, 0, 160);
    // With a one-pixel pen drawRect covers one pixel more than the given width and height: 7 by 11
    // paints 8 by 12.
    auto page = [&](QRect r) {
        p.setPen(ink);
        p.setBrush(paper);
        p.drawRect(r);
    };
    // dir is 1 for right and -1 for left; the base lies five pixels behind the tip. Tip (6, 8)
    // with -1 puts the base at x 11, from y 3 to 13, the same height as the bar beside it.
    auto triangle = [&](QPoint tip, int dir) {
        QPolygon tri;
        tri << tip << QPoint(tip.x() - 5 * dir, tip.y() - 5) << QPoint(tip.x() - 5 * dir, tip.y() + 5);
        p.setPen(ink);
        p.setBrush(ink);
        p.drawPolygon(tri);
    };
    auto magnifier = [&](bool plus) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(ink, 1.2));
        p.setBrush(paper);
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
        // Smoothing serves the lens and handle only; the sign's thin strokes stay sharp without
        // it.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(blue);
        p.drawLine(4, 6, 8, 6);
        if (plus)
            p.drawLine(6, 4, 6, 8);
    };
    switch (picture) {
    case 1: // a page inside a frame
        p.setPen(ink);
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, 15, 15);
        page(QRect(4, 2, 7, 11));
        break;
    case 2: // a page with full-width lines
        page(QRect(2, 0, 11, 15));
        p.setPen(blue);
        for (int y = 3; y <= 12; y += 3)
            p.drawLine(4, y, 11, y);
        break;
    case 3: // a page with a double arrow across it
        page(QRect(3, 0, 9, 15));
        p.setPen(blue);
        p.drawLine(1, 7, 14, 7);
        p.drawLine(1, 7, 3, 5);
        p.drawLine(1, 7, 3, 9);
        p.drawLine(14, 7, 12, 5);
        p.drawLine(14, 7, 12, 9);
        break;
    case 4:
        magnifier(true);
        break;
    case 5:
        magnifier(false);
        break;
    case 6: // a bar and a left-pointing triangle
        p.fillRect(3, 3, 2, 11, ink);
        triangle(QPoint(6, 8), -1);
        break;
    case 7:
        triangle(QPoint(5, 8), -1);
        break;
    case 8:
        triangle(QPoint(10, 8), 1);
        break;
    case 9: // a right-pointing triangle and a bar
        triangle(QPoint(9, 8), 1);
        p.fillRect(11, 3, 2, 11, ink);
        break;
    case 10: // a printer
        page(QRect(4, 0, 7, 5));
        p.setPen(ink);
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(0, 5, 15, 6);
        p.fillRect(12, 7, 2, 1, QColor(0, 160, 0));
        page(QRect(3, 11, 9, 4));
        break;
    case 11: { // tools: a wrench over a screwdriver
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(160, 80, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12.5, 2.5), QPointF(6.5, 8.5));
        p.setPen(QPen(QColor(96, 96, 96), 1.5));
        p.drawLine(QPointF(6.5, 8.5), QPointF(2.5, 12.5));
        p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.5));
        p.drawEllipse(QRectF(1.0, 1.0, 4.5, 4.5));
        break;
    }
    // An unknown number yields a fully transparent picture, not an error.
    default:
        break;
    }
    return pixmap;
}

// The greyed copy for the disabled state: the shape in grey with a light shadow.
QPixmap greyed(const QPixmap &source)
{
    const QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    QImage out(image.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            if (qAlpha(px) == 0)
                continue;
            // Black and the blue (grey value 25) count as dark; white paper and the printer's 192
            // grey do not, and turn transparent.
            const bool dark = qGray(px) < 160;
            // The shadow falls one pixel right and down, a spot the scan reaches later, so a dark
            // pixel there overwrites it with grey. The bounds test drops shadows beyond the last
            // row or column.
            if (dark && x + 1 < out.width() && y + 1 < out.height())
                out.setPixel(x + 1, y + 1, qRgba(255, 255, 255, qAlpha(px)));
            if (dark)
                out.setPixel(x, y, qRgba(128, 128, 128, qAlpha(px)));
        }
    return QPixmap::fromImage(out);
}

} // namespace

QIcon ToolbarIcon(int picture)
{
    const QPixmap normal = drawPicture(picture);
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(greyed(normal), QIcon::Disabled);
    return icon;
}
