// A table of the data layer seen as a report's data set.
#pragma once

#include "printing/reportdataset.h"

class Table;

class TableDataSet : public ReportDataSet
{
public:
    explicit TableDataSet(Table *table = nullptr) : m_table(table) {}
    void setTable(Table *table) { m_table = table; }
    Table *table() const { return m_table; }

    bool isOpen() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    QString displayText(const QString &fieldName) const override;
    int position() const override;
    void setPosition(int row) override;

private:
    Table *m_table;
};
