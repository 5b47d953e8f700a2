/*
 * Builds the preview frame that a report window carries and connects its toolbar to the preview
 * control and the report. RunPreview starts the report, whose page store arrives through OnPreview
 * and is bound to the preview; each page the preview then reports raises PageCount and refreshes
 * the label and page buttons. The page and zoom handlers act on the preview alone, and the page
 * handlers then read the page number back from it. Both print buttons end in printShownReport,
 * which prefers the finished pages already on show to a new layout.
 */
#include "reports/previewframe.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "printing/pagestore.h"
#include "printing/previewcontrol.h"
#include "printing/report.h"
#include "reports/toolbarpictures.h"
#include "ui/guard.h"
#include "ui/information.h"

void PlaceFrame(QWidget *window, PreviewFrame *frame)
{
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frame);
}

// The single page is tested first, because page 1 of 1 would also match the two cases below it.
// Page 5 of 5 enables first and previous only; page 3 of 5 enables all four and reads "Seite 3 von
// 5".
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

QString NothingToPrintText()
{
    return QStringLiteral("Es gibt nichts zu drucken: der Bericht hat keine Seite.");
}

// 1.2L is the extended value nearest to 1.2 and lies slightly above it, so that 120 / 1.2 ends
// just below 100 and is cut to 99; the steps depend on exactly this.
qint32 ZoomInStep(qint32 zoom)
{
    // The cut makes small values stick: 4 * 1.2 = 4.8 gives 4 again.
    return qint32(std::trunc(static_cast<long double>(zoom) * 1.2L));
}

// Not the inverse of ZoomInStep, since both cut: 50 goes out to 41, and 41 goes in to 49.
qint32 ZoomOutStep(qint32 zoom)
{
    return qint32(std::trunc(static_cast<long double>(zoom) / 1.2L));
}

