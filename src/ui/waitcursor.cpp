#include "ui/waitcursor.h"

#include <QApplication>
#include <QTimer>

void ShowWaitCursorUntilIdle()
{
    // The wait blocks the event loop, so the cursor goes up at once (sent to the display before
    // the wait starts) and comes down as soon as the loop runs again: when the statement is done.
    static bool shown = false;
    if (shown)
        return;
    shown = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QGuiApplication::sync();
    QTimer::singleShot(0, qApp, [] {
        QApplication::restoreOverrideCursor();
        shown = false;
    });
}
