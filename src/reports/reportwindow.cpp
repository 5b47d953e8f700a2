#include "reports/reportwindow.h"

#include <QCloseEvent>
#include <QShowEvent>

#include <memory>

#include "base/exceptions.h"
#include "base/freememory.h"
#include "data/database.h"
#include "printing/pagestore.h"
#include "printing/report.h"
#include "reports/previewframe.h"
#include "session/sharedstate.h"
#include "ui/guard.h"

// The selection a command gave the report: the period and the account that its title names.
struct ReportWindow::Selection
{
    TDateTime from = 0;
    TDateTime to = 0;
    qint32 kontoIndex = 0;
    std::vector<TKontoEintrag> konten;

    static Selection Current() { return {PeriodFrom, PeriodTo, KontoIndex, KontenListe}; }
    void makeCurrent() const
    {
        PeriodFrom = from;
        PeriodTo = to;
        KontoIndex = kontoIndex;
        KontenListe = konten;
    }
};

ReportWindow::ReportWindow(const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    PreviewFrame::applyWindowSettings(this, caption);
    Frame = new PreviewFrame(this);
    PlaceFrame(this, Frame);
    QuickRep1 = Frame->QuickRep1;
    QRPreview1 = Frame->QRPreview1;
    Label1 = Frame->Label1;
    Frame->makePagesCurrent = [this] { return makePagesCurrent(); };
}

ReportWindow::~ReportWindow()
{
    Frame->stopGeneration();
}

void ReportWindow::setDatabase(Database *database)
{
    m_database = database;
    bindTables(database);
}

void ReportWindow::requireConnection() const
{
    if (m_database && !m_database->connected())
        throw EDatabaseError(QStringLiteral("Keine Verbindung zur Datenbank"));
}

bool ReportWindow::FormShow()
{
    m_shownSelection = std::make_unique<Selection>(Selection::Current());
    bool done = false;
    RunGuarded([this, &done] {
        // The show steps read every row the walk will print (its totals and its listing) in one
        // read transaction, so both see the same bookings; the walk then reads from memory.
        {
            ReadTransaction reads(m_database);
            reportShowSteps();
        }
        Frame->closingSteps();
        done = true;
    });
    m_showStepsFailed = !done;
    m_shownConnection = m_database ? m_database->connectionNumber() : 0;
    return done;
}

bool ReportWindow::runShowStepsAfresh()
{
    // A preview still being generated must not go on over tables that the show steps re-read.
    Frame->stopGeneration();
    // Tables still open from the earlier showing would keep what they read then (the accounts
    // above all): the steps read as a first showing does.
    RunGuarded([this] { closeTables(); });
    return FormShow();
}

bool ReportWindow::pagesCurrent() const
{
    if (m_showStepsFailed)
        return false;
    return !m_database || (m_database->connected() && m_database->connectionNumber() == m_shownConnection);
}

bool ReportWindow::makePagesCurrent()
{
    if (pagesCurrent())
        return true;
    // The tables were closed under the pages shown (a reconnect, another store): the report is
    // made afresh from the store connected now, and the preview shows what will print. The page
    // range chosen for this print stays.
    const int firstPage = QuickRep1->PrinterSettings.FirstPage;
    const int lastPage = QuickRep1->PrinterSettings.LastPage;
    // The reconnect set the main window's period and account back, but the report keeps the
    // ones its title names: its steps read them as they were, and the main window's are put
    // back before anything else runs.
    // The pages of the closed tables go first, so that none of them is on the screen while the
    // show steps may be telling why there is no report.
    Frame->releasePages();
    const Selection now = Selection::Current();
    if (m_shownSelection)
        m_shownSelection->makeCurrent();
    const bool shown = runShowStepsAfresh();
    now.makeCurrent();
    QuickRep1->PrinterSettings.FirstPage = firstPage;
    QuickRep1->PrinterSettings.LastPage = lastPage;
    RunPreview();
    return shown;
}

void ReportWindow::runCommand()
{
    if (!runShowStepsAfresh()) {
        if (isVisible())
            close();
        else
            FormClose();
        return;
    }
    if (!isVisible()) {
        m_showStepsDone = true;
        show();
        m_showStepsDone = false;
    }
    raise();
    RunPreview();
}

void ReportWindow::FormClose()
{
    // The generation must not read the tables once they are closed.
    Frame->stopGeneration();
    RunGuarded([this] { closeTables(); });
    // A closed window's pages and rows are no longer shown: the memory they took goes back.
    Frame->releasePages();
    GiveBackFreedMemory();
}

void ReportWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the turn from hidden to shown runs the show steps, not the window system's own
    // showings (a restore from the task bar).
    if (event->spontaneous())
        return;
    Frame->placeOnFirstShow();
    if (!m_showStepsDone)
        FormShow();
}

void ReportWindow::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept(); // hides the window; it is not destroyed
}

void ReportWindow::RunPreview()
{
    if (m_showStepsFailed) {
        // Labels and tables are not those of a report: the preview gets no page at all rather
        // than design texts.
        auto empty = std::make_shared<PageStore>(QuickRep1->paperMm);
        if (QuickRep1->OnPreview)
            QuickRep1->OnPreview(empty);
        empty->finish();
        return;
    }
    Frame->RunPreview();
}

void ReportWindow::UpdatePageInfo()
{
    Frame->UpdatePageInfo();
}

qint32 ReportWindow::PageCount() const
{
    return Frame->PageCount;
}
