// The bare reports: the rows a report prints read straight from the store, their texts
// formatted plainly and placed into unlaid pages with the report's band heights.
// A period's rows are read as any careful reader of a large table reads them: the rowids from
// the index first, then the rows in rowid order, so that the pages of the table come in turn.
#pragma once

#include "barepages.h"

#include <QtGlobal>

struct sqlite3;

namespace bare {

// The booking list of a payment period, all accounts, in key order.
Pages BookingList(sqlite3 *db, qint64 from, qint64 to, bool measuring);

// The income and expenditure statement of a payment period: one line per account from sums
// the store groups.
Pages Statement(sqlite3 *db, qint64 from, qint64 to, bool measuring);

// The input-tax statement of a payment period: each account with its gross bookings, then the
// totals and the taxes at the percent rate.
Pages InputTax(sqlite3 *db, qint64 from, qint64 to, int percent, bool measuring);

// Every page painted into a PDF file, as a printer would get it.
void PrintToPdf(const Pages &pages, const QString &fileName);

} // namespace bare
