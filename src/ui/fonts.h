// The Arial fonts the windows and reports are laid out in.
#pragma once

#include <QFont>

// Arial at a pixel size, for window controls laid out in pixels.
QFont ArialPixels(int pixels, bool bold = false, bool italic = false);

// Arial at a point size, for report items laid out in millimetres.
QFont ArialFont(qreal pointSize, bool bold = false, bool italic = false);
