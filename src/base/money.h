// Exact money arithmetic on counts of ten-thousandths, as the store holds currency values.
#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>

// An amount of money: the 64-bit count of ten-thousandths of the currency unit that the store
// holds, with arithmetic that stays exact over the whole range. A sum or difference beyond the
// count fails with Exception "Betragsüberlauf: ..." instead of wrapping round to a wrong figure.
// No binary fraction stands anywhere between a stored amount, its sums and its texts.
class Money
{
public:
    constexpr Money() = default;
    static constexpr Money fromCount(qint64 tenThousandths)
    {
        Money money;
        money.m_count = tenThousandths;
        return money;
    }
    // Whole currency units (an integer typed into a currency field); fails beyond the count.
    static Money fromUnits(qint64 units);

    constexpr qint64 count() const { return m_count; }
    constexpr bool isZero() const { return m_count == 0; }

    Money &operator+=(Money other);
    Money &operator-=(Money other);
    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    Money operator-() const;
    friend constexpr bool operator==(Money, Money) = default;
    friend constexpr std::strong_ordering operator<=>(Money, Money) = default;

    // Rounded to whole cents, half away from zero: the figure a grid cell and a report line
    // show. Never leaves the range: the largest counts round down.
    Money roundedToCents() const;
    // This net amount × percent / 100, computed exactly and rounded once to whole cents, half
    // away from zero.
    Money taxAt(qint32 percent) const;

    // The texts of the amount (base/formatsettings.h): a report total's, a currency field's
    // display text and its editor's starting text.
    QString text() const;
    QString fieldText() const;
    QString editText() const;

private:
    qint64 m_count = 0;
};

// The failure of a sum beyond the 64-bit count, for sums formed elsewhere (in the store).
[[noreturn]] void MoneyOverflow();
