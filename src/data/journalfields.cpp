/*
 * Declares eight stored fields through Table::addField(), which numbers them in call order and
 * refuses an open table. The String field alone passes a size, and ID is made read-only through
 * the returned pointer.
 */
#include "data/journalfields.h"

#include "data/field.h"
#include "data/table.h"

void AddJournalFields(Table &journal)
{
    journal.addField(QStringLiteral("ID"), FieldType::AutoInc)->setReadOnly(true);
    journal.addField(QStringLiteral("Fima"), FieldType::String, 50);
    journal.addField(QStringLiteral("ArtRechnung"), FieldType::Integer);
    journal.addField(QStringLiteral("Rechnungsdatum"), FieldType::Date);
    journal.addField(QStringLiteral("Zahlungseingang"), FieldType::Date);
    journal.addField(QStringLiteral("Rechnungsbetrag Netto"), FieldType::Currency);
    journal.addField(QStringLiteral("bar"), FieldType::Boolean);
    journal.addField(QStringLiteral("netto"), FieldType::Boolean);
}
