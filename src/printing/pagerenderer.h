// The one renderer of stored pages: the same drawing for the screen, a printer, a PDF or an image.
#pragma once

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;
struct Page;

// Draws a page so that the whole paper (paperMm) covers target, in the painter's device pixels.
// The page is drawn white; texts are clipped to their boxes.
void RenderPage(QPainter &painter, const Page &page, QSizeF paperMm, const QRectF &target);

class TextMeasure;

// No report text prints smaller: below it a text is no longer read, only guessed.
constexpr qreal SmallestReadablePt = 6.0;

// The width in millimetres that a single line of text takes in a font, measured at a fixed high
// resolution so that it does not depend on the screen.
double TextWidthMm(const QFont &font, const QString &text);

// The font in which text fits widthMm on one line: the given font when it fits, otherwise the
// largest size below it, in 0.5 pt steps, that fits (never below smallestPt).
QFont FontToFitWidth(QFont font, const QString &text, double widthMm, qreal smallestPt = SmallestReadablePt);

// How a text meant for one line takes a box widthMm wide with heightMm of room below its top:
// in its designed font when it fits; else in the largest size down to the smallest readable
// one (0.5 pt steps) in which it fits; else at the smallest readable size on as many lines as
// the room holds, broken at word boundaries (anywhere in a word too long for a line), the last
// line cut with "…" where text is left over. Never smaller, never wider than the box.
struct OneLineFit
{
    QFont font;
    QString text;  // the lines joined by "\n"
    int lines = 1;
    bool cut = false;
};
OneLineFit FitOneLine(TextMeasure &designed, const QString &text, double widthMm, double heightMm);

// The lines that a text wrapped at widthMm takes in a font, and how many of them fit whole
// into heightMm (at least one: a box too low for a single line still shows its first line).
struct WrappedText
{
    QStringList lines;
    int fitting = 0;
};
WrappedText WrapText(const QFont &font, const QString &text, double widthMm, double heightMm);

// The height in millimetres from a line's top to its baseline in a font.
double AscentMm(const QFont &font);
