// The font the reports are laid out in.
#pragma once

#include <QFont>

// Arial at a point size, for report items laid out in millimetres.
QFont ArialFont(qreal pointSize, bool bold = false, bool italic = false);
