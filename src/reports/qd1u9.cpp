#include "reports/qd1u9.h"

#include <QCloseEvent>
#include <QShowEvent>

#include "printing/band.h"
#include "printing/report.h"
#include "reports/previewframe.h"
#include "ui/guard.h"

TPreviewForm4 *PreviewForm4 = nullptr;

TPreviewForm4::TPreviewForm4(QWidget *parent) : QWidget(parent)
{
    PreviewFrame::ApplyWindowSettings(this, QStringLiteral("Quorvadin- Deckblatt Jahresabschluss"));
    Frame = new PreviewFrame(this);
    PlaceFrame(this, Frame);
    QuickRep1 = Frame->QuickRep1;
    QRPreview1 = Frame->QRPreview1;
    Label1 = Frame->Label1;
    setupReport();
}

TPreviewForm4::~TPreviewForm4()
{
    Frame->StopGeneration();
}

void TPreviewForm4::setupReport()
{
    // No data set: with PrintIfEmpty on, the title band and the detail band print once each,
    // and the detail band's height sends it to page 2.
    QuickRep1->DataSet = nullptr;
    QuickRep1->PrintIfEmpty = true;
    QuickRep1->ShowProgress = true;
    AddPageHeader(*QuickRep1);
    // The cover sheet's labels filled from the company data go into these two bands.
    Band *title = QuickRep1->addBand(BandKind::Title, 210.34, QStringLiteral("TitleBand1"));
    auto label = [](Band *band, const QString &name, const QString &caption, QRectF box,
                    Qt::Alignment alignment, qreal size) {
        ReportLabel *l = band->addLabel(caption, box, alignment);
        l->name = name;
        l->font = ArialFont(size, true);
        return l;
    };
    label(title, QStringLiteral("QRLabel5"), QStringLiteral("Jahresabschluss"), QRectF(0, 42.33, 188.65, 11.11),
          Qt::AlignHCenter, 26);
    label(title, QStringLiteral("QRLabel1"), QStringLiteral("zum "), QRectF(0, 57.15, 187.85, 6.61),
          Qt::AlignHCenter, 16);
    Band *detail = QuickRep1->addBand(BandKind::Detail, 160.87, QStringLiteral("QRBand1"));
    label(detail, QStringLiteral("QRLabel11"), QStringLiteral("Angaben zum Jahresabschluss"),
          QRectF(0, 23.28, 188.65, 9.26), Qt::AlignHCenter, 20);
    AddEmptyPageFooter(*QuickRep1);
}

void TPreviewForm4::ReportShowSteps()
{
}

void TPreviewForm4::FormShow()
{
    RunGuarded([this] {
        ReportShowSteps();
        Frame->ClosingSteps();
    });
}

void TPreviewForm4::FormClose()
{
    Frame->StopGeneration(); // no table to close
}

void TPreviewForm4::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    Frame->PlaceOnFirstShow();
    FormShow();
}

void TPreviewForm4::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TPreviewForm4::RunPreview()
{
    Frame->RunPreview();
}

void TPreviewForm4::UpdatePageInfo()
{
    Frame->UpdatePageInfo();
}

qint32 TPreviewForm4::PageCount() const
{
    return Frame->PageCount;
}
