// The texts the bare sides show, written out plainly for the German settings the benchmarks
// pin: a day count as dd.MM.yyyy, an amount of ten-thousandths as "1.234,56 €", rounded to the
// cent, half away from zero.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cmath>
#include <cstdio>

namespace bare {

// Day 0 is 30 Dec 1899.
inline QDate DateOf(double days)
{
    return QDate(1899, 12, 30).addDays(qint64(std::floor(days)));
}

inline QString DateText(double days)
{
    const QDate date = DateOf(days);
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day(), date.month(), date.year());
    return QString::fromLatin1(text, length);
}

inline QString DateTimeText(const QDateTime &at)
{
    const QDate date = at.date();
    const QTime time = at.time();
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", date.day(), date.month(),
                                     date.year(), time.hour(), time.minute(), time.second());
    return QString::fromLatin1(text, length);
}

// An amount as the report counts it: rounded to the cent, half away from zero.
inline qint64 Cents(qint64 tenThousandths)
{
    return (tenThousandths >= 0 ? tenThousandths + 50 : tenThousandths - 50) / 100;
}

inline QString MoneyText(qint64 tenThousandths)
{
    const qint64 cents = Cents(tenThousandths);
    const quint64 magnitude = cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
    char digits[32];
    const int count = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(magnitude / 100));
    char text[64];
    int at = 0;
    if (cents < 0)
        text[at++] = '-';
    for (int i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0)
            text[at++] = '.';
        text[at++] = digits[i];
    }
    at += std::snprintf(text + at, sizeof text - size_t(at), ",%02u", unsigned(magnitude % 100));
    return QString::fromLatin1(text, at) + QStringLiteral(" €");
}

// The tax on a net amount at a percent rate, rounded once to whole cents, half away from zero.
inline qint64 TaxOf(qint64 tenThousandths, int percent)
{
    const qint64 scaled = tenThousandths * percent;
    return (scaled >= 0 ? scaled + 5000 : scaled - 5000) / 10000 * 100;
}

} // namespace bare
