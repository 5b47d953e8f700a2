// Laying bands out into pages: whole bands, headers and footers on every page, empty data sets.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

#include "data/table.h"
#include "printing/tabledataset.h"
#include "reportbuilders.h"

namespace {
// Lays out reports into a PageStore and checks how the bands fall on the pages, with heights in
// millimetres from the top of the paper. BookingListReport gives a list with a chosen number of
// rows; where a test needs other bands or data sets it builds its own Report. The layout is done
// when generate() returns, so whatever has to happen meanwhile is hooked up beforehand: a signal
// handler for reported pages, or a zero timer that fires when generate() lets events through. Such
// a timer cancels the run, notes its progress, or starts a second run on the same data.
constexpr double Top = 10.0;
// Upper edge of the footer: paper height less bottom margin less footer band, 276.42 mm. No detail
// row may reach below it.
constexpr double FooterTop = 297.0 - 10.0 - 10.58;

// The space after Firma matters: the column header reads just Firma and must not be counted as a
// row.
int DetailRowsOn(const PageStore &store, int page)
{
    int rows = 0;
    for (const PageItem &item : store.page(page).items)
        rows += item.text.startsWith(QStringLiteral("Firma ")) ? 1 : 0;
    return rows;
}
} // namespace

TEST(Pagination, aDetailBandThatDoesNotFitMovesWholeToTheNextPage)
{
    BookingListReport r(60);
    PageStore store;
    r.report.generate(store);

    // Page 1: 277 - 10.58 header - 10.58 footer - 17.99 title - 7.41 columns = 230.44 for
    // details: 43 rows of 5.29 (227.47). Later pages have no title: 248.43 / 5.29 = 46 rows.
    ASSERT_EQ(store.pageCount(), 2);
    EXPECT_EQ(DetailRowsOn(store, 1), 43);
    EXPECT_EQ(DetailRowsOn(store, 2), 17);
    for (int page = 1; page <= 2; ++page) {
        for (const PageItem &item : store.page(page).items) {
            if (item.text.startsWith(QStringLiteral("Firma "))) {
                // Row 43 ends at 273.45 mm (10 + 10.58 + 17.99 + 7.41 + 227.47). Only 2.97 mm are
                // left above the footer, too little for a band of 5.29, so row 44 moves. The
                // tolerance takes up the rounding of the added heights.
                EXPECT_LE(item.boxMm.top() + 5.29, FooterTop + 1e-6) << item.text.toStdString();
            }
        }
    }
    // Row 44 starts page 2 right under the page header and the repeated column header.
    const auto moved = ItemsWithText(store, 2, QStringLiteral("Firma 44"));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NEAR(moved[0]->boxMm.top(), Top + 10.58 + 7.41, 1e-9);
}

TEST(Pagination, everyPageCarriesTheColumnHeaderAndTheFooterWithItsNumber)
{
    BookingListReport r(150);
    PageStore store;
    r.report.generate(store);
    // 43 rows on page 1 and 46 each on pages 2 and 3 make 135; the last 15 and the summary go on
    // page 4.
    ASSERT_EQ(store.pageCount(), 4);
    for (int page = 1; page <= store.pageCount(); ++page) {
        const auto header = ItemsWithText(store, page, QStringLiteral("Firma"));
        ASSERT_EQ(header.size(), 1u) << "page " << page;
        EXPECT_TRUE(header[0]->font.bold());
        const auto number = ItemsWithText(store, page, QString::number(page));
        ASSERT_EQ(number.size(), 1u) << "page " << page;
        EXPECT_NEAR(number[0]->boxMm.top(), FooterTop, 1e-9);
    }
    EXPECT_EQ(ItemsWithText(store, 1, QStringLiteral("Titel")).size(), 1u);
    EXPECT_TRUE(ItemsWithText(store, 2, QStringLiteral("Titel")).empty());
    EXPECT_EQ(ItemsWithText(store, 4, QStringLiteral("Summe")).size(), 1u);
}

