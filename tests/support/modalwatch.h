// Modal windows in tests: answering them from a timer, and the watchdog that fails a test at
// once when a modal window opens that nothing answers, instead of leaving it waiting for the
// test's time-out.
#pragma once

#include <functional>

class QTimer;
class QWidget;

// How long a modal window may stand unanswered before the watchdog fails the test and closes it.
// An answer polls every 10 ms; a test answering with a timer of its own has this long.
inline constexpr int kUnansweredModalMs = 1000;

// Starts the watchdog and the clean-up of answers a test left waiting (the test main calls it
// once, after the application object exists).
void InstallModalWatchdog();

// Runs answer on the next modal window that opens (polled by a timer), so that a test can
// drive code that shows a modal window. The answer must close it. An answer still waiting when
// its test ends is dropped, so that it never answers a window of the next test.
void AnswerNextModal(std::function<void(QWidget *)> answer);

// While alive, answers every modal window that opens with answer (which must close it).
class ModalAnswerer
{
public:
    explicit ModalAnswerer(std::function<void(QWidget *)> answer);
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer &) = delete;
    ModalAnswerer &operator=(const ModalAnswerer &) = delete;

private:
    QTimer *m_timer;
};

// While alive, the watchdog leaves this modal window to the answer working on it, however long
// that takes; a window it opens in turn is watched as any other.
class ModalBeingAnswered
{
public:
    explicit ModalBeingAnswered(QWidget *modal);
    ~ModalBeingAnswered();
    ModalBeingAnswered(const ModalBeingAnswered &) = delete;
    ModalBeingAnswered &operator=(const ModalBeingAnswered &) = delete;

private:
    QWidget *m_modal;
};

// Drops the answers still waiting (what the end of every test does).
void DropWaitingModalAnswers();
