#include "ui/screenplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget *window)
{
    QScreen *screen = window->parentWidget() ? window->parentWidget()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QPoint centre = screen->geometry().center();
    QRect frame = window->frameGeometry();
    QRect client = window->geometry();
    if (frame != client) {
        frame.moveCenter(centre);
        window->move(frame.topLeft());
    } else {
        // Before the first show the frame is not known yet: the client area is centred.
        client.moveCenter(centre);
        window->setGeometry(client);
    }
}
