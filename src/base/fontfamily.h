// The font family the windows and the reports are laid out in, named once. fontconfig answers
// for it with Liberation Sans, which has its metrics.
#pragma once

#include <QLatin1String>

inline constexpr QLatin1String kArialFamily("Arial");