TEST(Pagination, theLastFooterIsLeftOutWithoutLastPageFooterAndTheFirstHeaderWithoutFirstPageHeader)
{
    BookingListReport r(60);
    r.header->addLabel(QStringLiteral("Kopf"), QRectF(0, 0, 50, 5));
    r.report.LastPageFooter = false;
    r.report.FirstPageHeader = false;
    PageStore store;
    r.report.generate(store);
    ASSERT_EQ(store.pageCount(), 2);
    EXPECT_TRUE(ItemsWithText(store, 1, QStringLiteral("Kopf")).empty());
    EXPECT_EQ(ItemsWithText(store, 2, QStringLiteral("Kopf")).size(), 1u);
    // The footer carries the page number, so a number found or missing shows whether the footer
    // was printed.
    EXPECT_EQ(ItemsWithText(store, 1, QStringLiteral("1")).size(), 1u);
    EXPECT_TRUE(ItemsWithText(store, 2, QStringLiteral("2")).empty());
    // Without the header on page 1 the title starts at the top margin.
    const PageItem *title = FirstItemWithText(store.page(1), QStringLiteral("Titel"));
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->boxMm.top(), Top, 1e-9);
}

TEST(Pagination, theCoverSheetHeightsGiveTitleOnPageOneAndDetailOnPageTwo)
{
    Report report;
    report.DataSet = nullptr;
    // Without a data set there are no rows; PrintIfEmpty has the detail band printed once all the
    // same.
    report.PrintIfEmpty = true;
    report.addBand(BandKind::PageHeader, 10.58);
    report.addBand(BandKind::Title, 210.34)->addLabel(QStringLiteral("Jahresabschluss"), QRectF(0, 42.33, 188.65, 11.11));
    report.addBand(BandKind::Detail, 160.87)->addLabel(QStringLiteral("Angaben"), QRectF(0, 23.28, 188.65, 9.26));
    report.addBand(BandKind::PageFooter, 10.58);
    PageStore store;
    report.generate(store);
    // Between header and footer a page has 255.84 mm (277 - 2 x 10.58). The title takes 210.34 of
    // it, and the 45.50 left cannot hold the detail's 160.87.
    ASSERT_EQ(store.pageCount(), 2);
    EXPECT_EQ(store.pageTexts(1), QStringList{QStringLiteral("Jahresabschluss")});
    EXPECT_EQ(store.pageTexts(2), QStringList{QStringLiteral("Angaben")});
    ASSERT_FALSE(store.page(1).items.empty());
    ASSERT_FALSE(store.page(2).items.empty());
    // Band content begins 20.58 mm below the paper's top edge on both pages.
    EXPECT_NEAR(store.page(1).items[0].boxMm.top(), 20.58 + 42.33, 1e-9);
    EXPECT_NEAR(store.page(2).items[0].boxMm.top(), 20.58 + 23.28, 1e-9);
    EXPECT_NEAR(store.page(2).items[0].boxMm.left(), 10.0, 1e-9);
}

TEST(Pagination, anEmptyDataSetWithPrintIfEmptyOffGivesNoPageButStillReportsPageOne)
{
    BookingListReport r(0);
    PageStore store;
    QSignalSpy reported(&store, &PageStore::pageAvailable);
    r.report.generate(store);
    EXPECT_EQ(store.pageCount(), 0);
    ASSERT_EQ(reported.count(), 1);
    // The signal names page 1 although none is stored, so a receiver has to check pageCount()
    // before it asks for the page.
    EXPECT_EQ(reported[0][0].toInt(), 1);
    EXPECT_TRUE(store.finished());
}

TEST(Pagination, aDataSetThatIsNotOpenCountsAsHavingNoRows)
{
    BookingListReport r(5);
    r.data.setOpen(false);
    PageStore store;
    r.report.generate(store);
    EXPECT_EQ(store.pageCount(), 0);

    r.report.PrintIfEmpty = true;
    PageStore printed;
    r.report.generate(printed);
    ASSERT_EQ(printed.pageCount(), 1);
    // Title, the blank detail once (no texts), summary.
    EXPECT_EQ(printed.pageTexts(1),
              (QStringList{QStringLiteral("Titel"), QStringLiteral("Firma"), QStringLiteral("Summe"),
                           QStringLiteral("Seite:"), QStringLiteral("1")}));
}

