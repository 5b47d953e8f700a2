// The banded report: its definition (paper, bands, controls, data set) and its three operations,
// preview, print and printer setup. The generation lays the bands out into a page store.
#pragma once

#include <QElapsedTimer>
#include <QFont>
#include <QMarginsF>
#include <QObject>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "printing/band.h"

class PageStore;
class QPrinter;
class QProgressDialog;
class QWidget;
class ReportDataSet;

struct ReportPrinterSettings
{
    int FirstPage = 0; // 0 and 0: all pages
    int LastPage = 0;
    int Copies = 1;
    QString PrinterName;    // empty: the system's default printer
    QString OutputFileName; // not empty: the pages go into this PDF file
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    bool Duplex = false;
};

class Report : public QObject
{
    Q_OBJECT
public:
    explicit Report(QObject *parent = nullptr);
    ~Report() override;

    QString ReportTitle = QStringLiteral("Quorvadin"); // the print job's name
    QSizeF paperMm{210.0, 297.0};                      // A4 portrait
    QMarginsF marginsMm{10.0, 10.0, 10.0, 10.0};
    QFont font;                                        // Arial 10 unless changed
    ReportDataSet *DataSet = nullptr;                  // none: the report has no rows
    bool PrintIfEmpty = true;
    bool ShowProgress = false;
    bool FirstPageHeader = true;
    bool LastPageFooter = true;
    int Tag = 0;
    ReportPrinterSettings PrinterSettings;

    // Bands print by kind; several sub-detail bands print in the order they were added.
    Band *addBand(BandKind kind, double heightMm, const QString &name = QString());
    Band *band(const QString &name) const;
    Band *firstBand(BandKind kind) const;
    const std::vector<std::unique_ptr<Band>> &bands() const { return m_bands; }
    double bandWidthMm() const { return paperMm.width() - marginsMm.left() - marginsMm.right(); }

    // Preview: a new page store is handed to OnPreview (which binds a preview to it), then the
    // pages are generated into it. A preview started while another runs stops the older one.
    std::function<void(std::shared_ptr<PageStore>)> OnPreview;
    void Preview();
    // What a print came to.
    enum class PrintResult { Printed, NothingToPrint, Cancelled };
    // Sends pages laid out before (the preview's) to the printer of PrinterSettings, as they are:
    // the range and the copies chosen, the job named ReportTitle, the progress window when
    // ShowProgress is on. A store without a page prints nothing.
    PrintResult Print(const PageStore &pages);
    // Lays the report out once from its data set and prints those pages.
    PrintResult Print();
    // The print dialog; Tag 0 when confirmed (the choices are kept), 1 when cancelled.
    void PrinterSetup();

    // The generation itself, into any store. Lets window messages through after every data row.
    void generate(PageStore &store);
    // Stops every generation in progress before it reads its next row.
    void cancel();
    bool generating() const { return !m_runs.empty(); }

    // The dialog that PrinterSetup shows; returns true when confirmed. Defaults to Qt's print
    // dialog; tests put an answer of their own here.
    std::function<bool(QPrinter &printer)> printDialog;
    QWidget *dialogParent = nullptr;

private:
    struct Run
    {
        bool cancelled = false;
        bool preview = false;
        std::map<const Band *, QString> groupValues;
        // Since the messages were last let through; invalid before the first row.
        QElapsedTimer sinceMessages;
    };
    class Paginator;
    void generate(PageStore &store, Run &run);
    bool printMasterRow(Paginator &pages, Run &run, int masterRow);
    bool letMessagesThrough(Run &run, int masterRow);
    void printStore(const PageStore &store, Run &run, const std::function<void(int, int)> &progress);
    PrintResult printLaidOut(const PageStore &store, Run &run, QProgressDialog *progress);

    std::vector<std::unique_ptr<Band>> m_bands;
    std::vector<Run *> m_runs;
};
