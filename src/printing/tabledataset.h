// A table of the data layer seen as a report's data set.
#pragma once

#include "printing/reportdataset.h"

#include <QString>
#include <vector>

class Field;
class Table;

class TableDataSet : public ReportDataSet
{
public:
    explicit TableDataSet(Table *table = nullptr) : m_table(table) {}
    void setTable(Table *table)
    {
        m_table = table;
        m_known.clear();
    }
    Table *table() const { return m_table; }

    bool isOpen() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    QString displayText(const QString &fieldName) const override;
    int position() const override;
    void setPosition(int row) override;

private:
    // The field of a name as asked for, found once: a report asks for the same few names on
    // every row. Checked against the table's field at that place, which an open may rebuild.
    const Field *fieldNamed(const QString &fieldName) const;

    Table *m_table;
    struct KnownField
    {
        QString asked;
        int index;
        QString name;
    };
    mutable std::vector<KnownField> m_known;
};
