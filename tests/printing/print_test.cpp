// Printing a report into a PDF file, page ranges and copies, and the printer setup's outcomes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "base/exceptions.h"
#include "reportbuilders.h"

namespace {

// Prints small reports to a PDF in a temporary directory and reads the file back with the command
// line tools pdftotext and pdfinfo, so the checks concern what was really written. Other tests
// stop before printing and look at the settings and the Tag that the printer setup leaves behind.
// Print and PrinterSetup block until they are done, so whatever has to act on their windows is put
// on a timer beforehand and runs from the events processed inside the call. If pdftotext cannot be
// started, the text is empty and the page counts fail.
QString PdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdftotext ends every page with a form feed.
QStringList PdfPages(const QString &path)
{
    QStringList pages = PdfText(path).split(QLatin1Char('\f'));
    // Two pages give "a\fb\f", which splits into three pieces, the last one empty. Only that one
    // piece is dropped, so a blank last page still counts; empty output becomes an empty list, not
    // one page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

struct PrintFixture : ::testing::Test
{
    // The directory is new for each test and removed with the fixture, so a file found here was
    // written by the running test.
    QString pdf() const { return dir.filePath(QStringLiteral("out.pdf")); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(PrintFixture, printingWritesEveryPageWithItsTextsIntoThePdfFile)
{
    BookingListReport r(60);
    r.report.PrinterSettings.OutputFileName = pdf();
    r.report.Print();
    const QStringList pages = PdfPages(pdf());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Titel")));
    // Rows 1 to 43 fill the first page and rows 44 to 60 go to the second, followed by the
    // summary.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Firma 43")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Firma 44")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Firma 44")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("60,00 €")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Summe")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Seite:")));
}

TEST_F(PrintFixture, pagesLaidOutBeforePrintAsTheyAreWithoutReadingTheRowsAgain)
{
    BookingListReport r(60);
    PageStore laidOut;
    r.report.generate(laidOut);
    // Rows that are gone (a closed data set) must not matter, nor rows that came since.
    r.data.addRow({QStringLiteral("Firma 61"), QStringLiteral("61,00 €")});
    // Closed only after generate has filled the store; from here on Print has nothing but the
    // stored pages to go by.
    r.data.setOpen(false);
    r.report.PrinterSettings.OutputFileName = pdf();
    // The range counts the stored pages from 1, so the single sheet in the file is the second
    // page, the one with row 60.
    r.report.PrinterSettings.FirstPage = 2;
    r.report.PrinterSettings.LastPage = 2;
    EXPECT_EQ(r.report.Print(laidOut), Report::PrintResult::Printed);
    const QStringList pages = PdfPages(pdf());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Firma 60")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Firma 61")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Summe")));
}

struct RangeCase
{
    const char *name;
    // Pages count from 1; 0 for both first and last means all pages. A last page past the end
    // stops at the end: 3 to 9 of four pages prints 3 and 4. Copies repeat the whole range, so 2
    // to 3 twice gives 2, 3, 2, 3.
    int first, last, copies;
    QStringList expected; // the first detail row of each printed sheet
};
void PrintTo(const RangeCase &c, std::ostream *os) { *os << c.name; }

class PrintRanges : public PrintFixture, public ::testing::WithParamInterface<RangeCase>
{
};

TEST_P(PrintRanges, theRangeAndTheCopiesDecideTheSheets)
{
    const RangeCase &c = GetParam();
    BookingListReport r(150); // four pages: rows 1, 44, 90, 136 start them
    r.report.PrinterSettings.OutputFileName = pdf();
    r.report.PrinterSettings.FirstPage = c.first;
    r.report.PrinterSettings.LastPage = c.last;
    r.report.PrinterSettings.Copies = c.copies;
    r.report.Print();
    const QStringList pages = PdfPages(pdf());
    // Has to stop the test on a mismatch, since the loop below indexes expected by sheet.
    ASSERT_EQ(pages.size(), c.expected.size());
    // The character after the number is part of the match, because "Firma 1" alone would also be
    // found in "Firma 136".
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i].contains(c.expected[i] + QLatin1Char(' ')) || pages[i].contains(c.expected[i] + QLatin1Char('\n')))
            << "sheet " << i << ": " << c.expected[i].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintRanges,
                         ::testing::Values(RangeCase{"allPages", 0, 0, 1, {"Firma 1", "Firma 44", "Firma 90", "Firma 136"}},
                                           RangeCase{"twoToThree", 2, 3, 1, {"Firma 44", "Firma 90"}},
                                           RangeCase{"twoToThreeTwice", 2, 3, 2, {"Firma 44", "Firma 90", "Firma 44", "Firma 90"}},
                                           RangeCase{"lastBeyondTheEnd", 3, 9, 1, {"Firma 90", "Firma 136"}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrintFixture, aReportWithoutPagesSaysThereIsNothingToPrint)
{
    // The builder turns PrintIfEmpty off, so no rows means no pages.
    BookingListReport r(0);
    r.report.PrinterSettings.OutputFileName = pdf();
    EXPECT_EQ(r.report.Print(), Report::PrintResult::NothingToPrint);
    EXPECT_FALSE(QFile::exists(pdf()));
    // The same outcome has to come from a store that was finished without a page, where no
    // generation takes part.
    PageStore none;
    none.finish();
    EXPECT_EQ(r.report.Print(none), Report::PrintResult::NothingToPrint);
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintFixture, aPrintToAFileCancelledWhilePrintingLeavesNoFile)
{
    // With 43 rows on the first page and 46 on each later one, 400 rows make nine sheets, enough
    // to cancel in between.
    BookingListReport r(400);
    r.report.ShowProgress = true;
    r.report.PrinterSettings.OutputFileName = pdf();
    // Cancel once the file is being written, that is after the generation, amid the sheets.
    int sheetsWhenCancelled = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!QFile::exists(pdf()))
            return;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<QProgressDialog *>(w); progress && progress->isVisible()
                && progress->maximum() > 0) {
                // Read before the click, while the value still tells how many sheets were done.
                sheetsWhenCancelled = progress->value();
                for (auto *button : progress->findChildren<QAbstractButton *>())
                    button->click(); // "Abbrechen"
                // The timer would otherwise fire again and click once more.
                poll.stop();
            }
    });
    // An interval of 0 fires whenever events are processed, so the poll gets a turn between
    // sheets.
    poll.start(0);
    r.report.Print();
    ASSERT_GT(sheetsWhenCancelled, 0);
    // Shows that the cancel came with sheets still to go, so the missing file is a removed one and
    // not a finished print.
    EXPECT_LT(sheetsWhenCancelled, 8);
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintFixture, theJobCarriesTheReportTitle)
{
    BookingListReport r(3);
    r.report.PrinterSettings.OutputFileName = pdf();
    r.report.Print();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf()});
    info.waitForFinished(30000);
    const QString output = QString::fromUtf8(info.readAllStandardOutput());
    // MultilineOption lets ^ and $ match at every line of the output; without it they would match
    // only at the ends of the whole text.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Title:\\s+Quorvadin$"), QRegularExpression::MultilineOption)
                    .match(output).hasMatch()) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("A4")));
}

