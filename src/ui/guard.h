// The guard every handler bound to a user event runs through, and the standard error message.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <type_traits>
#include <utility>

// The message text with "." appended when its last character sorts after ".".
QString StandardErrorText(const QString &message);

// A modal box captioned with the application title, an error icon and an OK button.
void ShowStandardError(const QString &message);

// Runs fn; drops the silent abort, shows any other error as the standard error message.
// Returns true when fn ran through without an error (an abort counts as an error).
bool RunGuarded(const std::function<void()> &fn);

// Calls a handler of ConnectGuarded with the signal's arguments, or with none when it takes none.
// A function of its own: clang does not discard the branches of an "if constexpr" in a lambda
// inside a generic lambda, and would compile the call that does not fit.
template<typename Context, typename Handler, typename... Args>
void CallGuardedHandler(Context *context, const Handler &handler, Args &&...args)
{
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        if constexpr (std::is_invocable_v<const Handler &, Context *, Args...>)
            (context->*handler)(std::forward<Args>(args)...);
        else
            (context->*handler)();
    } else if constexpr (std::is_invocable_v<const Handler &, Args...>) {
        handler(std::forward<Args>(args)...);
    } else {
        handler();
    }
}

// Connects a signal to a handler that runs through the guard: a lambda or a member function of
// the context, taking the signal's arguments or none.
template<typename Sender, typename Signal, typename Context, typename Handler>
QMetaObject::Connection ConnectGuarded(Sender *sender, Signal signal, Context *context, Handler handler)
{
    return QObject::connect(sender, signal, context, [context, handler](auto &&...args) -> void {
        RunGuarded([&] { CallGuardedHandler(context, handler, args...); });
    });
}

// The errors raised while a widget paints. A modal box inside a paint event would repaint into
// the same error again, so each part of the paint runs through run(), which keeps the error
// instead, and finish() shows it after the paint: once, and again only after a paint that ran
// cleanly. The silent abort is dropped. No exception leaves run().
class PaintErrors
{
public:
    explicit PaintErrors(QObject *context) : m_context(context) {}

    // Runs fn; an error it raises is kept for finish() and ends fn only.
    void run(const std::function<void()> &fn);
    // Ends one paint: shows the kept error after the paint unless it was shown before.
    void finish();

private:
    QPointer<QObject> m_context;
    QString m_error;
    bool m_failed = false;
    bool m_shown = false;
};

// Tests see the messages here instead of a modal box; an empty function restores the box.
void SetErrorSinkForTesting(std::function<void(const QString &)> sink);
