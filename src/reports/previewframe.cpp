#include "reports/previewframe.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "printing/pagestore.h"
#include "printing/previewcontrol.h"
#include "printing/report.h"
#include "ui/guard.h"

void PlaceFrame(QWidget *window, PreviewFrame *frame)
{
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frame);
}

Band *AddPageHeader(Report &report)
{
    return report.addBand(BandKind::PageHeader, 10.58, QStringLiteral("PageHeaderBand1"));
}

Band *AddStandardPageFooter(Report &report)
{
    Band *footer = report.addBand(BandKind::PageFooter, 10.58, QStringLiteral("PageFooterBand1"));
    const QFont small = ArialFont(8);
    auto fixed = [&](ReportControl *control, const QString &name) {
        control->name = name;
        control->font = small;
    };
    fixed(footer->addLabel(QStringLiteral("gedruckt:"), QRectF(0, 0, 15.35, 4.50)), QStringLiteral("QRLabel2"));
    // Date and time together are wider than the 20.11 mm box in 8 pt; they run on into the free
    // space up to "Seite:" instead of being cut or wrapped out of the 4.5 mm height.
    ReportSysData *stamp = footer->addSysData(ReportSysData::Kind::DateTime, QRectF(21.17, 0, 20.11, 4.50));
    fixed(stamp, QStringLiteral("QRSysData1"));
    stamp->wordWrap = false;
    stamp->clip = false;
    fixed(footer->addLabel(QStringLiteral("Seite:"), QRectF(59.27, 0, 15.35, 4.50)), QStringLiteral("QRLabel3"));
    fixed(footer->addSysData(ReportSysData::Kind::PageNumber, QRectF(80.00, 0, 13.76, 4.50)),
          QStringLiteral("QRSysData2"));
    return footer;
}

Band *AddEmptyPageFooter(Report &report)
{
    return report.addBand(BandKind::PageFooter, 10.58, QStringLiteral("PageFooterBand1"));
}

PageInfo PageInfoFor(qint32 page, qint32 pageCount)
{
    PageInfo info;
    if (page == 1 && pageCount == 1) {
        // all four disabled
    } else if (page == 1) {
        info.next = info.last = true;
    } else if (page == pageCount) {
        info.first = info.previous = true;
    } else {
        info.first = info.previous = info.next = info.last = true;
    }
    info.label = QStringLiteral("Seite ") + QString::number(page) + QStringLiteral(" von ")
        + QString::number(pageCount);
    return info;
}

// 1.2L is the extended value nearest to 1.2 and lies slightly above it, so that 120 / 1.2 ends
// just below 100 and is cut to 99; the steps depend on exactly this.
qint32 ZoomInStep(qint32 zoom)
{
    return qint32(std::trunc(static_cast<long double>(zoom) * 1.2L));
}

qint32 ZoomOutStep(qint32 zoom)
{
    return qint32(std::trunc(static_cast<long double>(zoom) / 1.2L));
}

namespace {

// The toolbar's pictures, drawn here so that the program carries no image files.
QPixmap drawPicture(int picture)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink(0, 0, 0);
    const QColor paper(255, 255, 255);
    const QColor blue(0, 0, 160);
    auto page = [&](QRect r) {
        p.setPen(ink);
        p.setBrush(paper);
        p.drawRect(r);
    };
    auto triangle = [&](QPoint tip, int dir) {
        QPolygon tri;
        tri << tip << QPoint(tip.x() - 5 * dir, tip.y() - 5) << QPoint(tip.x() - 5 * dir, tip.y() + 5);
        p.setPen(ink);
        p.setBrush(ink);
        p.drawPolygon(tri);
    };
    auto magnifier = [&](bool plus) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(ink, 1.2));
        p.setBrush(paper);
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(blue);
        p.drawLine(4, 6, 8, 6);
        if (plus)
            p.drawLine(6, 4, 6, 8);
    };
    switch (picture) {
    case 1: // a page inside a frame
        p.setPen(ink);
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, 15, 15);
        page(QRect(4, 2, 7, 11));
        break;
    case 2: // a page with full-width lines
        page(QRect(2, 0, 11, 15));
        p.setPen(blue);
        for (int y = 3; y <= 12; y += 3)
            p.drawLine(4, y, 11, y);
        break;
    case 3: // a page with a double arrow across it
        page(QRect(3, 0, 9, 15));
        p.setPen(blue);
        p.drawLine(1, 7, 14, 7);
        p.drawLine(1, 7, 3, 5);
        p.drawLine(1, 7, 3, 9);
        p.drawLine(14, 7, 12, 5);
        p.drawLine(14, 7, 12, 9);
        break;
    case 4:
        magnifier(true);
        break;
    case 5:
        magnifier(false);
        break;
    case 6: // a bar and a left-pointing triangle
        p.fillRect(3, 3, 2, 11, ink);
        triangle(QPoint(6, 8), -1);
        break;
    case 7:
        triangle(QPoint(5, 8), -1);
        break;
    case 8:
        triangle(QPoint(10, 8), 1);
        break;
    case 9: // a right-pointing triangle and a bar
        triangle(QPoint(9, 8), 1);
        p.fillRect(11, 3, 2, 11, ink);
        break;
    case 10: // a printer
        page(QRect(4, 0, 7, 5));
        p.setPen(ink);
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(0, 5, 15, 6);
        p.fillRect(12, 7, 2, 1, QColor(0, 160, 0));
        page(QRect(3, 11, 9, 4));
        break;
    case 11: { // tools: a wrench over a screwdriver
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(160, 80, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12.5, 2.5), QPointF(6.5, 8.5));
        p.setPen(QPen(QColor(96, 96, 96), 1.5));
        p.drawLine(QPointF(6.5, 8.5), QPointF(2.5, 12.5));
        p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.5));
        p.drawEllipse(QRectF(1.0, 1.0, 4.5, 4.5));
        break;
    }
    default:
        break;
    }
    return pixmap;
}

