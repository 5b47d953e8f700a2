// The one renderer of stored pages: the same drawing for the screen, a printer, a PDF or an image.
#pragma once

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;
struct Page;

// Draws a page so that the whole paper (paperMm) covers target, in the painter's device pixels.
// The page is drawn white; texts are clipped to their boxes.
void RenderPage(QPainter &painter, const Page &page, QSizeF paperMm, const QRectF &target);

// The width in millimetres that a single line of text takes in a font, measured at a fixed high
// resolution so that it does not depend on the screen.
double TextWidthMm(const QFont &font, const QString &text);
