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

protected:
    void showEvent(QShowEvent *event) override;
};

extern TErrorForm1 *ErrorForm1;