PreviewFrame::PreviewFrame(QWidget *window) : QWidget(window), m_window(window)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Must exist before the first makeButton call, which takes it as the parent of the button.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setFixedHeight(33);
    layout->addWidget(Panel1);

    // The buttons are placed by hand: 24 wide, they touch within a group (8 + 24 = 32) and leave 8
    // pixels between groups (56 + 24 = 80, next at 88). Changing a width or position means moving
    // those to its right.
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
    // setChecked does not emit clicked, so this only shows the button down; zoomToWidth is not
    // called from here.
    SpeedButton3->setChecked(true);
    SpeedButton6->setEnabled(false);
    SpeedButton7->setEnabled(false);

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(592, 16, 150, 13);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QRPreview1 = new PreviewControl(this);
    QRPreview1->setObjectName(QStringLiteral("QRPreview1"));
    // The stretch of 1 gives the preview all the height that the fixed panel leaves.
    layout->addWidget(QRPreview1, 1);

    QuickRep1 = new Report(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    QuickRep1->dialogParent = window;
    // Set before any preview can run, as this callback is how the page store reaches the preview
    // control.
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

// The report is a child of the frame and is deleted only after this body has run, so it can still
// be told to stop here.
PreviewFrame::~PreviewFrame()
{
    QuickRep1->cancel();
}

// Picture 0 stands for no icon, as for the text button. Without focus, a click leaves the keyboard
// focus where it was.
QToolButton *PreviewFrame::makeButton(int left, int picture, int width)
{
    auto *button = new QToolButton(Panel1);
    button->setAutoRaise(true); // flat until the mouse is over it
    button->setGeometry(left, 4, width, 24);
    button->setFocusPolicy(Qt::NoFocus);
    if (picture > 0) {
        button->setIcon(ToolbarIcon(picture));
        button->setIconSize(QSize(16, 16));
    }
    return button;
}

void PreviewFrame::applyWindowSettings(QWidget *window, const QString &caption)
{
    // Setting the flags hides a window that is already visible, so this belongs before the first
    // show. CustomizeWindowHint drops the default title bar buttons; only the hints named here
    // remain.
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

void PreviewFrame::placeOnFirstShow()
{
    if (m_placed)
        return;
    // Set before the screen is looked up, so a first showing without a screen is not made up for
    // later.
    m_placed = true;
    QScreen *screen = m_window->screen() ? m_window->screen() : QApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer(760, 540);
    // move() counts from the outer frame, hence the outer size. On a free area of 1920 x 1080 at
    // 0,0 the centre is 959,539 and the window goes to 579,269.
    m_window->move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

void PreviewFrame::RunPreview()
{
    QuickRep1->Preview();
}

void PreviewFrame::UpdatePageInfo()
{
    // The page number is read back from the preview, not taken from the handler's request, so the
    // label names the page the preview really holds.
    const PageInfo info = PageInfoFor(QRPreview1->PageNumber(), PageCount);
    SpeedButton6->setEnabled(info.first);
    SpeedButton7->setEnabled(info.previous);
    SpeedButton8->setEnabled(info.next);
    SpeedButton9->setEnabled(info.last);
    Label1->setText(info.label);
}

void PreviewFrame::closingSteps()
{
    QuickRep1->PrinterSettings.FirstPage = 0;
    QuickRep1->PrinterSettings.LastPage = 0;
    QRPreview1->setPageNumber(1);
}

// Drops only the preview's share of the pages; a print in progress holds its own and can finish.
void PreviewFrame::releasePages()
{
    QRPreview1->bind(nullptr);
}

void PreviewFrame::stopGeneration()
{
    QuickRep1->cancel();
}

// PageCount is left alone here; it changes with the first page reported from the new store.
void PreviewFrame::QuickRep1Preview(std::shared_ptr<PageStore> printer)
{
    QRPreview1->bind(std::move(printer));
}

// Runs while pages are still being made: with page 1 on show, the report of page 3 turns the label
// into "Seite 1 von 3" and keeps next and last enabled.
void PreviewFrame::QRPreview1PageAvailable(qint32 PageNum)
{
    PageCount = PageNum;
    UpdatePageInfo();
}

void PreviewFrame::SpeedButton1Click()
{
    // In an exclusive group a click on the button already down leaves it down and still arrives
    // here, so it restores the fit after zoom steps, which do not touch the mode buttons.
    if (SpeedButton1->isChecked())
        QRPreview1->zoomToFit();
}

void PreviewFrame::SpeedButton2Click()
{
    if (SpeedButton2->isChecked())
        QRPreview1->setZoom(100);
}

void PreviewFrame::SpeedButton3Click()
{
    if (SpeedButton3->isChecked())
        QRPreview1->zoomToWidth();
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
    // One back from page 1 would be page 0, which does not exist; it is put back to 1.
    if (QRPreview1->PageNumber() == 0)
        QRPreview1->setPageNumber(1);
    UpdatePageInfo();
}

// There is no upper limit here: on the last page known, UpdatePageInfo has disabled this button.
void PreviewFrame::SpeedButton8Click()
{
    QRPreview1->setPageNumber(QRPreview1->PageNumber() + 1);
    UpdatePageInfo();
}

void PreviewFrame::SpeedButton9Click()
{
    // The last page reported so far; during a generation, more may follow it.
    QRPreview1->setPageNumber(PageCount);
    UpdatePageInfo();
}

void PreviewFrame::printShownReport()
{
    // Comes before the store is fetched, since bringing the pages up to date may bind another
    // store to the preview.
    if (makePagesCurrent && !makePagesCurrent())
        return;
    // The pages are printed as the preview shows them, not laid out again. Only a print amid a
    // generation still running lays the report out for itself, once. The pages are held here:
    // the window may close while the print lets messages through.
    const std::shared_ptr<PageStore> shown = QRPreview1->sharedStore();
    // A preview with no store bound yields null, which is tested before finished() and also leads
    // to the report's own layout.
    const Report::PrintResult result = shown && shown->finished() ? QuickRep1->Print(*shown) : QuickRep1->Print();
    if (result == Report::PrintResult::NothingToPrint)
        ShowInformation(m_window, NothingToPrintText());
}

void PreviewFrame::SpeedButton10Click()
{
    printShownReport();
}

void PreviewFrame::SpeedButton11Click()
{
    QuickRep1->PrinterSetup();
    // Tag is read after the setup has returned; any value but 0 ends the click without printing.
    if (QuickRep1->Tag == 0)
        printShownReport();
}

void PreviewFrame::SpeedButton12Click()
{
    m_window->close();
}
