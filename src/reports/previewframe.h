// The frame that every report window carries: toolbar, page label, preview control and report,
// with the handlers that tie them together. The page-info and zoom rules are plain functions.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "reports/reportbands.h"

class Band;
class PageStore;
class PreviewControl;
class QButtonGroup;
class QFrame;
class QLabel;
class QToolButton;
class PreviewFrame;
class Report;

// The enabled states of the four page buttons and the page label for page p of n.
struct PageInfo
{
    bool first = false;
    bool previous = false;
    bool next = false;
    bool last = false;
    QString label;
};
PageInfo PageInfoFor(qint32 page, qint32 pageCount);

// What the print buttons say of a report without a page.
QString NothingToPrintText();

// One zoom step in or out: the product or quotient with the extended 1.2, cut toward zero. The
// result may lie outside the preview's range; the preview then ignores it.
qint32 ZoomInStep(qint32 zoom);
qint32 ZoomOutStep(qint32 zoom);

// What the four report windows share: the client area filled by the frame.
void PlaceFrame(QWidget *window, PreviewFrame *frame);

class PreviewFrame : public QWidget
{
public:
    // Builds the toolbar and the preview into window; the window places the frame below nothing
    // else (it fills the client area).
    explicit PreviewFrame(QWidget *window);
    ~PreviewFrame() override;

    QFrame *Panel1;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5,
        *SpeedButton6, *SpeedButton7, *SpeedButton8, *SpeedButton9, *SpeedButton10,
        *SpeedButton11, *SpeedButton12;
    QButtonGroup *ZoomModeGroup; // SpeedButton1 to SpeedButton3, one always down
    QLabel *Label1;
    PreviewControl *QRPreview1;
    Report *QuickRep1;

    // The number of the last page that the preview reported; kept from one generation to the
    // next until the new one reports its first page.
    qint32 PageCount = 0;

    void RunPreview();
    void UpdatePageInfo();

    // Run by the print buttons before they print: brings the pages shown up to date with the
    // store. False when that failed: its message has been shown and nothing prints. The window
    // sets it; unset, the pages shown are taken as they are.
    std::function<bool()> makePagesCurrent;
    // What both print buttons print: the pages the preview shows, as they are.
    void printShownReport();
    // The last steps of every window's show steps: all pages again, page 1.
    void closingSteps();
    // Stops a generation in progress; the window calls it before it closes its tables.
    void stopGeneration();
    // Lets go of the shown generation's pages (the window closed).
    void releasePages();

    void QuickRep1Preview(std::shared_ptr<PageStore> printer);
    void QRPreview1PageAvailable(qint32 PageNum);

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void SpeedButton10Click();
    void SpeedButton11Click();
    void SpeedButton12Click();

    // Places the window at the screen's centre the first time it is shown; later showings keep
    // where the user left it. Called from the window's showEvent.
    void placeOnFirstShow();

    // The window's common settings: outer size 760 x 540, stays on top, no minimise button.
    static void applyWindowSettings(QWidget *window, const QString &caption);

private:
    QToolButton *makeButton(int left, int picture, int width = 24);
    QWidget *m_window;
    bool m_placed = false;
};