// The greyed copy for the disabled state: the shape in grey with a light shadow.
QPixmap greyed(const QPixmap &source)
{
    const QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    QImage out(image.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            if (qAlpha(px) == 0)
                continue;
            const bool dark = qGray(px) < 160;
            if (dark && x + 1 < out.width() && y + 1 < out.height())
                out.setPixel(x + 1, y + 1, qRgba(255, 255, 255, qAlpha(px)));
            if (dark)
                out.setPixel(x, y, qRgba(128, 128, 128, qAlpha(px)));
        }
    return QPixmap::fromImage(out);
}

QIcon frameIcon(int picture)
{
    const QPixmap normal = drawPicture(picture);
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(greyed(normal), QIcon::Disabled);
    return icon;
}

} // namespace

PreviewFrame::PreviewFrame(QWidget *window) : QWidget(window), m_window(window)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setFixedHeight(33);
    layout->addWidget(Panel1);

    SpeedButton1 = makeButton(8, 1);
    SpeedButton2 = makeButton(32, 2);
    SpeedButton3 = makeButton(56, 3);
    SpeedButton4 = makeButton(88, 4);
    SpeedButton5 = makeButton(112, 5);
    SpeedButton6 = makeButton(144, 6);
    SpeedButton7 = makeButton(168, 7);
    SpeedButton8 = makeButton(192, 8);
    SpeedButton9 = makeButton(216, 9);
    SpeedButton10 = makeButton(248, 10);
    SpeedButton11 = makeButton(272, 11);
    SpeedButton12 = makeButton(312, 0, 73);
    SpeedButton12->setText(QStringLiteral("Schließen"));
    SpeedButton12->setToolButtonStyle(Qt::ToolButtonTextOnly);

    ZoomModeGroup = new QButtonGroup(this);
    ZoomModeGroup->setExclusive(true);
    for (QToolButton *button : {SpeedButton1, SpeedButton2, SpeedButton3}) {
        button->setCheckable(true);
        ZoomModeGroup->addButton(button);
    }
    SpeedButton3->setChecked(true);
    SpeedButton6->setEnabled(false);
    SpeedButton7->setEnabled(false);

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(592, 16, 150, 13);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QRPreview1 = new PreviewControl(this);
    QRPreview1->setObjectName(QStringLiteral("QRPreview1"));
    layout->addWidget(QRPreview1, 1);

    QuickRep1 = new Report(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    QuickRep1->dialogParent = window;
    QuickRep1->OnPreview = [this](std::shared_ptr<PageStore> printer) { QuickRep1Preview(std::move(printer)); };

    ConnectGuarded(QRPreview1, &PreviewControl::OnPageAvailable, this, &PreviewFrame::QRPreview1PageAvailable);

    const std::pair<QToolButton *, void (PreviewFrame::*)()> clicks[] = {
        {SpeedButton1, &PreviewFrame::SpeedButton1Click},   {SpeedButton2, &PreviewFrame::SpeedButton2Click},
        {SpeedButton3, &PreviewFrame::SpeedButton3Click},   {SpeedButton4, &PreviewFrame::SpeedButton4Click},
        {SpeedButton5, &PreviewFrame::SpeedButton5Click},   {SpeedButton6, &PreviewFrame::SpeedButton6Click},
        {SpeedButton7, &PreviewFrame::SpeedButton7Click},   {SpeedButton8, &PreviewFrame::SpeedButton8Click},
        {SpeedButton9, &PreviewFrame::SpeedButton9Click},   {SpeedButton10, &PreviewFrame::SpeedButton10Click},
        {SpeedButton11, &PreviewFrame::SpeedButton11Click}, {SpeedButton12, &PreviewFrame::SpeedButton12Click},
    };
    for (const auto &[button, handler] : clicks)
        ConnectGuarded(button, &QToolButton::clicked, this, handler);
}

