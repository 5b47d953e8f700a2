// The program's format settings, built once from the locale (German where the system locale is C).
#pragma once

#include <QLocale>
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

// Money text of a report total: currency format, exactly 2 decimals, value rounded to at most
// 12 significant digits ("1.234,50 €").
QString MoneyText(double value);
// Display text of a currency field: currency format, up to 15 significant digits, the locale's
// currency decimals.
QString CurrencyFieldText(double value);
