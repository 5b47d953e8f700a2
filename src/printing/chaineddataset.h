// Two data sets walked as one: every row of the first, then every row of the second.
#pragma once

#include "printing/reportdataset.h"

class ChainedDataSet : public ReportDataSet
{
public:
    ChainedDataSet(ReportDataSet *head, ReportDataSet *tail) : m_head(head), m_tail(tail) {}

    // Open while the head is open: the tail's rows belong to the head's walk.
    bool isOpen() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    QString displayText(const QString &fieldName) const override;
    int position() const override;
    void setPosition(int row) override;

    // Whether the walk stands in the tail, and on which of its rows.
    bool inTail() const { return m_inTail; }
    int tailPosition() const { return m_inTail ? m_tail->position() : -1; }

    // Positions of the tail's rows start here, far above any head row.
    static constexpr int TailBase = 1 << 28;

private:
    ReportDataSet *current() const { return m_inTail ? m_tail : m_head; }

    ReportDataSet *m_head;
    ReportDataSet *m_tail;
    bool m_inTail = false;
};
