// Requests to end the program from outside its windows: the signals of a logout, `kill` and
// Ctrl+C, and the session manager's end of session.
#pragma once

#include <QObject>
#include <csignal>

class QSocketNotifier;
class QSessionManager;

// While it lives, SIGTERM, SIGHUP and SIGINT no longer end the program at once: the signal is
// handed to the event loop, which closes the main window as "Datei > Beenden" does (the pending
// edit posted, the settings written, the tables closed). The session manager's request to end
// the session takes the same path. The previous handlers come back on destruction.
class ShutdownRequests : public QObject
{
public:
    explicit ShutdownRequests(QObject *parent = nullptr);
    ~ShutdownRequests() override;
    ShutdownRequests(const ShutdownRequests &) = delete;
    ShutdownRequests &operator=(const ShutdownRequests &) = delete;

    // The signals taken over.
    static constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};

private:
    void readSignal();
    void commitData(QSessionManager &manager);

    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_previous[3] = {};
};
