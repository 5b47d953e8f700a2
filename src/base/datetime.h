// Date values: a double count of days from 30 December 1899 (1 January 1900 is day 2).
#pragma once

#include <QDate>
#include <QString>
#include <optional>

using TDateTime = double;

// Fails with EConvertError on an impossible date (years 1..9999, Gregorian).
TDateTime EncodeDate(int year, int month, int day);
// The inverse of EncodeDate; the time of day is ignored.
void DecodeDate(TDateTime value, int &year, int &month, int &day);
int YearOf(TDateTime value);
int MonthOf(TDateTime value);
int DayOf(TDateTime value);

TDateTime DateFromQDate(const QDate &date);
QDate QDateFromDate(TDateTime value);

// Today's local date, no time of day. Tests fix it with SetTodayForTesting.
TDateTime Today();
void SetTodayForTesting(std::optional<QDate> date);

// The whole day number of a date value as written in filter texts: cut toward zero, plain decimal.
qint64 DayNumber(TDateTime value);
QString DayNumberText(TDateTime value);
