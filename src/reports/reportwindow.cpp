#include "reports/reportwindow.h"

#include <QCloseEvent>
#include <QShowEvent>

#include "base/freememory.h"
#include "data/database.h"
#include "journal/qd1u1.h"
#include "reports/previewframe.h"
#include "ui/guard.h"

ReportWindow::ReportWindow(const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    PreviewFrame::ApplyWindowSettings(this, caption);
    Frame = new PreviewFrame(this);
    PlaceFrame(this, Frame);
    QuickRep1 = Frame->QuickRep1;
    QRPreview1 = Frame->QRPreview1;
    Label1 = Frame->Label1;
}

ReportWindow::~ReportWindow()
{
    Frame->StopGeneration();
}

void ReportWindow::setDatabase(Database *database)
{
    m_database = database;
    BindTables(database);
}

void ReportWindow::useDatabase()
{
    if (!m_database && MainForm)
        setDatabase(&MainForm->qdDb1);
}

void ReportWindow::FormShow()
{
    RunGuarded([this] {
        // The show steps read every row the walk will print (its totals and its listing) in one
        // read transaction, so both see the same bookings; the walk then reads from memory.
        {
            useDatabase();
            ReadTransaction reads(m_database);
            ReportShowSteps();
        }
        Frame->ClosingSteps();
    });
}

void ReportWindow::FormClose()
{
    // The generation must not read the tables once they are closed.
    Frame->StopGeneration();
    RunGuarded([this] { CloseTables(); });
    // A closed window's pages and rows are no longer shown: the memory they took goes back.
    Frame->ReleasePages();
    GiveBackFreedMemory();
}

void ReportWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the turn from hidden to shown runs the show steps, not the window system's own
    // showings (a restore from the task bar).
    if (event->spontaneous())
        return;
    Frame->PlaceOnFirstShow();
    FormShow();
}

void ReportWindow::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept(); // hides the window; it is not destroyed
}

void ReportWindow::RunPreview()
{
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
