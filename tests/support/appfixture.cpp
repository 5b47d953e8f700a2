/*
 * Runs the program's windows for a test and records the messages they show. SetUp installs the
 * sinks before a test can call start(); TearDown destroys the windows first, then clears sinks,
 * date, folder and shared state. A test can write the ini file before start().
 */
#include "support/appfixture.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include "app/appwindows.h"
#include "base/datetime.h"
#include "base/programfolder.h"
#include "journal/qd1u1.h"
#include "session/sharedstate.h"
#include "ui/guard.h"
#include "ui/information.h"

void AppFixture::SetUp()
{
    SetErrorSinkForTesting([this](const QString &text) { messages << text; });
    SetInformationSinkForTesting([this](const QString &text) { notices << text; });
}

void AppFixture::TearDown()
{
    if (MainForm)
        DestroyAppWindows();
    SetErrorSinkForTesting({});
    SetInformationSinkForTesting({});
    SetTodayForTesting(std::nullopt);
    SetProgramFolderForTesting(QString());
    // The shared state belongs to the program, not to one test.
    ResetSharedState();
}

void AppFixture::start(const QDate &today)
{
    // Date and folder are set before the windows exist, because show() runs the start-up.
    SetTodayForTesting(today);
    SetProgramFolderForTesting(store.folder());
    CreateAppWindows();
    MainForm->show();
    ProcessEvents();
}

void AppFixture::startFocused(const QDate &today)
{
    start(today);
    QApplication::setActiveWindow(MainForm);
    MainForm->DBGrid1->setFocus();
    ProcessEvents();
}

void AppFixture::writeIni(const QByteArray &content)
{
    QFile file(iniPath());
    // A failed assertion leaves only this function; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray AppFixture::readIni() const
{
    QFile file(iniPath());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void ProcessEvents()
{
    // Handling one event can queue others, hence several passes.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}
