#include "reports/qd1u4.h"

#include <QCloseEvent>
#include <QShowEvent>

#include "journal/qd1u1.h"
#include "printing/band.h"
#include "printing/report.h"
#include "reports/previewframe.h"
#include "ui/guard.h"

TPreviewForm1 *PreviewForm1 = nullptr;

TPreviewForm1::TPreviewForm1(QWidget *parent) : QWidget(parent)
{
    PreviewFrame::ApplyWindowSettings(this, QStringLiteral("Quorvadin- Buchungsliste"));
    Frame = new PreviewFrame(this);
    PlaceFrame(this, Frame);
    QuickRep1 = Frame->QuickRep1;
    QRPreview1 = Frame->QRPreview1;
    Label1 = Frame->Label1;
    setupData();
    setupReport();
}

TPreviewForm1::~TPreviewForm1()
{
    Frame->StopGeneration();
}

void TPreviewForm1::setupData()
{
    KTRechnungen1.setTableName(QStringLiteral("Rechnungen"));
    DSRechnungen1.setDataSet(&KTRechnungen1);
    KTArt1.setTableName(QStringLiteral("Art"));
    KTArt1.setMasterSource(&DSRechnungen1);
    KTArt1.setMasterFields(QStringLiteral("ID -> ArtRechnung"));
}

void TPreviewForm1::setDatabase(Database *database)
{
    m_database = database;
    KTRechnungen1.setDatabase(database);
    KTArt1.setDatabase(database);
}

void TPreviewForm1::useDatabase()
{
    if (!m_database && MainForm)
        setDatabase(&MainForm->qdDb1);
}

void TPreviewForm1::setupReport()
{
    QuickRep1->DataSet = &m_rechnungenData;
    QuickRep1->PrintIfEmpty = false;
    QuickRep1->ShowProgress = false;
    AddPageHeader(*QuickRep1);
    // The booking list's own bands (title, column header, detail, summary) go here.
    Band *title = QuickRep1->addBand(BandKind::Title, 17.99, QStringLiteral("TitleBand1"));
    ReportLabel *label = title->addLabel(QString(), QRectF(0, 0, 0, 6.35));
    label->name = QStringLiteral("QRLabel1");
    label->autoSize = true;
    label->font = ArialFont(12, true);
    AddStandardPageFooter(*QuickRep1);
}

void TPreviewForm1::ReportShowSteps()
{
    useDatabase();
    KTArt1.open();
    KTRechnungen1.open();
    static_cast<ReportLabel *>(QuickRep1->band(QStringLiteral("TitleBand1"))->control(QStringLiteral("QRLabel1")))
        ->caption = TitleText;
}

void TPreviewForm1::FormShow()
{
    RunGuarded([this] {
        ReportShowSteps();
        Frame->ClosingSteps();
    });
}

void TPreviewForm1::FormClose()
{
    // The generation must not read the tables once they are closed.
    Frame->StopGeneration();
    RunGuarded([this] {
        KTRechnungen1.close();
        KTArt1.close();
    });
}

void TPreviewForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    Frame->PlaceOnFirstShow();
    FormShow();
}

void TPreviewForm1::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept(); // hides the window; it is not destroyed
}

void TPreviewForm1::RunPreview()
{
    Frame->RunPreview();
}

void TPreviewForm1::UpdatePageInfo()
{
    Frame->UpdatePageInfo();
}

qint32 TPreviewForm1::PageCount() const
{
    return Frame->PageCount;
}
