/*
 * Gives each control its text when its band is placed: data from the current row, system values
 * from the context.
 */
#include "printing/reportcontrol.h"

#include "printing/reportdataset.h"

QString ReportDataText::text(const PrintContext &) const
{
    if (!dataSet || !dataSet->isOpen())
        return QString();
    return dataSet->displayText(fieldName);
}

QString ReportSysData::text(const PrintContext &context) const
{
    if (kind == Kind::PageNumber)
        return QString::number(context.pageNumber);
    return context.generatedAt;
}
