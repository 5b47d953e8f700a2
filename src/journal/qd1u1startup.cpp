// The main window's start-up, settings file, connection and shutdown.
#include "journal/qd1u1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QScreen>

#include "base/programfolder.h"
#include "session/sharedstate.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"
#include "ui/guard.h"

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The keyboard starts in the journal, whatever the start-up below makes of it.
    DBGrid1->setFocus(Qt::OtherFocusReason);
    if (QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    RunGuarded([this] { FormShow(); });
}

void TMainForm::FormShow()
{
    ProgDir = ProgramFolder();
    LoadSettings();
    WriteSettings();
}

void TMainForm::LoadSettings()
{
    // A row still being edited is settled first, so the reload never throws away a booking
    // or an account; an edit that cannot be stored stops the reload here.
    postPendingEdits();

    {
        using namespace SettingsFile;
        IniFile ini(ProgDir + kFileName);
        DbPathName = ini.readString(kSection, kDbPathName, kDefaultDbPathName);
        KontoLookupLen = ini.readInteger(kSection, kKontoLookupLen, kDefaultKontoLookupLen);
        SetUstSatz(ini.readInteger(kSection, kUstSatz, kDefaultUstSatz));
    }
    EinnahmenKontoID = IncomeAccountKey;

    if (qdDb1.connected())
        qdDb1.close();
    const bool hasFolder = DbPathName.contains(QLatin1Char('\\')) || DbPathName.contains(QLatin1Char(':'))
        || DbPathName.contains(QLatin1Char('/'));
    qdDb1.setProgramFolder(ProgDir);
    qdDb1.setDatabaseName(hasFolder ? DbPathName : ProgDir + DbPathName);
    qdDb1.open();

    readCompanyRecord();

    LoadKonten();

    showCurrentMonth();

    m_gridFills = true;
    layoutClient();

    KTArt2.open();
    // The journal opens under the shown period's condition, so the open reads that period's
    // rows only and never the whole table: the same rows as opening it whole and filtering it.
    KTRechnungen1.applyFilter(JournalFilterText(KontoIndex, KontenListe, PeriodFrom, PeriodTo));
    KTRechnungen1.open();
    showJournalFilter();
}

void TMainForm::postPendingEdits()
{
    if (KTArt1.editing())
        KTArt1.post();
    if (KTRechnungen1.editing())
        KTRechnungen1.post();
}

void TMainForm::WriteSettings()
{
    using namespace SettingsFile;
    const QString path = ProgDir + kFileName;
    // Only a file is the settings file; a folder of that name counts as none.
    if (!QFileInfo(path).isFile())
        return;
    IniFile ini(path);
    // The three keys in one replacement of the file, so a kill never leaves it half written.
    ini.writeValues(kSection, {{kDbPathName, DbPathName},
                               {kKontoLookupLen, QString::number(KontoLookupLen)},
                               {kUstSatz, QString::number(UstSatz)}});
}

void TMainForm::CloseData()
{
    // A settings file that cannot be written must not keep the bookings from being saved: the
    // message is shown and the shutdown goes on.
    RunGuarded([this] { WriteSettings(); });
    if (KTArt1.editing())
        KTArt1.post();
    KTArt1.close();
    if (KTRechnungen1.editing())
        KTRechnungen1.post();
    KTRechnungen1.close();
    qdDb1.close();
    ++m_closeDataRuns;
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // A pending edit that cannot be stored keeps the window open, so nothing is lost.
    if (!RunGuarded([this] { CloseData(); })) {
        event->ignore();
        return;
    }
    event->accept();
    QMainWindow::closeEvent(event);
    QCoreApplication::quit();
}

bool TMainForm::endRequested()
{
    // The shutdown may show a message and wait for the user; a second request meanwhile must not
    // start a second shutdown inside the first.
    if (m_endRequested)
        return false;
    m_endRequested = true;
    RunGuarded([this] { Beenden1Click(); });
    m_endRequested = false;
    return !isVisible();
}
