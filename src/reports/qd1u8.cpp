#include "reports/qd1u8.h"

#include <QCloseEvent>
#include <QShowEvent>

#include "journal/qd1u1.h"
#include "printing/band.h"
#include "printing/report.h"
#include "reports/previewframe.h"
#include "ui/guard.h"

TPreviewForm3 *PreviewForm3 = nullptr;

TPreviewForm3::TPreviewForm3(QWidget *parent) : QWidget(parent)
{
    PreviewFrame::ApplyWindowSettings(this, QStringLiteral("Quorvadin- Vorsteuer"));
    Frame = new PreviewFrame(this);
    PlaceFrame(this, Frame);
    QuickRep1 = Frame->QuickRep1;
    QRPreview1 = Frame->QRPreview1;
    Label1 = Frame->Label1;
    setupData();
    setupReport();
}

TPreviewForm3::~TPreviewForm3()
{
    Frame->StopGeneration();
}

void TPreviewForm3::setupData()
{
    KTart1.setTableName(QStringLiteral("Art"));
    KTart1.setReadOnly(true);
    DSart1.setDataSet(&KTart1);
    KTRechnungen1.setTableName(QStringLiteral("Rechnungen"));
    KTRechnungen1.setReadOnly(true);
    KTRechnungen1.setMasterSource(&DSart1);
    KTRechnungen1.setMasterFields(QStringLiteral("ArtRechnung -> ID"));
    KTrechnungen2.setTableName(QStringLiteral("Rechnungen"));
}

void TPreviewForm3::setDatabase(Database *database)
{
    m_database = database;
    KTart1.setDatabase(database);
    KTRechnungen1.setDatabase(database);
    KTrechnungen2.setDatabase(database);
}

void TPreviewForm3::useDatabase()
{
    if (!m_database && MainForm)
        setDatabase(&MainForm->qdDb1);
}

void TPreviewForm3::setupReport()
{
    QuickRep1->DataSet = &m_artData;
    QuickRep1->PrintIfEmpty = true;
    QuickRep1->ShowProgress = true;
    AddPageHeader(*QuickRep1);
    // The statement's own bands (title, group header, sub-detail, summary) go here.
    Band *title = QuickRep1->addBand(BandKind::Title, 10.58, QStringLiteral("TitleBand1"));
    ReportLabel *label = title->addLabel(QString(), QRectF(0.79, 0, 187.85, 6.61), Qt::AlignHCenter);
    label->name = QStringLiteral("QRLabel5");
    label->font = ArialFont(16, true);
    AddEmptyPageFooter(*QuickRep1);
}

void TPreviewForm3::ReportShowSteps()
{
    useDatabase();
    KTart1.open();
    static_cast<ReportLabel *>(QuickRep1->band(QStringLiteral("TitleBand1"))->control(QStringLiteral("QRLabel5")))
        ->caption = TitlePrefix;
}

void TPreviewForm3::FormShow()
{
    RunGuarded([this] {
        ReportShowSteps();
        Frame->ClosingSteps();
    });
}

void TPreviewForm3::FormClose()
{
    // The generation must not read the tables once they are closed.
    Frame->StopGeneration();
    RunGuarded([this] {
        KTart1.close();
        KTRechnungen1.close();
    });
}

void TPreviewForm3::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    Frame->PlaceOnFirstShow();
    FormShow();
}

void TPreviewForm3::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept(); // hides the window; it is not destroyed
}

void TPreviewForm3::RunPreview()
{
    Frame->RunPreview();
}

void TPreviewForm3::UpdatePageInfo()
{
    Frame->UpdatePageInfo();
}

qint32 TPreviewForm3::PageCount() const
{
    return Frame->PageCount;
}
