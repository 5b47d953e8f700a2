#include "support/appfixture.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include "app/appwindows.h"
#include "base/datetime.h"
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
    SetTodayForTesting(today);
    SetProgramFolderForTesting(store.folder());
    CreateAppWindows();
    MainForm->show();
    ProcessEvents();
}

void AppFixture::writeIni(const QByteArray &content)
{
    QFile file(iniPath());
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

void AnswerNextModal(std::function<void(QWidget *)> answer)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

ModalAnswerer::ModalAnswerer(std::function<void(QWidget *)> answer)
    : m_timer(new QTimer)
{
    m_timer->setInterval(10);
    QObject::connect(m_timer, &QTimer::timeout, m_timer, [answer] {
        if (QWidget *modal = QApplication::activeModalWidget())
            answer(modal);
    });
    m_timer->start();
}

ModalAnswerer::~ModalAnswerer()
{
    delete m_timer;
}

void ProcessEvents()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}
