// Text to number and date conversions with the run-time library's rules and German error texts.
#pragma once

#include <QString>
#include "base/datetime.h"

// Optional leading blanks, optional sign, decimal digits; also "$"/"0x" hexadecimal.
// Fails with EConvertError "'%s' ist kein gültiger Integerwert".
qint32 StrToInt(const QString &text);
bool TryStrToInt(const QString &text, qint32 &value);

// An amount typed in the locale's format ("12,50", "1.234,5", "12,50 €"), exact to 4 decimals,
// as a count of ten-thousandths. Fails with EConvertError "'%s' ist kein gültiger Betrag.
// Beispiel: 1.234,56" (the example in the locale's format).
qint64 StrToCurrency(const QString &text);
// A date typed in the short date format ("22.05.2003", also "22.5.03"). Fails with
// EConvertError "'%s' ist kein gültiges Datum".
TDateTime StrToDate(const QString &text);
