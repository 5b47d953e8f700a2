#include "reports/reportbands.h"

#include "printing/band.h"
#include "printing/fonts.h"
#include "printing/report.h"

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
