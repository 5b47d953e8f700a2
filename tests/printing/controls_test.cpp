// What the controls put on the page: texts, boxes, fonts, alignment and word wrap.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>

#include "printing/pagerenderer.h"
#include "reportbuilders.h"

TEST(ReportControls, anAutoSizedLabelTakesTheWidthOfItsTextAndAFixedOneKeepsItsBox)
{
    Report report;
    Band *band = report.addBand(BandKind::Title, 20);
    ReportLabel *title = band->addLabel(QStringLiteral("Quorvadin Buchungsliste, Zahlungsdatum 01.05.2003 - 31.05.2003"),
                                        QRectF(0, 0, 0, 6.35));
    title->autoSize = true;
    title->font = TestFont(12, true);
    band->addLabel(QStringLiteral("fest"), QRectF(100, 10, 30, 5), Qt::AlignRight);
    PageStore store;
    report.generate(store);
    const Page &page = store.page(1);
    ASSERT_EQ(page.items.size(), 2u);
    const double width = TextWidthMm(TestFont(12, true), title->caption);
    EXPECT_NEAR(page.items[0].boxMm.width(), width, 1e-9);
    EXPECT_GT(width, 100.0); // a 12 pt bold title of 63 characters is far wider than any column
    EXPECT_LT(width, 190.0);
    EXPECT_FALSE(page.items[0].flags & Qt::TextWordWrap);
    EXPECT_EQ(page.items[1].boxMm, QRectF(110, 20, 30, 5));
    EXPECT_TRUE(page.items[1].flags & Qt::AlignRight);
    EXPECT_TRUE(page.items[1].flags & Qt::TextWordWrap);
    EXPECT_EQ(page.items[1].font, report.font);
    EXPECT_EQ(report.font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(report.font.pointSizeF(), 10.0);
}

TEST(ReportControls, systemDataPrintsTheGenerationTimeInShortDateAndLongTime)
{
    Report report;
    report.addBand(BandKind::Title, 5)->addSysData(ReportSysData::Kind::DateTime, QRectF(0, 0, 40, 5));
    const QDateTime before = QDateTime::currentDateTime();
    PageStore store;
    report.generate(store);
    const QString text = store.page(1).items.at(0).text;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$")).match(text).hasMatch())
        << text.toStdString();
    const QDateTime after = QDateTime::currentDateTime();
    const QString date = text.left(10);
    EXPECT_TRUE(date == before.date().toString(QStringLiteral("dd.MM.yyyy"))
                || date == after.date().toString(QStringLiteral("dd.MM.yyyy")));
}

TEST(ReportControls, anExpressionIsComputedFromTheCurrentRow)
{
    MemoryDataSet accounts(QStringList{QStringLiteral("Art")});
    accounts.addRow({QStringLiteral("Einnahmen")});
    accounts.addRow({QStringLiteral("Miete")});
    Report report;
    report.DataSet = &accounts;
    Band *detail = report.addBand(BandKind::Detail, 5.29);
    detail->addExpression([&] {
        return accounts.displayText(QStringLiteral("Art")) == QLatin1String("Einnahmen") ? QString()
                                                                                          : QStringLiteral("Ausgaben - ");
    }, QRectF(0, 0, 31.75, 5.29));
    detail->addDataText(&accounts, QStringLiteral("Art"), QRectF(31.75, 0, 105.83, 5.29));
    PageStore store;
    report.generate(store);
    EXPECT_EQ(store.pageTexts(1), (QStringList{QStringLiteral("Einnahmen"), QStringLiteral("Ausgaben - "),
                                               QStringLiteral("Miete")}));
}
