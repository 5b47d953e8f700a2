// The company-data dialog: eleven labelled edit boxes over the in-memory company data.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class BitBtn;

class TStammdatenForm : public QDialog
{
public:
    explicit TStammdatenForm(QWidget *parent = nullptr);

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10,
        *Label11;
    QFrame *Panel1;
    BitBtn *BitBtn1; // OK
    BitBtn *BitBtn2; // Abbrechen

    void FormShow();
    void BitBtn1Click();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TStammdatenForm *StammdatenForm;
