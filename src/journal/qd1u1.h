// The main window: settings, connection, period and account selection, the journal and its rules.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>

// The start reads the settings file in the program folder; whoever starts the window in a
// folder of its own points it there.
#include "data/database.h"
#include "data/datasource.h"
#include "data/table.h"
#include "session/sharedstate.h"
#include "ui/datagrid.h"
#include "ui/dropdownlist.h"
#include "ui/updown.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPainter;
class RecordNavigator;

enum class PeriodMode { Year, Month, Quarter };

// The journal grid's columns by index, the hidden ones counted as the grid counts them.
namespace JournalGrid {
enum Column : int { ID, Fima, Konto, ArtRechnung, Rechnungsdatum, Zahlungseingang, BetragNetto, Bar, Netto };
}

class TMainForm : public QMainWindow
{
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // Menu
    QMenu *Datei1, *Bearbeiten1, *Ansicht1, *Vorsteuer1, *Hilfe1;
    QAction *Sichern1, *N2, *Beenden1, *Konten1, *Stammdaten1, *Einstellungen1, *Rechnugen1,
        *EARechnung1, *Monat1, *Quartal1, *Jahr1, *Deckblatt1, *Inhalt1, *N3, *Info1;

    // Controls
    QFrame *Panel1, *Panel2;
    QLabel *Label1, *Label2, *Label4, *Label5, *Label6, *Label8, *Label9;
    DropDownList *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4;
    UpDown *UpDown1, *UpDown2, *UpDown3;
    DataGrid *DBGrid1;
    RecordNavigator *DBNavigator1;

    // Data components
    Database qdDb1;
    Table KTStammdaten1;
    Table KTRechnungen1;
    Table KTArt1;
    Table KTArt2;
    Table KTMon1;
    DataSource DSRechnungen1;
    DataSource DSart1;

    GridOptions SavedGridOptions;

    // Start-up, settings and shutdown
    void FormShow();
    void LoadSettings();
    void WriteSettings();
    void CloseData();
    // A request to end from outside the windows (a signal, the session's end): the same as
    // "Datei > Beenden". True when the window has closed; a request while one is running is
    // dropped.
    bool endRequested();
    // Stores a pending edit of the accounts table and of the journal; throws when one cannot
    // be stored, leaving it pending.
    void postPendingEdits();

    // Period selection
    void ShowPeriod(PeriodMode mode);
    void ComboBox2Change();
    void ComboBox3Change();
    void ComboBox4Change();
    void UpDown1Click(UpDownButton button);
    void UpDown2Click(UpDownButton button);
    void UpDown3Click(UpDownButton button);

    // Accounts and journal filter
    void LoadKonten();
    void ComboBox1Change();
    void ApplyJournalFilter();

    // Journal grid and booking rules
    // Draws the check box of a netto cell (row: the cell's row in the journal table).
    void DBGrid1DrawColumnCell(QPainter &painter, const QRect &rect, int row, int dataCol, const GridColumn &column);
    void DBGrid1ColEnter();
    void DBGrid1ColExit();
    void DBGrid1CellClick();
    void DBGrid1KeyDown(int &key, Qt::KeyboardModifiers modifiers);
    void ToggleBooleanCell();
    void KTRechnungen1BeforeInsert(Table &dataSet);
    void KTRechnungen1AfterInsert(Table &dataSet);
    void KTRechnungen1BeforePost(Table &dataSet);
    void KTArt1BeforeDelete(Table &dataSet);

    // Menu commands
    void Beenden1Click();
    void Konten1Click();
    void Stammdaten1Click();
    void Einstellungen1Click();
    void Rechnugen1Click();
    void EARechnung1Click();
    void Vorsteuer1Click();
    void Monat1Click();
    void Quartal1Click();
    void Jahr1Click();
    void Deckblatt1Click();
    void Info1Click();

    // How many times the shutdown ran (CloseData completed).
    int closeDataRuns() const { return m_closeDataRuns; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    void buildPanels();
    void setupData();
    void layoutClient();
    // Reads the company record into Firmendaten; what a later write expects the store to hold.
    void readCompanyRecord();
    // The start-up period: the current calendar month, with the selectors' items around it.
    void showCurrentMonth();
    void stepSelector(QComboBox *selector, UpDownButton button, void (TMainForm::*change)());
    void runInputTaxCommand(quint8 periodKind);
    // Writes what the company-data dialog changed (before: the company data as it opened).
    void writeCompanyRecord(const TFirmendaten &before);
    // Sets the period and shows it, then the journal's rows of it; when those cannot be read,
    // the period and its display go back to what the journal still shows.
    void showNewPeriod(TDateTime from, TDateTime to, PeriodMode mode, const std::function<void()> &stepUpDown);
    // What follows a new journal condition: the navigator and the grid.
    void showJournalFilter();

    QWidget *m_client = nullptr;
    bool m_shown = false;
    bool m_gridFills = false;
    int m_closeDataRuns = 0;
    bool m_endRequested = false;
    PeriodMode m_periodMode = PeriodMode::Month; // what ShowPeriod last showed
    // The company record as this program last read or wrote it: what a write of the company
    // data expects the store still to hold.
    TFirmendaten m_storedCompany;
    friend class MainClientWidget;
};

extern TMainForm *MainForm;

// The colour a period selector shows its text in.
QColor SelectorColor(const QComboBox *selector);
