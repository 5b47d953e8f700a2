// Small reports for the engine tests: a booking-list-like layout over rows held in memory.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>

#include "printing/band.h"
#include "printing/memorydataset.h"
#include "printing/pagestore.h"
#include "printing/report.h"
#include "support/pageitems.h"

// Builds a complete list report over rows in memory, with its texts predictable from the row
// number. The constructor fills the data set first, then hangs the bands and their items on the
// report, which reads the rows through a pointer to that data set. Tests change the printer
// settings or the data afterwards and then generate or print.
inline QFont TestFont(qreal size, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}

// rows of "Firma i" with an amount; page header 10.58, title 17.99, column header 7.41,
// detail 5.29, summary 10.58, footer 10.58 with the page number.
struct BookingListReport
{
    explicit BookingListReport(int rows)
        : data(QStringList{QStringLiteral("Fima"), QStringLiteral("Betrag")})
    {
        for (int i = 1; i <= rows; ++i)
            data.addRow({QStringLiteral("Firma %1").arg(i), QStringLiteral("%1,00 €").arg(i)});
        report.DataSet = &data;
        // Makes a report of 0 rows produce no pages at all, which the nothing-to-print test
        // depends on.
        report.PrintIfEmpty = false;
        header = report.addBand(BandKind::PageHeader, 10.58, QStringLiteral("PageHeaderBand1"));
        title = report.addBand(BandKind::Title, 17.99, QStringLiteral("TitleBand1"));
        // The rectangle is 0 wide, so the label depends on autoSize for its width.
        title->addLabel(QStringLiteral("Titel"), QRectF(0, 0, 0, 6.35))->autoSize = true;
        columns = report.addBand(BandKind::ColumnHeader, 7.41, QStringLiteral("ColumnHeaderBand1"));
        columns->addLabel(QStringLiteral("Firma"), QRectF(0, 0, 18, 5.29))->font = TestFont(10, true);
        detail = report.addBand(BandKind::Detail, 5.29, QStringLiteral("DetailBand1"));
        // The field name has to be the one data was constructed with; the heading above it is an
        // independent text.
        detail->addDataText(&data, QStringLiteral("Fima"), QRectF(0, 0, 80, 5.29));
        detail->addDataText(&data, QStringLiteral("Betrag"), QRectF(159, 0, 20, 5.29), Qt::AlignRight);
        summary = report.addBand(BandKind::Summary, 10.58, QStringLiteral("SummaryBand1"));
        summary->addLabel(QStringLiteral("Summe"), QRectF(116.42, 0, 60.85, 5.29), Qt::AlignRight);
        footer = report.addBand(BandKind::PageFooter, 10.58, QStringLiteral("PageFooterBand1"));
        footer->addLabel(QStringLiteral("Seite:"), QRectF(59.27, 0, 15.35, 4.5));
        footer->addSysData(ReportSysData::Kind::PageNumber, QRectF(80, 0, 13.76, 4.5));
    }

    // Declared before report, which keeps its address: members are destroyed in reverse order, so
    // the rows outlive the report.
    MemoryDataSet data;
    Report report;
    Band *header, *title, *columns, *detail, *summary, *footer;
};

