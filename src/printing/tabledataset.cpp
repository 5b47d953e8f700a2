/*
 * Passes the report's row walk on to a table, treating a missing or closed one as a set without
 * rows. Field lookups are remembered by name and checked again at each use, since reopening may
 * rebuild the fields.
 */
#include "printing/tabledataset.h"

#include "data/field.h"
#include "data/table.h"

// Every access asks whether the table is still open: a window may close its tables while one of
// its generations waits in the message handling.

bool TableDataSet::isOpen() const
{
    return m_table && m_table->active();
}

void TableDataSet::first()
{
    if (isOpen())
        m_table->first();
}

void TableDataSet::next()
{
    if (isOpen())
        m_table->next();
}

bool TableDataSet::eof() const
{
    return !isOpen() || m_table->eof();
}

QString TableDataSet::displayText(const QString &fieldName) const
{
    if (!isOpen() || m_table->eof())
        return QString();
    return fieldNamed(fieldName)->displayText();
}

// The table must be open; displayText checks that first.
const Field *TableDataSet::fieldNamed(const QString &fieldName) const
{
    for (const KnownField &known : m_known) {
        if (known.asked != fieldName)
            continue;
        // The index is tested before the field is touched, as a rebuilt table may have fewer
        // fields. On a mismatch the name is looked up afresh.
        if (known.index < m_table->fieldCount() && m_table->field(known.index)->fieldName() == known.name)
            return m_table->field(known.index);
        break;
    }
    const Field *field = m_table->fieldByName(fieldName);
    // Drops the stale entry, keeping one per name.
    std::erase_if(m_known, [&](const KnownField &known) { return known.asked == fieldName; });
    m_known.push_back({fieldName, field->index(), field->fieldName()});
    return field;
}

int TableDataSet::position() const
{
    return isOpen() ? m_table->recNo() : -1;
}

void TableDataSet::setPosition(int row)
{
    // Ignores the -1 that position() gives for a closed table.
    if (isOpen() && row >= 0 && row != m_table->recNo())
        m_table->moveTo(row);
}
