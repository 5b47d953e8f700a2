// The stored fields of the journal table "Rechnungen", as the main window and the reports declare
// them.
#pragma once

class Table;

// Adds ID (read-only key), Fima, ArtRechnung, Rechnungsdatum, Zahlungseingang, Rechnungsbetrag
// Netto, bar and netto, in this order, to a table not yet opened.
void AddJournalFields(Table &journal);
