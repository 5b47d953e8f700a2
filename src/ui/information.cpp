/*
 * Hands a text to a replaceable function or, while none is set, shows it in a modal box and
 * returns only once that is closed.
 */
#include "ui/information.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// A function-local static is built on first use, so no initialisation order matters.
std::function<void(const QString &)> &informationSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}
} // namespace

void ShowInformation(QWidget *parent, const QString &text)
{
    if (informationSink()) {
        informationSink()(text);
        return;
    }
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(), text, QMessageBox::Ok,
                    parent ? parent : QApplication::activeWindow());
    box.exec();
}

void SetInformationSinkForTesting(std::function<void(const QString &)> sink)
{
    informationSink() = std::move(sink);
}
