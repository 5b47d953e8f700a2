// The accounts dialog: the accounts table of the main window, edited in place.
#pragma once

#include <QDialog>

class QFrame;
class BitBtn;
class DataGrid;
class DataSource;
class RecordNavigator;
class Table;

class TKontoForm : public QDialog
{
public:
    explicit TKontoForm(QWidget *parent = nullptr);

    DataGrid *DBGrid1;
    QFrame *Panel1;
    RecordNavigator *DBNavigator1;
    BitBtn *BitBtn1; // "Ok"

    // The accounts table the dialog edits and the data source its grid and navigator show it
    // through (the main window's KTArt1 and DSart1, handed in by the window factory). The grid
    // and the navigator only link to the source; they read nothing until the table opens.
    void setAccounts(Table *table, DataSource *dataSource);

    void BitBtn1Click();

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Table *m_table = nullptr;
};

extern TKontoForm *KontoForm;
