// Date values as day counts from 30 December 1899, with encoding, decoding and today's date.
#include "base/datetime.h"

#include "base/exceptions.h"

#include <cmath>
#include <limits>

namespace {

// Julian day of day 0 (30 December 1899); QDate counts Julian days on the proleptic
// Gregorian calendar, so the difference is the day count directly.
constexpr qint64 kJulianDayOfZero = 2415019;

std::optional<QDate> &todayOverride()
{
    static std::optional<QDate> date;
    return date;
}

bool validDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && QDate::isValid(year, month, day);
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

TDateTime EncodeDate(int year, int month, int day)
{
    if (!validDate(year, month, day)) {
        // The text shows what was asked for, so that an out-of-range part stays visible.
        throw EConvertError(QStringLiteral("Ungültiges Datum: %1.%2.%3")
                                .arg(twoDigits(day), twoDigits(month), QString::number(year)));
    }
    return DateFromQDate(QDate(year, month, day));
}

TDateTime DateFromQDate(const QDate &date)
{
    if (!date.isValid())
        throw EConvertError(QStringLiteral("Ungültiges Datum"));
    return static_cast<TDateTime>(date.toJulianDay() - kJulianDayOfZero);
}

QDate QDateFromDate(TDateTime value)
{
    // The date part is the value cut toward zero; the time of day is ignored either side of day 0.
    if (!std::isfinite(value))
        return {};
    const double day = std::trunc(value);
    constexpr double lowest = -693593.0;  // 1 January 0001
    constexpr double highest = 2958465.0; // 31 December 9999
    if (day < lowest || day > highest)
        return {};
    return QDate::fromJulianDay(static_cast<qint64>(day) + kJulianDayOfZero);
}

void DecodeDate(TDateTime value, int &year, int &month, int &day)
{
    const QDate date = QDateFromDate(value);
    if (!date.isValid()) {
        year = month = day = 0;
        return;
    }
    date.getDate(&year, &month, &day);
}

int YearOf(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return y;
}

int MonthOf(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return m;
}

int DayOf(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return d;
}

TDateTime Today()
{
    const auto &fixed = todayOverride();
    return DateFromQDate(fixed ? *fixed : QDate::currentDate());
}

void SetTodayForTesting(std::optional<QDate> date)
{
    todayOverride() = date;
}

qint64 DayNumber(TDateTime value)
{
    if (!std::isfinite(value))
        return 0;
    const double cut = std::trunc(value);
    if (cut >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (cut <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(cut);
}

QString DayNumberText(TDateTime value)
{
    return QString::number(DayNumber(value));
}
