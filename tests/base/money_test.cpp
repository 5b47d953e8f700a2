// Exact money arithmetic: sums that fail instead of wrapping, taxes rounded once to cents, the
// cent rounding and the texts, exact over the whole 64-bit count.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "base/exceptions.h"
#include "base/money.h"

namespace {

constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();
// 9007199254740992: up to here a double holds every whole number, and the next one, 2^53 + 1, is
// the first it cannot hold.
constexpr qint64 TwoToThe53 = qint64(1) << 53;

} // namespace

// Stands outside the unnamed namespace because GoogleTest looks for PrintTo in the namespace of
// Money itself, which is the global one.
static void PrintTo(Money money, std::ostream *os) { *os << money.count() << " ten-thousandths"; }

namespace {

// --- the value type --------------------------------------------------------------------------

TEST(MoneyValues, addAndSubtractExactlyBeyondWhatADoubleHolds)
{
    // Past 2^53 a double steps by 2: these sums would come out one off.
    EXPECT_EQ((Money::fromCount(TwoToThe53) + Money::fromCount(1)).count(), TwoToThe53 + 1);
    // As a double each addend would fall back to 2^53, and the sum would be 2 short.
    EXPECT_EQ((Money::fromCount(TwoToThe53 + 1) + Money::fromCount(TwoToThe53 + 1)).count(), 2 * TwoToThe53 + 2);
    // Max and Max - 3 turn into the same double, 2^63, so a difference taken in doubles would be
    // 0.
    EXPECT_EQ((Money::fromCount(Max) - Money::fromCount(Max - 3)).count(), 3);
    EXPECT_EQ((Money::fromCount(Min) + Money::fromCount(Max)).count(), -1);
    // The negative side reaches one further than the positive one, so every positive count can be
    // negated; the reverse fails for Min, as the next test shows.
    EXPECT_EQ((-Money::fromCount(Max)).count(), Min + 1);
    // A Money made without a value must start at zero, or the sums below would not reach Max
    // exactly.
    Money sum;
    sum += Money::fromCount(Max - 1);
    sum += Money::fromCount(1);
    EXPECT_EQ(sum, Money::fromCount(Max));
    EXPECT_LT(Money::fromCount(TwoToThe53), Money::fromCount(TwoToThe53 + 1));
    EXPECT_EQ(Money::fromUnits(-12).count(), -120000);
}

// A failing += or -= must throw before it stores anything, so that a caller who catches the
// exception still has the last valid sum.
TEST(MoneyValues, failBeyondTheCountAndKeepWhatTheyHeld)
{
    Money sum = Money::fromCount(Max);
    EXPECT_THROW(sum += Money::fromCount(1), Exception);
    EXPECT_EQ(sum.count(), Max);
    Money low = Money::fromCount(Min);
    EXPECT_THROW(low -= Money::fromCount(1), Exception);
    EXPECT_EQ(low.count(), Min);
    EXPECT_THROW(-Money::fromCount(Min), Exception);
    // Max / 10000 is 922337203685477 whole units. One unit more would need the count
    // 9223372036854780000, which is above Max. The line below does the same at the lower end,
    // where the division also cuts towards zero.
    EXPECT_THROW(Money::fromUnits(Max / 10000 + 1), Exception);
    EXPECT_THROW(Money::fromUnits(Min / 10000 - 1), Exception);
}

struct MoneyTextCase
{
    const char *name;
    qint64 count;
    const char *text;     // a report total's text; a field's display text is the same in German
    const char *editText; // the cell editor's starting text
};
void PrintTo(const MoneyTextCase &c, std::ostream *os) { *os << c.name; }

class MoneyValueTexts : public ::testing::TestWithParam<MoneyTextCase>
{
};

// The edit text keeps all four decimals, drops zeros at the end and has neither grouping nor
// symbol: -26750 is edited as -2,675 but shown as -2,68. An editor starting from the shown text
// would change the amount by merely being opened and saved.
TEST_P(MoneyValueTexts, showTheCountToTheLastDigit)
{
    const Money money = Money::fromCount(GetParam().count);
    EXPECT_EQ(money.text(), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(money.fieldText(), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(money.editText(), QString::fromUtf8(GetParam().editText));
}

// In the booking case the nearest double to 1152921504606847100 is 2^60, which ends in 6976
// instead of 7100. It would be shown with ,70 instead of ,71.
INSTANTIATE_TEST_SUITE_P(
    , MoneyValueTexts,
    ::testing::Values(MoneyTextCase{"twoToTheFiftyThreePlusOne", TwoToThe53 + 1, "900.719.925.474,10 €", "900719925474,0993"},
                      MoneyTextCase{"aBookingADoubleWouldShowACentLess", 1152921504606847100,
                                    "115.292.150.460.684,71 €", "115292150460684,71"},
                      MoneyTextCase{"theLargest", Max, "922.337.203.685.477,58 €", "922337203685477,5807"},
                      MoneyTextCase{"theSmallest", Min, "-922.337.203.685.477,58 €", "-922337203685477,5808"},
                      MoneyTextCase{"aNegativeTie", -26750, "-2,68 €", "-2,675"}),
    [](const auto &info) { return std::string(info.param.name); });

// --- counts ----------------------------------------------------------------------------------

TEST(MoneySums, addUpExactlyToTheLastTenThousandth)
{
    Money sum;
    sum += Money::fromCount(1310720100);
    // A thousand steps of 0,0001 add up to 0,10. Rounding to cents at each step would lose them
    // all.
    for (int i = 0; i < 1000; ++i)
        sum += Money::fromCount(1);
    EXPECT_EQ(sum.count(), 1310721100);
    // The bounds themselves are valid results; failure starts one step beyond them.
    EXPECT_EQ((Money::fromCount(Max - 1) + Money::fromCount(1)).count(), Max);
    EXPECT_EQ((Money::fromCount(Min + 1) - Money::fromCount(1)).count(), Min);
}

TEST(MoneySums, failInsteadOfWrappingRound)
{
    EXPECT_THROW(Money::fromCount(Max) + Money::fromCount(1), Exception);
    EXPECT_THROW(Money::fromCount(Min) + Money::fromCount(-1), Exception);
    EXPECT_THROW(Money::fromCount(Min) - Money::fromCount(1), Exception);
    Money sum;
    sum += Money::fromCount(Max);
    EXPECT_THROW(sum += Money::fromCount(1), Exception);
    EXPECT_EQ(sum.count(), Max); // the sum so far is kept
}

struct TaxCase
{
    const char *name;
    qint64 net;
    // Whole percent, so 20 means 20 %; net and tax are both in ten-thousandths.
    qint32 percent;
    qint64 tax;
};
void PrintTo(const TaxCase &c, std::ostream *os) { *os << c.name; }

class TaxAmounts : public ::testing::TestWithParam<TaxCase>
{
};

// 249 at 20 % is 49.8 ten-thousandths, below half a cent, so the tax is 0. Rounding first to 50
// and then to cents would give 100, which is why there may be just one rounding.
TEST_P(TaxAmounts, areRoundedOnceToWholeCentsHalfAwayFromZero)
{
    EXPECT_EQ(Money::fromCount(GetParam().net).taxAt(GetParam().percent).count(), GetParam().tax);
}

// Max * 20 does not fit into 64 bits although the tax itself does, so the product needs a wider
// range or a split calculation.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaxAmounts,
    ::testing::Values(TaxCase{"twentyPercent", 10000000, 20, 2000000},
                      TaxCase{"sixteenPercent", 12345600, 16, 1975300},       // 197,5296
                      TaxCase{"zeroPercent", 12345600, 0, 0},
                      TaxCase{"exactHalfCentRoundsUp", 250, 20, 100},          // 0,005
                      TaxCase{"justBelowHalfACent", 249, 20, 0},              // 0,00498
                      TaxCase{"negativeHalfCentRoundsDown", -250, 20, -100},
                      TaxCase{"largeNetKeepsItsCents", 1310720100, 20, 262144000}, // 26 214,402
                      TaxCase{"netBeyondTheProductsRange", Max, 20, 1844674407370955200},
                      TaxCase{"tieDecidedOnTheExactProduct", 26462100, 20, 5292400}), // 529,242
    [](const auto &info) { return std::string(info.param.name); });

// 200 % of Max is twice the largest count, so here the result itself does not fit, not merely the
// product on the way.
TEST(TaxAmounts, aTaxBeyondTheCountFails)
{
    EXPECT_THROW(Money::fromCount(Max).taxAt(200), Exception);
}

struct CentCase
{
    const char *name;
    qint64 amount;
    qint64 cents; // still in ten-thousandths
};
void PrintTo(const CentCase &c, std::ostream *os) { *os << c.name; }

class CentAmounts : public ::testing::TestWithParam<CentCase>
{
};

// Max ends in 5807 and its rest of 7 is dropped; Min ends in 5808 and moves up by 8 towards zero.
// Since the outermost multiples of 100 end in 5800 on both sides, rounding cannot leave the range.
// Adding 50 to Max before dividing would overflow, though.
TEST_P(CentAmounts, roundToWholeCentsHalfAwayFromZero)
{
    EXPECT_EQ(Money::fromCount(GetParam().amount).roundedToCents().count(), GetParam().cents);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CentAmounts,
    ::testing::Values(CentCase{"wholeCentsStay", 1234500, 1234500},
                      CentCase{"halfACentRoundsUp", 26750, 26800},            // 2,675
                      CentCase{"halfOfOneCentRoundsUp", 50, 100},             // 0,005
                      CentCase{"justBelowHalfACent", 49, 0},
                      CentCase{"aNetFromAGrossRoundsDown", 84034, 84000},     // 8,4034
                      CentCase{"negativeHalfRoundsDown", -26750, -26800},
                      CentCase{"negativeHalfOfOneCent", -50, -100},
                      CentCase{"negativeJustBelowHalf", -49, 0},
                      CentCase{"negativeFraction", -84034, -84000},
                      CentCase{"largestCount", Max, Max - 7},
                      CentCase{"smallestCount", Min, Min + 8},
                      CentCase{"oneAndAHalfCentsRoundUp", 150, 200},
                      CentCase{"negativeOneAndAHalfCents", -150, -200},
                      CentCase{"beyondTwoToTheFiftyThree", TwoToThe53 + 1, 9007199254741000},      // …474,0993
                      CentCase{"aHalfBeyondTwoToTheFiftyThree", TwoToThe53 + 58, 9007199254741100}, // …474,1050
                      CentCase{"theLargestTieStaysInRange", 9223372036854775750, 9223372036854775800},
                      CentCase{"theSmallestTieStaysInRange", -9223372036854775750, -9223372036854775800}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
