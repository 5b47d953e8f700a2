// The accounts dialog: the accounts table of the main window, edited in place.
#pragma once

#include <QDialog>

class QFrame;
class BitBtn;
class DataGrid;
class RecordNavigator;

class TKontoForm : public QDialog
{
public:
    explicit TKontoForm(QWidget *parent = nullptr);

    DataGrid *DBGrid1;
    QFrame *Panel1;
    RecordNavigator *DBNavigator1;
    BitBtn *BitBtn1; // "Ok"

    void BitBtn1Click();

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The main window's data source, once it exists.
    void bindDataSource();
};

extern TKontoForm *KontoForm;