TEST(Pagination, pagesAreReportedOneByOneInOrderWhileGenerating)
{
    BookingListReport r(150);
    PageStore store;
    std::vector<std::pair<int, int>> seen; // (page reported, pages stored at that moment)
    // The handler runs inside the emit, in the same thread, so pageCount() is read at that very
    // moment: equal numbers in a pair mean that the page was stored before it was reported.
    QObject::connect(&store, &PageStore::pageAvailable, [&](int page) { seen.emplace_back(page, store.pageCount()); });
    r.report.generate(store);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
}

TEST(Pagination, aCancelDuringTheWindowMessagesStopsBeforeTheNextRow)
{
    BookingListReport r(150);
    PageStore store;
    // The timer is due at once but cannot fire until generate() lets events through, so the cancel
    // arrives in the middle of the run.
    QTimer::singleShot(0, &r.report, [&] { r.report.cancel(); });
    r.report.generate(store);
    // The page begun before the cancel is still stored, with the one row printed so far.
    ASSERT_EQ(store.pageCount(), 1);
    EXPECT_EQ(DetailRowsOn(store, 1), 1);
    EXPECT_TRUE(ItemsWithText(store, 1, QStringLiteral("Summe")).empty());
    EXPECT_FALSE(r.report.generating());
}

TEST(Pagination, theWindowMessagesGoOnBeingLetThroughDuringALongGeneration)
{
    BookingListReport r(20000);
    PageStore store;
    // A timer due at every turn of the message loop: it runs each time the generation lets the
    // messages through, and tells on which page the generation stood.
    std::vector<int> pagesAtTick;
    QTimer ticks;
    ticks.setInterval(0);
    QObject::connect(&ticks, &QTimer::timeout, [&] { pagesAtTick.push_back(store.pageCount()); });
    ticks.start();
    r.report.generate(store);
    ticks.stop();
    // 20000 rows need 435 pages: 43 on the first, then 19957 at 46 a page.
    ASSERT_GT(store.pageCount(), 400);
    ASSERT_FALSE(pagesAtTick.empty()) << "no message was let through";
    EXPECT_EQ(pagesAtTick.front(), 0) << "the messages go through while page 1 is being laid out";
    EXPECT_GE(pagesAtTick.back(), store.pageCount() / 2) << "the messages still go through in the second half";
}

TEST(Pagination, aSecondWalkDuringTheWindowMessagesDoesNotShortenTheFirst)
{
    BookingListReport r(100);
    PageStore inner;
    // The second run starts inside the first one's event handling and walks the same data set to
    // its end. The first must go back to its own row afterwards, or it would find no rows left.
    QTimer::singleShot(0, &r.report, [&] { r.report.generate(inner); });
    PageStore outer;
    r.report.generate(outer);
    int outerRows = 0;
    for (int page = 1; page <= outer.pageCount(); ++page)
        outerRows += DetailRowsOn(outer, page);
    EXPECT_EQ(outerRows, 100);
    EXPECT_EQ(inner.pageCount(), outer.pageCount());
}

