/*
 * Sets up a dialog button by kind, then on a click runs the handler and ends the enclosing dialog
 * with the kind's result.
 */
#include "ui/bitbtn.h"

#include <QDialog>
#include <QStyle>

#include "ui/guard.h"

BitBtn::BitBtn(BitBtnKind kind, QWidget *parent)
    : QPushButton(parent)
    , m_kind(kind)
{
    switch (kind) {
    case BitBtnKind::OK:
        setText(QStringLiteral("OK"));
        setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
        setDefault(true);
        m_modalResult = mrOk;
        break;
    case BitBtnKind::Cancel:
        setText(QStringLiteral("Abbrechen"));
        setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
        m_modalResult = mrCancel;
        break;
    case BitBtnKind::Ignore:
        setText(QStringLiteral("&Ignorieren"));
        setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
        // Keeps Enter from triggering this button merely because it has the focus.
        setAutoDefault(false);
        m_modalResult = mrIgnore;
        break;
    }
    connect(this, &QPushButton::clicked, this, &BitBtn::handleClick);
}

void BitBtn::handleClick()
{
    bool ok = true;
    if (onClick)
        ok = RunGuarded(onClick);
    if (!ok && !m_closeOnFailure)
        return;
    // The button may sit inside nested panels, so the search climbs to the nearest QDialog; with
    // none above it, the click ends here.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(w)) {
            dialog->done(m_modalResult);
            return;
        }
    }
}
