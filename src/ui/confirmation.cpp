/*
 * Puts an OK/Cancel question to the user and reports the choice as a bool. A stored hook, when
 * set, answers in place of the message box and gets the same parent and text.
 */
#include "ui/confirmation.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
std::function<bool(QWidget *, const QString &)> &confirmationHook()
{
    // Created on the first call and handed out by reference, so the setter and the question share
    // one object.
    static std::function<bool(QWidget *, const QString &)> hook;
    return hook;
}
} // namespace

QString DeleteRecordQuestion()
{
    return QStringLiteral("Datensatz löschen?");
}

bool AskConfirmation(QWidget *parent, const QString &text)
{
    if (confirmationHook())
        return confirmationHook()(parent, text);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigen"), text,
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    // Without loaded Qt translations the standard captions would be English.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    box.setDefaultButton(QMessageBox::Ok);
    // Escape, or closing the box by its title bar, counts as Cancel and returns false.
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void SetConfirmationHookForTesting(std::function<bool(QWidget *, const QString &)> hook)
{
    confirmationHook() = std::move(hook);
}