TEST(Pagination, aSubDetailPrintsItsHeaderPerMasterRowAndABlankRowWhenItHasNone)
{
    // Masters A (two rows), B (none), C (one row); the sub-detail follows its master by key.
    MemoryDataSet masters(QStringList{QStringLiteral("Art")});
    for (const char *name : {"A", "B", "C"})
        masters.addRow({QString::fromLatin1(name)});

    // A data set whose rows depend on the master's current row. They are worked out anew at each
    // call, so moving the master swaps them at once, but m_row stays as it is: first() has to be
    // called after each step of the master.
    class Following : public ReportDataSet
    {
    public:
        explicit Following(MemoryDataSet &master) : m_master(master) {}
        bool isOpen() const override { return true; }
        void first() override { m_row = 0; }
        void next() override { ++m_row; }
        bool eof() const override { return m_row >= int(rows().size()); }
        // The field name is ignored. Checking eof() first keeps the index inside the vector and
        // gives B's blank row an empty text.
        QString displayText(const QString &) const override { return eof() ? QString() : rows()[size_t(m_row)]; }
        int position() const override { return m_row; }
        void setPosition(int row) override { m_row = row; }

    private:
        std::vector<QString> rows() const
        {
            const QString key = m_master.displayText(QStringLiteral("Art"));
            if (key == QLatin1String("A"))
                return {QStringLiteral("a1"), QStringLiteral("a2")};
            if (key == QLatin1String("C"))
                return {QStringLiteral("c1")};
            return {};
        }
        MemoryDataSet &m_master;
        int m_row = 0;
    } bookings(masters);

    Report report;
    report.DataSet = &masters;
    Band *group = report.addBand(BandKind::GroupHeader, 12.96);
    group->addExpression([&] { return QStringLiteral("Konto ") + masters.displayText(QStringLiteral("Art")); },
                         QRectF(0, 3.17, 105.83, 5.29));
    Band *sub = report.addBand(BandKind::SubDetail, 5.03);
    sub->dataSet = &bookings;
    // Links the header to this sub-detail: it is printed once for each master row, ahead of the
    // sub-detail's rows.
    sub->headerBand = group;
    sub->PrintIfEmpty = true;
    Band *line = sub;
    line->addDataText(&bookings, QStringLiteral("Fima"), QRectF(0, 0, 74.08, 4.5));
    line->addLabel(QStringLiteral("|"), QRectF(180, 0, 5, 4.5));

    PageStore store;
    report.generate(store);
    ASSERT_EQ(store.pageCount(), 1);
    // B has a bar but no text before it: its single blank row prints the label, while the empty
    // field text does not appear.
    EXPECT_EQ(store.pageTexts(1),
              (QStringList{QStringLiteral("Konto A"), QStringLiteral("a1"), QStringLiteral("|"), QStringLiteral("a2"),
                           QStringLiteral("|"), QStringLiteral("Konto B"), QStringLiteral("|"),
                           QStringLiteral("Konto C"), QStringLiteral("c1"), QStringLiteral("|")}));

    sub->PrintIfEmpty = false;
    PageStore withoutBlank;
    report.generate(withoutBlank);
    EXPECT_EQ(withoutBlank.pageTexts(1).count(QStringLiteral("|")), 3);
}

TEST(Pagination, aStandaloneGroupHeaderPrintsWhenItsValueChanges)
{
    MemoryDataSet rows(QStringList{QStringLiteral("Gruppe"), QStringLiteral("Name")});
    rows.addRow({QStringLiteral("X"), QStringLiteral("x1")});
    rows.addRow({QStringLiteral("X"), QStringLiteral("x2")});
    rows.addRow({QStringLiteral("Y"), QStringLiteral("y1")});
    Report report;
    report.DataSet = &rows;
    Band *group = report.addBand(BandKind::GroupHeader, 6);
    // The header prints before the first row and whenever this value changes, so X, X, Y gives two
    // headers.
    group->groupExpression = [&] { return rows.displayText(QStringLiteral("Gruppe")); };
    group->addDataText(&rows, QStringLiteral("Gruppe"), QRectF(0, 0, 20, 5));
    report.addBand(BandKind::Detail, 5)->addDataText(&rows, QStringLiteral("Name"), QRectF(10, 0, 20, 5));
    PageStore store;
    report.generate(store);
    EXPECT_EQ(store.pageTexts(1), (QStringList{QStringLiteral("X"), QStringLiteral("x1"), QStringLiteral("x2"),
                                               QStringLiteral("Y"), QStringLiteral("y1")}));
}

TEST(Pagination, aClosedTableGivesNoRowsAndNoTexts)
{
    Table closed;
    TableDataSet data(&closed);
    EXPECT_FALSE(data.isOpen());
    EXPECT_TRUE(data.eof());
    // QString compares null and empty as equal, so this holds for either.
    EXPECT_EQ(data.displayText(QStringLiteral("Fima")), QString());
}
