// The program: sets the title, creates the windows in order and runs the event loop.
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvadin"));
    return 0;
}
