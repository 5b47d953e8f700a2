// Report generation into the page store and rendering its pages, against drawing the same texts
// straight onto an image with QPainter: both sides draw all 200 pages.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "printing/band.h"
#include "printing/memorydataset.h"
#include "printing/pagerenderer.h"
#include "printing/pagestore.h"
#include "printing/report.h"

#include "benchstore.h"

namespace {

// 44 detail lines on page 1 and 48 on the others: 9 594 rows give 200 pages.
constexpr int Rows = 44 + 199 * 48 - 2; // the summary still fits on page 200

// The size is in points, so the pixels it covers depend on the resolution of the image drawn on;
// see PageImage().
QFont Arial(qreal size, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}

// One data set shared by all benchmarks here, built in the first call. It carries a cursor, which
// is why it is returned non-const and why a reader has to call first() before walking it. It is
// separate from bench::Bookings(), which is a count.
MemoryDataSet &Bookings()
{
    static MemoryDataSet data = [] {
        MemoryDataSet d(QStringList{QStringLiteral("Fima"), QStringLiteral("Art"), QStringLiteral("Rechnungsdatum"),
                                    QStringLiteral("Zahlungseingang"), QStringLiteral("Betrag")});
        // The amount repeats the row number, with its last two digits as the decimals: row 7 gives
        // "7,07 €", row 250 gives "250,50 €".
        for (int i = 1; i <= Rows; ++i)
            d.addRow({QStringLiteral("Buchung Nummer %1 an die Firma").arg(i), QStringLiteral("Bürobedarf"),
                      QStringLiteral("02.05.2003"), QStringLiteral("15.05.2003"),
                      QStringLiteral("%1,%2 €").arg(i).arg(i % 100, 2, 10, QLatin1Char('0'))});
        return d;
    }();
    return data;
}

// Positions and heights are in millimetres, relative to the page margins. BM_TwoHundredPages_Bare
// repeats these numbers by hand, so a change here must be made there too, and Rows recalculated.
// The report keeps a pointer to the data set, which must outlive it.
void BuildBookingList(Report &report, MemoryDataSet &data)
{
    report.DataSet = &data;
    report.PrintIfEmpty = false;
    // An empty band that only takes up height; the bare side skips the same 10.58 mm.
    report.addBand(BandKind::PageHeader, 10.58);
    Band *title = report.addBand(BandKind::Title, 17.99);
    ReportLabel *t = title->addLabel(QStringLiteral("Quorvadin Buchungsliste, Zahlungsdatum 01.05.2003 - 31.05.2003"),
                                     QRectF(0, 0, 0, 6.35));
    // The rectangle above has no width, so the label depends on being sized from its text.
    t->autoSize = true;
    t->font = Arial(12, true);
    Band *detail = report.addBand(BandKind::Detail, 5.29);
    detail->addDataText(&data, QStringLiteral("Fima"), QRectF(0, 0, 80, 5.29));
    detail->addDataText(&data, QStringLiteral("Art"), QRectF(81, 0, 30, 5.29));
    detail->addDataText(&data, QStringLiteral("Rechnungsdatum"), QRectF(113, 0, 20, 5.29), Qt::AlignRight);
    detail->addDataText(&data, QStringLiteral("Zahlungseingang"), QRectF(138, 0, 20, 5.29), Qt::AlignRight);
    detail->addDataText(&data, QStringLiteral("Betrag"), QRectF(159, 0, 20, 5.29), Qt::AlignRight);
    // A fixed text, so no summing enters the measure. The band's height still matters: page 200
    // holds 46 rows, 243.34 mm, and with 10.58 mm more stays within the 255.84 mm between header
    // and footer. A 47th row would push it out.
    report.addBand(BandKind::Summary, 10.58)->addLabel(QStringLiteral("Summe: 1.234,56 €"),
                                                        QRectF(116.42, 0, 60.85, 5.29), Qt::AlignRight);
    Band *footer = report.addBand(BandKind::PageFooter, 10.58);
    footer->addLabel(QStringLiteral("gedruckt:"), QRectF(0, 0, 15.35, 4.5))->font = Arial(8);
    footer->addSysData(ReportSysData::Kind::DateTime, QRectF(21.17, 0, 20.11, 4.5))->font = Arial(8);
    footer->addLabel(QStringLiteral("Seite:"), QRectF(59.27, 0, 15.35, 4.5))->font = Arial(8);
    footer->addSysData(ReportSysData::Kind::PageNumber, QRectF(80, 0, 13.76, 4.5))->font = Arial(8);
}

// 210 mm by 297 mm at 96 dpi are 793.7 by 1122.5 pixels, rounded up.
QImage PageImage()
{
    // A4 at 100 % on a 96 dpi screen.
    QImage image(794, 1123, QImage::Format_ARGB32_Premultiplied);
    // 96 dots per inch are about 3780 per metre. Font point sizes are converted with this figure,
    // so another value would change the text size but not the rectangles: 10 pt come to about 13.3
    // pixels.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

// Every page generated and every page drawn onto the image, as the straight drawing below does.
void BM_TwoHundredPages_Program(benchmark::State &state)
{
    QImage image = PageImage();
    int pages = 0;
    for (auto _ : state) {
        // Report and page store are new in each iteration, so that every pass generates all its
        // pages again.
        Report report;
        BuildBookingList(report, Bookings());
        PageStore store;
        report.generate(store);
        QPainter painter(&image);
        // Page numbers start at 1, so the last one equals pageCount().
        for (int page = 1; page <= store.pageCount(); ++page) {
            painter.fillRect(image.rect(), Qt::white);
            RenderPage(painter, store.page(page), store.paperSize(), QRectF(0, 0, image.width(), image.height()));
        }
        benchmark::DoNotOptimize(image.constBits());
        // Kept outside the loop because the store ends with the iteration.
        pages = store.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_TwoHundredPages_Program)->Unit(benchmark::kMillisecond);

// The same texts at the same places, drawn page by page straight onto the image.
void BM_TwoHundredPages_Bare(benchmark::State &state)
{
    bench::RatioReporter::descriptions()["BM_TwoHundredPages_Bare"] =
        "the same texts drawn page by page straight onto the image with QPainter::drawText";
    QImage image = PageImage();
    MemoryDataSet &data = Bookings();
    // Pixels per millimetre, about 3.78; the 10 mm margin becomes 37.8 pixels.
    const double px = 96.0 / 25.4;
    const QFont normal = Arial(10);
    const QFont small = Arial(8);
    const QFont bold = Arial(12, true);
    struct Column { const char *field; double x, w; int align; };
    // The x positions leave out the left margin, which is added when drawing.
    const Column columns[] = {{"Fima", 0, 80, Qt::AlignLeft}, {"Art", 81, 30, Qt::AlignLeft},
                              {"Rechnungsdatum", 113, 20, Qt::AlignRight}, {"Zahlungseingang", 138, 20, Qt::AlignRight},
                              {"Betrag", 159, 20, Qt::AlignRight}};
    for (auto _ : state) {
        QPainter painter(&image);
        // The previous pass left the shared cursor at the end. Without this, later iterations
        // would find eof() at once and draw no page.
        data.first();
        int page = 0;
        while (!data.eof()) {
            ++page;
            painter.fillRect(image.rect(), Qt::white);
            // Top margin plus the empty page header.
            double y = 10 + 10.58;
            if (page == 1) {
                painter.setFont(bold);
                painter.drawText(QRectF(10 * px, y * px, 190 * px, 6.35 * px), Qt::AlignLeft | Qt::TextDontClip,
                                 QStringLiteral("Quorvadin Buchungsliste, Zahlungsdatum 01.05.2003 - 31.05.2003"));
                y += 17.99;
            }
            painter.setFont(normal);
            // A row is drawn only if it ends above the footer at 276.42 mm. On an ordinary page 48
            // rows end at 274.50 and a 49th would end at 279.79; on page 1 the title leaves room
            // for 44, ending at 271.33. The 1e-6 absorbs the rounding that builds up from adding
            // 5.29 repeatedly. The eof() test is needed again because the rows may run out in
            // mid-page.
            while (!data.eof() && y + 5.29 <= 297 - 10 - 10.58 + 1e-6) {
                for (const Column &c : columns)
                    painter.drawText(QRectF((10 + c.x) * px, y * px, c.w * px, 5.29 * px), c.align | Qt::TextWordWrap,
                                     data.displayText(QString::fromLatin1(c.field)));
                y += 5.29;
                data.next();
            }
            painter.setFont(small);
            const double fy = (297 - 10 - 10.58) * px;
            painter.drawText(QRectF(10 * px, fy, 15.35 * px, 4.5 * px), 0, QStringLiteral("gedruckt:"));
            // A constant in place of the clock, so no time is formatted. TextDontClip lets it run
            // beyond its 20.11 mm box.
            painter.drawText(QRectF(31.17 * px, fy, 20.11 * px, 4.5 * px), Qt::TextDontClip,
                             QStringLiteral("19.12.2026 01:47:33"));
            painter.drawText(QRectF(69.27 * px, fy, 15.35 * px, 4.5 * px), 0, QStringLiteral("Seite:"));
            painter.drawText(QRectF(90 * px, fy, 13.76 * px, 4.5 * px), 0, QString::number(page));
        }
        benchmark::DoNotOptimize(image.constBits());
        state.counters["pages"] = page;
    }
}
BENCHMARK(BM_TwoHundredPages_Bare)->Unit(benchmark::kMillisecond);

// Rendering one stored page alone, at 100 %.
void BM_RenderOneStoredPage(benchmark::State &state)
{
    // Generated before the loop, so that only painting is timed.
    Report report;
    BuildBookingList(report, Bookings());
    PageStore store;
    report.generate(store);
    QImage image = PageImage();
    for (auto _ : state) {
        QPainter painter(&image);
        // Page 2 is an ordinary full page: 48 rows and no title. The background isn't cleared
        // between iterations, so filling it is not in the figure.
        RenderPage(painter, store.page(2), store.paperSize(), QRectF(0, 0, image.width(), image.height()));
    }
}
BENCHMARK(BM_RenderOneStoredPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // QApplication picks its platform when it is constructed, so this has to come first. A value
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts and text drawing need a GUI application object, so it must exist before a benchmark
    // calls Arial().
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter(benchmark::ConsoleReporter::OO_Tabular,
                                  "Ratios (generated and rendered by the program / drawn straight):");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
