// The pictures of the report windows' toolbar, drawn in code so that the program carries no
// image files.
#pragma once

#include <QIcon>

// The icon of a toolbar picture, by the number the frame gives its button: the drawing for the
// normal state and its greyed copy for the disabled one.
QIcon ToolbarIcon(int picture);
