// Exact money arithmetic on counts of ten-thousandths, as the store holds currency values.
#pragma once

#include <QtGlobal>

// a + b; a sum beyond the 64-bit count fails with Exception "Betragsüberlauf: ..." instead of
// wrapping round to a wrong figure.
qint64 AddMoney(qint64 a, qint64 b);
// The failure of a sum beyond the 64-bit count, for sums formed elsewhere (in the store).
[[noreturn]] void MoneyOverflow();
// a - b, with the same overflow rule.
qint64 SubtractMoney(qint64 a, qint64 b);
// net × percent / 100, computed exactly and rounded once to whole cents, half away from zero.
qint64 TaxAmount(qint64 net, qint32 percent);
// An amount as a report line and a grid cell show it: rounded to whole cents, half away from
// zero, still a count of ten-thousandths. A report counts each booking at this figure, so that
// its printed lines add up to its printed totals. Never overflows.
qint64 CentAmount(qint64 tenThousandths);

// A running total of money; add() keeps it exact and fails on overflow.
class MoneySum
{
public:
    void add(qint64 amount) { m_value = AddMoney(m_value, amount); }
    qint64 value() const { return m_value; }

private:
    qint64 m_value = 0;
};
