// What the engine needs of a data set: a walk from the first row to the last and field texts.
#pragma once

#include <QString>

class ReportDataSet
{
public:
    virtual ~ReportDataSet() = default;

    // A data set that is not open counts as having no rows.
    virtual bool isOpen() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The field's display text in the current row; empty past the last row or on an empty set.
    virtual QString displayText(const QString &fieldName) const = 0;

    // The current row, so that a generation can stand on its row again after window messages
    // (another generation may have walked the same data set meanwhile).
    virtual int position() const = 0;
    virtual void setPosition(int row) = 0;
};
