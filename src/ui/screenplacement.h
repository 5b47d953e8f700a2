// Placing a window on the screen.
#pragma once

class QWidget;

// Centres a window, frame included where the frame is known, on the screen of its parent (or
// the primary screen); call it before the window becomes visible. Having been placed, the
// window is no longer centred over its parent by the window layer.
void CentreOnScreen(QWidget *window);