TEST_F(PrintFixture, aConfirmedSetupKeepsRangeCopiesAndFileAndSetsTagZero)
{
    BookingListReport r(3);
    // Starts at the value for a cancelled setup, so the 0 below must have been written by the
    // call.
    r.report.Tag = 1;
    // Takes the place of Qt's dialog: it changes the printer as a user would, and its return value
    // says whether the setup was confirmed.
    r.report.printDialog = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf());
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        printer.setCopyCount(2);
        return true;
    };
    r.report.PrinterSetup();
    EXPECT_EQ(r.report.Tag, 0);
    EXPECT_EQ(r.report.PrinterSettings.FirstPage, 2);
    EXPECT_EQ(r.report.PrinterSettings.LastPage, 3);
    EXPECT_EQ(r.report.PrinterSettings.Copies, 2);
    EXPECT_EQ(r.report.PrinterSettings.OutputFileName, pdf());

    // All pages chosen the next time: 0 and 0.
    r.report.printDialog = [](QPrinter &printer) {
        EXPECT_EQ(printer.printRange(), QPrinter::PageRange); // the dialog opens with the kept choice
        EXPECT_EQ(printer.fromPage(), 2);
        printer.setPrintRange(QPrinter::AllPages);
        return true;
    };
    r.report.PrinterSetup();
    EXPECT_EQ(r.report.PrinterSettings.FirstPage, 0);
    EXPECT_EQ(r.report.PrinterSettings.LastPage, 0);
}

TEST_F(PrintFixture, aCancelledSetupChangesNoSettingAndSetsTagOne)
{
    BookingListReport r(3);
    // The dialog below sets 7 copies and then returns false; reading 3 afterwards shows that the
    // printer's values are taken over only on confirmation.
    r.report.PrinterSettings.Copies = 3;
    r.report.printDialog = [&](QPrinter &printer) {
        printer.setCopyCount(7);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(1, 1);
        return false;
    };
    r.report.PrinterSetup();
    EXPECT_EQ(r.report.Tag, 1);
    EXPECT_EQ(r.report.PrinterSettings.Copies, 3);
    EXPECT_EQ(r.report.PrinterSettings.FirstPage, 0);
    EXPECT_EQ(r.report.PrinterSettings.LastPage, 0);
}

TEST_F(PrintFixture, qtsPrintDialogRejectedByTheUserSetsTagOne)
{
    BookingListReport r(3);
    r.report.Tag = 0;
    bool sawDialog = false;
    // No printDialog is set here, so Qt's own dialog opens and PrinterSetup blocks in its event
    // loop. The timer has to be started first, and the delay gives the dialog time to become the
    // active modal widget.
    QTimer::singleShot(200, [&] {
        if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
            sawDialog = true;
            dialog->reject();
        }
    });
    r.report.PrinterSetup();
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(r.report.Tag, 1);
}

TEST_F(PrintFixture, theProgressWindowShowsWhilePrintingWhenAskedFor)
{
    BookingListReport r(60);
    r.report.ShowProgress = true;
    r.report.PrinterSettings.OutputFileName = pdf();
    QString caption, button;
    // Only looks at the window and clicks nothing, so the print runs to its end and both pages are
    // in the file.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QLatin1String("Drucken")) {
                caption = w->windowTitle();
                for (auto *b : w->findChildren<QAbstractButton *>())
                    button = b->text();
            }
    });
    r.report.Print();
    EXPECT_EQ(caption, QStringLiteral("Drucken"));
    EXPECT_EQ(button, QStringLiteral("Abbrechen"));
    EXPECT_EQ(PdfPages(pdf()).size(), 2);
}
