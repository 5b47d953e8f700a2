// Rows of texts held in memory as a report's data set (demonstrations, tests, benchmarks).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "printing/reportdataset.h"

// The current row is an index into m_rows, and an index of rowCount() means the end. Values belong
// to m_fieldNames by their order alone.
class MemoryDataSet : public ReportDataSet
{
public:
    explicit MemoryDataSet(QStringList fieldNames = {}) : m_fieldNames(std::move(fieldNames)) {}

    void addRow(QStringList values) { m_rows.push_back(std::move(values)); }
    void clear()
    {
        m_rows.clear();
        m_row = 0;
    }
    int rowCount() const { return int(m_rows.size()); }
    void setOpen(bool on) { m_open = on; }

    bool isOpen() const override { return m_open; }
    void first() override { m_row = 0; }
    void next() override
    {
        // Stops at rowCount(), so a row added after the end was reached becomes the current one.
        if (m_row < rowCount())
            ++m_row;
    }
    // A closed set reads as ended, but m_row is kept and counts again once it is reopened.
    bool eof() const override { return !m_open || m_row >= rowCount(); }
    QString displayText(const QString &fieldName) const override;
    int position() const override { return m_row; }
    void setPosition(int row) override { m_row = row; }

private:
    QStringList m_fieldNames;
    std::vector<QStringList> m_rows;
    int m_row = 0;
    bool m_open = true;
};
