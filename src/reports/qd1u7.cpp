#include "reports/qd1u7.h"

#include <QCloseEvent>
#include <QShowEvent>

#include "journal/qd1u1.h"
#include "printing/band.h"
#include "printing/report.h"
#include "reports/previewframe.h"
#include "ui/guard.h"

TPreviewForm2 *PreviewForm2 = nullptr;

TPreviewForm2::TPreviewForm2(QWidget *parent) : QWidget(parent)
{
    PreviewFrame::ApplyWindowSettings(this, QStringLiteral("Quorvadin- EA-Rechnung"));
    Frame = new PreviewFrame(this);
    PlaceFrame(this, Frame);
    QuickRep1 = Frame->QuickRep1;
    QRPreview1 = Frame->QRPreview1;
    Label1 = Frame->Label1;
    setupData();
    setupReport();
}

TPreviewForm2::~TPreviewForm2()
{
    Frame->StopGeneration();
}

void TPreviewForm2::setupData()
{
    KTArt1.setTableName(QStringLiteral("Art"));
    KTArt1.setIndexName(QStringLiteral("ID"));
    KTRechnungen1.setTableName(QStringLiteral("Rechnungen"));
    KTRechnungen1.setReadOnly(true);
}

void TPreviewForm2::setDatabase(Database *database)
{
    m_database = database;
    KTArt1.setDatabase(database);
    KTRechnungen1.setDatabase(database);
}

void TPreviewForm2::useDatabase()
{
    if (!m_database && MainForm)
        setDatabase(&MainForm->qdDb1);
}

void TPreviewForm2::setupReport()
{
    QuickRep1->DataSet = &m_artData;
    QuickRep1->PrintIfEmpty = false;
    QuickRep1->ShowProgress = false;
    AddPageHeader(*QuickRep1);
    // The statement's own bands (title, column header, detail, summary) go here.
    Band *title = QuickRep1->addBand(BandKind::Title, 17.99, QStringLiteral("TitleBand1"));
    ReportLabel *label = title->addLabel(QString(), QRectF(0, 0, 0, 6.35));
    label->name = QStringLiteral("QRLabel1");
    label->autoSize = true;
    label->font = ArialFont(12, true);
    AddStandardPageFooter(*QuickRep1);
}

void TPreviewForm2::ReportShowSteps()
{
    useDatabase();
    KTRechnungen1.open();
    KTArt1.open();
    static_cast<ReportLabel *>(QuickRep1->band(QStringLiteral("TitleBand1"))->control(QStringLiteral("QRLabel1")))
        ->caption = TitleText;
}

void TPreviewForm2::FormShow()
{
    RunGuarded([this] {
        ReportShowSteps();
        Frame->ClosingSteps();
    });
}

void TPreviewForm2::FormClose()
{
    // The generation must not read the tables once they are closed.
    Frame->StopGeneration();
    RunGuarded([this] {
        KTArt1.close();
        KTRechnungen1.close();
    });
}

void TPreviewForm2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    Frame->PlaceOnFirstShow();
    FormShow();
}

void TPreviewForm2::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept(); // hides the window; it is not destroyed
}

void TPreviewForm2::RunPreview()
{
    Frame->RunPreview();
}

void TPreviewForm2::UpdatePageInfo()
{
    Frame->UpdatePageInfo();
}

qint32 TPreviewForm2::PageCount() const
{
    return Frame->PageCount;
}
