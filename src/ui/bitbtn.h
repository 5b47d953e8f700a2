// Dialog buttons by kind: OK (default, Enter), Cancel (Escape), Ignore; each closes its dialog
// with its modal result, also when its click handler fails.
#pragma once

#include <QPushButton>
#include <functional>

enum class BitBtnKind { OK, Cancel, Ignore };

class BitBtn : public QPushButton
{
public:
    BitBtn(BitBtnKind kind, QWidget *parent = nullptr);

    BitBtnKind kind() const { return m_kind; }
    // The QDialog::DialogCode-like result the button closes its dialog with.
    int modalResult() const { return m_modalResult; }

    // Runs through the error guard before the dialog closes.
    std::function<void()> onClick;
    // Where a failed handler must leave the dialog open (the user corrects the input).
    void setCloseOnFailure(bool on) { m_closeOnFailure = on; }

    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr int mrIgnore = 5;

private:
    void handleClick();
    BitBtnKind m_kind;
    int m_modalResult;
    bool m_closeOnFailure = true;
};
