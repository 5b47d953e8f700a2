// Test main: a QApplication on the offscreen platform with the German format settings pinned, and
// the watchdog that fails a test whose modal window nothing answers.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLocale>
#include "base/formatsettings.h"
#include "support/modalwatch.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvadin"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    InitFormats(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    InstallModalWatchdog();
    return RUN_ALL_TESTS();
}
