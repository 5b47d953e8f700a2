// The program: sets the title, creates the ten windows once, in order, and runs the event loop.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include "app/appwindows.h"
#include "base/formatsettings.h"
#include "journal/qd1u1.h"
#include "journal/shutdownrequests.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvadin"));
    InitFormatsFromSystem();
    QLocale::setDefault(Formats().locale);
    // Qt's own dialogs (file, print) speak the program's language where a translation exists.
    QTranslator qtTranslator;
    if (qtTranslator.load(Formats().locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslator);
    // The main window's closing ends the program, whatever report window is still open.
    app.setQuitOnLastWindowClosed(false);

    CreateAppWindows();
    // A logout, `kill` or Ctrl+C ends the program as "Datei > Beenden" does, not at once.
    ShutdownRequests shutdownRequests;
    // The first show, and with it the start-up, runs inside the event loop: a request to end
    // during a start-up message then ends the loop, which it cannot before the loop runs.
    QTimer::singleShot(0, MainForm, [] { MainForm->show(); });
    const int result = app.exec();
    DestroyAppWindows();
    return result;
}
