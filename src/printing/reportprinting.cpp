// The report's print and printer-setup operations: the part of the report that needs a printer
// and, for the dialog and the progress window, widgets.
#include "printing/report.h"

#include <QApplication>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>

#include "base/exceptions.h"
#include "printing/pagerenderer.h"
#include "printing/pagestore.h"

namespace {

// Shared by printStore and PrinterSetup, so the dialog opens on what a print would use. An output
// file wins over a printer name; with neither set, the printer keeps the system default. The sheet
// is A4 whatever paperMm says, and printStore scales the page onto it.
void applySettings(QPrinter &printer, const ReportPrinterSettings &settings)
{
    if (!settings.OutputFileName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(settings.OutputFileName);
    } else if (!settings.PrinterName.isEmpty()) {
        printer.setPrinterName(settings.PrinterName);
    }
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(settings.Orientation);
    printer.setDuplex(settings.Duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    printer.setCopyCount(settings.Copies);
}

// The print-progress window: "Drucken" with a bar and "Abbrechen".
std::unique_ptr<QProgressDialog> makeProgress(QWidget *parent)
{
    auto progress = std::make_unique<QProgressDialog>(parent);
    progress->setWindowTitle(QStringLiteral("Drucken"));
    progress->setLabelText(QStringLiteral("Drucken"));
    progress->setCancelButtonText(QStringLiteral("Abbrechen"));
    // Shown at once instead of after Qt's usual delay. Closing and resetting are off because
    // reaching the maximum would otherwise hide the window; it stays until its owner destroys it.
    progress->setMinimumDuration(0);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    // An empty range shows a busy bar while the number of sheets is still unknown; printLaidOut
    // sets the real one.
    progress->setRange(0, 0);
    progress->setWindowModality(Qt::WindowModal);
    progress->show();
    return progress;
}

} // namespace

Report::PrintResult Report::Print(const PageStore &pages)
{
    // Declared before the window, so destroyed after it: the cancel handler holds a reference to
    // run and must not outlive it.
    Run run;
    std::unique_ptr<QProgressDialog> progress;
    if (ShowProgress && pages.pageCount() > 0) {
        progress = makeProgress(dialogParent);
        connect(progress.get(), &QProgressDialog::canceled, this, [&run] { run.cancelled = true; });
    }
    return printLaidOut(pages, run, progress.get());
}

Report::PrintResult Report::Print()
{
    Run run;
    std::unique_ptr<QProgressDialog> progress;
    if (ShowProgress) {
        progress = makeProgress(dialogParent);
        connect(progress.get(), &QProgressDialog::canceled, this, [&run] { run.cancelled = true; });
    }
    PageStore store(paperMm);
    generate(store, run);
    // Leaves before a printer is opened. A run stopped before its first page would otherwise be
    // reported as NothingToPrint.
    if (run.cancelled)
        return PrintResult::Cancelled;
    return printLaidOut(store, run, progress.get());
}

Report::PrintResult Report::printLaidOut(const PageStore &store, Run &run, QProgressDialog *progress)
{
    if (store.pageCount() == 0)
        return PrintResult::NothingToPrint;
    // Called after each sheet. Handling the events here lets a click on "Abbrechen" set
    // run.cancelled, which printStore checks as soon as this returns.
    printStore(store, run, [progress](int done, int total) {
        if (!progress)
            return;
        progress->setRange(0, total);
        progress->setValue(done);
        QCoreApplication::processEvents();
    });
    return run.cancelled ? PrintResult::Cancelled : PrintResult::Printed;
}

void Report::printStore(const PageStore &store, Run &run, const std::function<void(int, int)> &progress)
{
    const int count = store.pageCount();
    // Page numbers start at 1 and a zero leaves that end open. With 10 pages, FirstPage 3 and
    // LastPage 20 print pages 3 to 10.
    const int from = PrinterSettings.FirstPage > 0 ? PrinterSettings.FirstPage : 1;
    const int to = PrinterSettings.LastPage > 0 ? std::min(PrinterSettings.LastPage, count) : count;
    if (from > to)
        return;

    QPrinter printer(QPrinter::HighResolution);
    applySettings(printer, PrinterSettings);
    // The job name and full-page mode must be set before the painter begins, as that starts the
    // job.
    printer.setDocName(ReportTitle);
    printer.setFullPage(true);
    // A PDF file, or a printer that cannot make copies itself, gets the copies from us.
    int rounds = 1;
    if (printer.outputFormat() == QPrinter::PdfFormat || !printer.supportsMultipleCopies()) {
        // Copies become whole rounds of the range: 3 copies of pages 1 and 2 come out as 1, 2, 1,
        // 2, 1, 2. The printer's own count goes back to 1, or a device that honours it would
        // multiply them again.
        rounds = std::max(1, PrinterSettings.Copies);
        printer.setCopyCount(1);
    }

    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(QStringLiteral("Der Drucker kann nicht geöffnet werden"));
    // In device pixels, so scale is pixels per millimetre of the stored page. The smaller ratio
    // wins: a 210 x 297 page on a 297 x 210 sheet is limited by its height and shrinks to 210/297,
    // about 0.71.
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    // Keep the page's proportions on a sheet of another shape (landscape).
    const double scale = std::min(paper.width() / store.paperSize().width(),
                                  paper.height() / store.paperSize().height());
    // With the full page in use, the painter's origin is the paper's top-left corner.
    const QRectF target(QPointF(0, 0), store.paperSize() * scale);
    // Sheets over all rounds: pages 2 to 4 in 2 rounds give 6.
    const int total = rounds * (to - from + 1);
    int done = 0;
    bool firstSheet = true;
    for (int round = 0; round < rounds && !run.cancelled; ++round) {
        for (int number = from; number <= to; ++number) {
            // begin() has already opened the first sheet, so a new one is started only between
            // pages. The flag spans the rounds, so a second copy starts on a sheet of its own.
            if (!firstSheet)
                printer.newPage();
            firstSheet = false;
            RenderPage(painter, store.page(number), store.paperSize(), target);
            progress(++done, total);
            if (run.cancelled)
                break;
        }
    }
    // Noted while the job is still open; the file can be removed only after painter.end() has
    // finished writing it.
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    // Must come before painter.end(), which would otherwise complete the job normally.
    if (run.cancelled)
        printer.abort();
    painter.end();
    // A PDF cut short is still a valid file and would pass for the whole report.
    if (run.cancelled && !file.isEmpty())
        QFile::remove(file);
}

void Report::PrinterSetup()
{
    QPrinter printer(QPrinter::HighResolution);
    applySettings(printer, PrinterSettings);
    if (PrinterSettings.FirstPage > 0 || PrinterSettings.LastPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(std::max(1, PrinterSettings.FirstPage), std::max(1, PrinterSettings.LastPage));
    }
    bool confirmed;
    if (printDialog) {
        confirmed = printDialog(printer);
    } else {
        QPrintDialog dialog(&printer, dialogParent);
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                          | QAbstractPrintDialog::PrintShowPageSize);
        // No laid-out pages are at hand here, so the upper bound is merely generous; printStore
        // later cuts LastPage to the real count.
        dialog.setMinMax(1, 9999);
        confirmed = dialog.exec() == QDialog::Accepted;
    }
    if (!confirmed) {
        Tag = 1;
        return;
    }
    // Starts from the old settings so that PrinterName survives the choice of a PDF file.
    ReportPrinterSettings chosen = PrinterSettings;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        chosen.OutputFileName = printer.outputFileName();
    } else {
        // A file name left over here would make applySettings choose PDF again despite the printer
        // just picked.
        chosen.OutputFileName.clear();
        chosen.PrinterName = printer.printerName();
    }
    chosen.Copies = std::max(1, printer.copyCount());
    chosen.Orientation = printer.pageLayout().orientation();
    chosen.Duplex = printer.duplex() != QPrinter::DuplexNone;
    // Other range choices are stored as 0 and 0, which printStore reads as all pages.
    if (printer.printRange() == QPrinter::PageRange) {
        chosen.FirstPage = printer.fromPage();
        chosen.LastPage = printer.toPage();
    } else {
        chosen.FirstPage = 0;
        chosen.LastPage = 0;
    }
    PrinterSettings = chosen;
    Tag = 0;
}
