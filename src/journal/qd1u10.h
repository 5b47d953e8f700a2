// The about box: the product's name and version beside an abacus.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class BitBtn;

class TInfoForm1 : public QDialog
{
public:
    explicit TInfoForm1(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *Label1, *Label2, *Label4, *Label5;
    QFrame *Panel1;
    BitBtn *BitBtn1;

    void FormShow();

    // Centred on the screen at every show, not over the window that opened it.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    // The box has neither a default nor a cancel button: Escape does not close it.
    void keyPressEvent(QKeyEvent *event) override;
};

extern TInfoForm1 *InfoForm1;

// The 128 x 128 emblem of the about box.
QImage AbacusEmblem();
