/*
 * Turns exceptions into messages: RunGuarded reports at once, while PaintErrors keeps the error in
 * run() until finish() schedules it. Both end in ShowStandardError, which prefers the sink over
 * the modal box. Exceptions of types not caught here still pass through.
 */
#include "ui/guard.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <exception>
#include <utility>

#include "base/exceptions.h"

namespace {
std::function<void(const QString &)> &errorSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}
} // namespace

QString StandardErrorText(const QString &message)
{
    // Compares character codes: "Failed" gains a dot, "Failed!" does not, as "!" sorts before ".".
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowStandardError(const QString &message)
{
    const QString text = StandardErrorText(message);
    if (errorSink()) {
        errorSink()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool RunGuarded(const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowStandardError(e.message());
    } catch (const std::exception &e) {
        ShowStandardError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void PaintErrors::run(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        // A later error in the same paint replaces this one, so the last is shown.
        m_error = e.message();
        m_failed = true;
    } catch (const std::exception &e) {
        m_error = QString::fromLocal8Bit(e.what());
        m_failed = true;
    }
}

void PaintErrors::finish()
{
    const QString error = std::exchange(m_error, QString());
    // A paint that only hit an abort counts as clean, since run() sets no flag for it.
    if (!std::exchange(m_failed, false)) {
        m_shown = false;
        return;
    }
    if (m_shown || !m_context)
        return;
    m_shown = true;
    // The text is captured by value because m_error is already emptied. If the context is
    // destroyed first, the call is dropped.
    QTimer::singleShot(0, m_context.data(), [error] { ShowStandardError(error); });
}

void SetErrorSinkForTesting(std::function<void(const QString &)> sink)
{
    errorSink() = std::move(sink);
}
