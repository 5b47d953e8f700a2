/*
 * Finds a text by its field name's index; no current row, an unknown name or a short row gives an
 * empty string.
 */
#include "printing/memorydataset.h"

QString MemoryDataSet::displayText(const QString &fieldName) const
{
    if (eof())
        return QString();
    const int column = int(m_fieldNames.indexOf(fieldName));
    if (column < 0 || column >= m_rows[size_t(m_row)].size())
        return QString();
    return m_rows[size_t(m_row)].at(column);
}