PreviewFrame::~PreviewFrame()
{
    QuickRep1->cancel();
}

QToolButton *PreviewFrame::makeButton(int left, int picture, int width)
{
    auto *button = new QToolButton(Panel1);
    button->setAutoRaise(true); // flat until the mouse is over it
    button->setGeometry(left, 4, width, 24);
    button->setFocusPolicy(Qt::NoFocus);
    if (picture > 0) {
        button->setIcon(frameIcon(picture));
        button->setIconSize(QSize(16, 16));
    }
    return button;
}

void PreviewFrame::ApplyWindowSettings(QWidget *window, const QString &caption)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                           | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    window->setWindowTitle(caption);
    QFont font = QApplication::font();
    font.setPointSize(8);
    window->setFont(font);
    window->setAutoFillBackground(true);
    window->setBackgroundRole(QPalette::Button);
    // 752 x 513 inside a border that makes 760 x 540 outside.
    window->resize(752, 513);
}

void PreviewFrame::PlaceOnFirstShow()
{
    if (m_placed)
        return;
    m_placed = true;
    QScreen *screen = m_window->screen() ? m_window->screen() : QApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer(760, 540);
    m_window->move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

void PreviewFrame::RunPreview()
{
    QuickRep1->Preview();
}

void PreviewFrame::UpdatePageInfo()
{
    const PageInfo info = PageInfoFor(QRPreview1->PageNumber(), PageCount);
    SpeedButton6->setEnabled(info.first);
    SpeedButton7->setEnabled(info.previous);
    SpeedButton8->setEnabled(info.next);
    SpeedButton9->setEnabled(info.last);
    Label1->setText(info.label);
}

void PreviewFrame::ClosingSteps()
{
    QuickRep1->PrinterSettings.FirstPage = 0;
    QuickRep1->PrinterSettings.LastPage = 0;
    QRPreview1->setPageNumber(1);
}

void PreviewFrame::ReleasePages()
{
    QRPreview1->bind(nullptr);
}

void PreviewFrame::StopGeneration()
{
    QuickRep1->cancel();
}

void PreviewFrame::QuickRep1Preview(std::shared_ptr<PageStore> printer)
{
    QRPreview1->bind(std::move(printer));
}

void PreviewFrame::QRPreview1PageAvailable(qint32 PageNum)
{
    PageCount = PageNum;
    UpdatePageInfo();
}

void PreviewFrame::SpeedButton1Click()
{
    if (SpeedButton1->isChecked())
        QRPreview1->ZoomToFit();
}

void PreviewFrame::SpeedButton2Click()
{
    if (SpeedButton2->isChecked())
        QRPreview1->setZoom(100);
}

void PreviewFrame::SpeedButton3Click()
{
    if (SpeedButton3->isChecked())
        QRPreview1->ZoomToWidth();
}

void PreviewFrame::SpeedButton4Click()
{
    QRPreview1->setZoom(ZoomInStep(QRPreview1->Zoom()));
}

void PreviewFrame::SpeedButton5Click()
{
    QRPreview1->setZoom(ZoomOutStep(QRPreview1->Zoom()));
}

void PreviewFrame::SpeedButton6Click()
{
    QRPreview1->setPageNumber(1);
    UpdatePageInfo();
}

void PreviewFrame::SpeedButton7Click()
{
    QRPreview1->setPageNumber(QRPreview1->PageNumber() - 1);
    if (QRPreview1->PageNumber() == 0)
        QRPreview1->setPageNumber(1);
    UpdatePageInfo();
}

void PreviewFrame::SpeedButton8Click()
{
    QRPreview1->setPageNumber(QRPreview1->PageNumber() + 1);
    UpdatePageInfo();
}

void PreviewFrame::SpeedButton9Click()
{
    QRPreview1->setPageNumber(PageCount);
    UpdatePageInfo();
}

void PreviewFrame::SpeedButton10Click()
{
    QuickRep1->Print();
}

void PreviewFrame::SpeedButton11Click()
{
    QuickRep1->PrinterSetup();
    if (QuickRep1->Tag == 0)
        QuickRep1->Print();
}

void PreviewFrame::SpeedButton12Click()
{
    m_window->close();
}
