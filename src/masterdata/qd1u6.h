// The settings dialog: the database path (typed or chosen) and the VAT rate.
#pragma once

#include <QDialog>
#include <functional>

class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class BitBtn;

class TSetupForm1 : public QDialog
{
public:
    explicit TSetupForm1(QWidget *parent = nullptr);

    QLabel *Label1, *Label3;
    QLineEdit *Edit1; // the database path
    QPushButton *Button1; // "..."
    QLineEdit *Edit2; // the VAT rate in whole percent
    QFileDialog *OpenDialog1;
    QFrame *Panel1;
    BitBtn *BitBtn1; // OK
    BitBtn *BitBtn2; // Abbrechen

    // True once OK has taken both values; cleared at every show.
    bool Accepted = false;

    void FormShow();
    void Button1Click();
    void BitBtn1Click();

    // Run by OK before anything is taken: stores the edits still pending on the open store, and
    // throws (keeping the dialog open) when one cannot be stored. The window factory hands in
    // the main window's.
    void setPostPendingEdits(std::function<void()> postPendingEdits);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_lastFileName;
    std::function<void()> m_postPendingEdits;
};

extern TSetupForm1 *SetupForm1;
