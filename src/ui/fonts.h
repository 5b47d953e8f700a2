// The Arial font the windows are laid out in.
#pragma once

#include <QFont>

// Arial at a pixel size, for window controls laid out in pixels.
QFont ArialPixels(int pixels, bool bold = false, bool italic = false);
