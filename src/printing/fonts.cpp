/*
 * Builds a QFont and sets its fractional size afterwards, since the constructor takes whole
 * points.
 */
#include "printing/fonts.h"

#include "base/fontfamily.h"

QFont ArialFont(qreal pointSize, bool bold, bool italic)
{
    QFont font(kArialFamily, -1, bold ? QFont::Bold : QFont::Normal, italic);
    font.setPointSizeF(pointSize);
    return font;
}
