// The message form: one text of a fixed table of messages, chosen by number, with an OK button.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QFrame;
class QLabel;
class BitBtn;

extern const std::array<QString, 16> ErrorTexts;

class TErrorForm1 : public QDialog
{
public:
    explicit TErrorForm1(QWidget *parent = nullptr);

    qint32 ErrorIndex = 0;

    QLabel *StaticText1;
    QFrame *Panel1;
    BitBtn *BitBtn1;

    void FormShow();

    // Centred on the screen at every show, not over the window that opened it.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    // The bottom panel follows the bottom edge of the resizable window.
    void resizeEvent(QResizeEvent *event) override;
};

extern TErrorForm1 *ErrorForm1;
