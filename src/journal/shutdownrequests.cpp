// Signals and the session's end, turned into the main window's close through the event loop.
#include "journal/shutdownrequests.h"

#include "journal/qd1u1.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end is all a signal handler touches: nothing else is safe inside one.
int SignalPipe[2] = {-1, -1};

extern "C" void onShutdownSignal(int signo)
{
    const int savedErrno = errno;
    const char byte = char(signo);
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

ShutdownRequests::ShutdownRequests(QObject *parent) : QObject(parent)
{
    if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        SignalPipe[0] = SignalPipe[1] = -1;
        return; // the signals keep their default: better an abrupt end than none
    }
    m_notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ShutdownRequests::readSignal);

    struct sigaction action = {};
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &action, &m_previous[i]);

    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &ShutdownRequests::commitData);
}

ShutdownRequests::~ShutdownRequests()
{
    if (!m_notifier)
        return;
    for (size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &m_previous[i], nullptr);
    delete m_notifier;
    ::close(SignalPipe[0]);
    ::close(SignalPipe[1]);
    SignalPipe[0] = SignalPipe[1] = -1;
}

void ShutdownRequests::readSignal()
{
    // Several signals in a row ask for one end.
    char bytes[64];
    while (::read(SignalPipe[0], bytes, sizeof bytes) > 0) {
    }
    if (MainForm)
        MainForm->endRequested();
}

void ShutdownRequests::commitData(QSessionManager &manager)
{
    // A pending edit that cannot be stored shows its message, which needs the user; when the
    // window stays open for that reason, the session's end is called off if the manager lets us.
    const bool mayAsk = manager.allowsInteraction();
    const bool ended = !MainForm || MainForm->endRequested();
    if (!ended && mayAsk)
        manager.cancel();
    if (mayAsk)
        manager.release();
}
