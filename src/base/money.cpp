#include "base/money.h"

#include "base/exceptions.h"

#include <limits>

void MoneyOverflow()
{
    throw Exception(QStringLiteral("Betragsüberlauf: die Summe ist zu groß, um genau dargestellt zu werden"));
}

qint64 AddMoney(qint64 a, qint64 b)
{
    qint64 sum;
    if (__builtin_add_overflow(a, b, &sum))
        MoneyOverflow();
    return sum;
}

qint64 SubtractMoney(qint64 a, qint64 b)
{
    qint64 difference;
    if (__builtin_sub_overflow(a, b, &difference))
        MoneyOverflow();
    return difference;
}

qint64 TaxAmount(qint64 net, qint32 percent)
{
    // In ten-thousandths the exact tax is net × percent / 100; whole cents are steps of 100, so
    // the rounding divides net × percent by 100 × 100 once.
    constexpr __int128 CentStep = 100 * 100;
    const __int128 product = __int128(net) * percent;
    const __int128 magnitude = product < 0 ? -product : product;
    __int128 cents = magnitude / CentStep;
    if ((magnitude % CentStep) * 2 >= CentStep)
        ++cents;
    const __int128 tax = (product < 0 ? -cents : cents) * 100;
    if (tax > __int128(std::numeric_limits<qint64>::max()) || tax < __int128(std::numeric_limits<qint64>::min()))
        MoneyOverflow();
    return qint64(tax);
}

qint64 CentAmount(qint64 tenThousandths)
{
    // Division and remainder truncate toward zero, so the remainder carries the amount's sign;
    // rounding never goes beyond the range: the largest counts round down.
    const qint64 cents = tenThousandths / 100;
    const qint64 rest = tenThousandths % 100;
    const qint64 rounded = rest >= 50 ? cents + 1 : rest <= -50 ? cents - 1 : cents;
    return rounded * 100;
}
