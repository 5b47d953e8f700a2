#include "base/money.h"

#include "base/exceptions.h"
#include "base/formatsettings.h"

#include <limits>

void MoneyOverflow()
{
    throw Exception(QStringLiteral("Betragsüberlauf: die Summe ist zu groß, um genau dargestellt zu werden"));
}

Money Money::fromUnits(qint64 units)
{
    qint64 count;
    if (__builtin_mul_overflow(units, qint64(10000), &count))
        MoneyOverflow();
    return fromCount(count);
}

Money &Money::operator+=(Money other)
{
    // A failed sum leaves the amount as it was.
    qint64 sum;
    if (__builtin_add_overflow(m_count, other.m_count, &sum))
        MoneyOverflow();
    m_count = sum;
    return *this;
}

Money &Money::operator-=(Money other)
{
    qint64 difference;
    if (__builtin_sub_overflow(m_count, other.m_count, &difference))
        MoneyOverflow();
    m_count = difference;
    return *this;
}

Money Money::operator-() const
{
    return Money() - *this;
}

Money Money::roundedToCents() const
{
    // Division and remainder truncate toward zero, so the remainder carries the amount's sign
    // and the most negative count needs no magnitude of its own.
    const qint64 cents = m_count / 100;
    const qint64 rest = m_count % 100;
    const qint64 rounded = rest >= 50 ? cents + 1 : rest <= -50 ? cents - 1 : cents;
    return fromCount(rounded * 100);
}

Money Money::taxAt(qint32 percent) const
{
    // In ten-thousandths the exact tax is net × percent / 100; whole cents are steps of 100, so
    // the rounding divides net × percent by 100 × 100 once.
    constexpr __int128 CentStep = 100 * 100;
    const __int128 product = __int128(m_count) * percent;
    const __int128 magnitude = product < 0 ? -product : product;
    __int128 cents = magnitude / CentStep;
    if ((magnitude % CentStep) * 2 >= CentStep)
        ++cents;
    const __int128 tax = (product < 0 ? -cents : cents) * 100;
    if (tax > __int128(std::numeric_limits<qint64>::max()) || tax < __int128(std::numeric_limits<qint64>::min()))
        MoneyOverflow();
    return fromCount(qint64(tax));
}

QString Money::text() const
{
    return MoneyText(m_count);
}

QString Money::fieldText() const
{
    return CurrencyFieldText(m_count);
}

QString Money::editText() const
{
    return CurrencyEditText(m_count);
}
