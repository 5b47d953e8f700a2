/*
 * Builds a font sized in pixels, so screen resolution does not scale it.
 */
#include "ui/fonts.h"

#include "base/fontfamily.h"

QFont ArialPixels(int pixels, bool bold, bool italic)
{
    QFont font(kArialFamily);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
