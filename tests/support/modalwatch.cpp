// The modal-window watchdog and the answers a test gives modal windows.
#include "support/modalwatch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// The windows an answer is working on now (compared, never dereferenced).
std::vector<QWidget *> &beingAnswered()
{
    static std::vector<QWidget *> windows;
    return windows;
}

// Owns the timers of answers still waiting for their window.
QPointer<QObject> &waitingAnswers()
{
    static QPointer<QObject> holder;
    return holder;
}

// What the window says: a message box's texts, or else the texts of its labels.
QString shownText(QWidget *window)
{
    QStringList parts;
    if (auto *box = qobject_cast<QMessageBox *>(window)) {
        parts << box->text() << box->informativeText();
    } else {
        for (const QLabel *label : window->findChildren<QLabel *>())
            if (label->isVisibleTo(window))
                parts << label->text();
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" | "));
}

// Polls the modal window in front. One that no answer takes within kUnansweredModalMs fails
// the running test, naming its title and text, and is closed, so that the code that opened it
// goes on and the test ends instead of waiting for its time-out. Only application-modal windows
// wait for an answer: a window-modal progress window only shows while work runs.
class Watchdog : public QObject
{
public:
    explicit Watchdog(QObject *parent) : QObject(parent)
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
    }

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        const auto &answered = beingAnswered();
        if (!modal || !modal->isVisible() || modal->windowModality() != Qt::ApplicationModal
            || std::find(answered.begin(), answered.end(), modal) != answered.end()) {
            m_seen = nullptr;
            return;
        }
        if (modal != m_seen) {
            m_seen = modal;
            m_since.start();
            return;
        }
        if (m_since.elapsed() < kUnansweredModalMs)
            return;
        m_seen = nullptr;
        ADD_FAILURE() << "a modal window opened that the test does not answer: \""
                      << modal->windowTitle().toStdString() << "\": " << shownText(modal).toStdString();
        QPointer<QWidget> window(modal);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        if (window && window->isVisible())
            window->hide();
    }

    QTimer m_timer;
    QPointer<QWidget> m_seen;
    QElapsedTimer m_since;
};

class DropAnswersAtTestEnd : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo &) override { DropWaitingModalAnswers(); }
};

} // namespace

void InstallModalWatchdog()
{
    new Watchdog(qApp);
    waitingAnswers() = new QObject(qApp);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DropAnswersAtTestEnd);
}

void AnswerNextModal(std::function<void(QWidget *)> answer)
{
    auto *timer = new QTimer(waitingAnswers().data());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            const ModalBeingAnswered answering(modal);
            answer(modal);
        }
    });
    timer->start();
}

void DropWaitingModalAnswers()
{
    if (QObject *holder = waitingAnswers().data())
        qDeleteAll(holder->findChildren<QTimer *>(Qt::FindDirectChildrenOnly));
}

ModalAnswerer::ModalAnswerer(std::function<void(QWidget *)> answer)
    : m_timer(new QTimer)
{
    m_timer->setInterval(10);
    QObject::connect(m_timer, &QTimer::timeout, m_timer, [answer] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            const ModalBeingAnswered answering(modal);
            answer(modal);
        }
    });
    m_timer->start();
}

ModalAnswerer::~ModalAnswerer()
{
    delete m_timer;
}

ModalBeingAnswered::ModalBeingAnswered(QWidget *modal) : m_modal(modal)
{
    beingAnswered().push_back(modal);
}

ModalBeingAnswered::~ModalBeingAnswered()
{
    auto &windows = beingAnswered();
    const auto found = std::find(windows.begin(), windows.end(), m_modal);
    if (found != windows.end())
        windows.erase(found);
}
