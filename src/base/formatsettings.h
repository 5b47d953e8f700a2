// The program's format settings, built once from the locale (German where the system locale is C).
#pragma once

#include <QLocale>
#include <concepts>
#include <QString>
#include <QStringList>
#include "base/datetime.h"

struct FormatSettings
{
    QLocale locale;
    QString shortDateFormat;   // always a four-digit year: "dd.MM.yyyy" in German
    QString longTimeFormat;    // no time zone: "HH:mm:ss" in German
    QStringList longMonthNames; // twelve, January first
    QString currencySymbol;    // "€" in German
    int currencyDecimals = 2;
};

// The settings in force. Built from the system locale on first use unless set.
const FormatSettings &Formats();
// Rebuilds the settings from a locale (C or POSIX give German). Tests pin QLocale(German, Germany).
void InitFormats(const QLocale &locale);
void InitFormatsFromSystem();

QString DateToStr(TDateTime value);          // short date format
QString TimeToStr(TDateTime dateTime);        // long time format of the time-of-day part
QString DateTimeToStr(const QDateTime &value); // short date, blank, long time
QString LongMonthName(int month1);            // 1..12

// Money texts, from the exact count of ten-thousandths that a currency value is. Both round
// once to the shown decimals, half away from zero, on the count itself: no binary fraction
// stands between the stored value and its text, so a grid cell, a report line and a total show
// the same cents for the same value.
//
// Money text of a report total: currency format, exactly 2 decimals ("1.234,50 €").
QString MoneyText(qint64 tenThousandths);
// Display text of a currency field: currency format, the locale's currency decimals.
QString CurrencyFieldText(qint64 tenThousandths);
// Starting text of a currency field's editor: the stored value itself, unrounded, with no
// grouping and no symbol; at least the locale's currency decimals, more where the value has
// them ("1234,50", "2,675").
QString CurrencyEditText(qint64 tenThousandths);
// A binary fraction would be rounded twice; callers convert to the exact count first.
template<std::floating_point T> QString MoneyText(T) = delete;
template<std::floating_point T> QString CurrencyFieldText(T) = delete;
