// Test main: a QApplication on the offscreen platform with the German format settings pinned.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLocale>
#include "base/formatsettings.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvadin"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    InitFormats(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
