// Exact money arithmetic: sums that fail instead of wrapping, taxes rounded once to cents.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "base/exceptions.h"
#include "base/money.h"

namespace {

constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();

TEST(MoneySums, addUpExactlyToTheLastTenThousandth)
{
    MoneySum sum;
    sum.add(1310720100);
    for (int i = 0; i < 1000; ++i)
        sum.add(1);
    EXPECT_EQ(sum.value(), 1310721100);
    EXPECT_EQ(AddMoney(Max - 1, 1), Max);
    EXPECT_EQ(SubtractMoney(Min + 1, 1), Min);
}

TEST(MoneySums, failInsteadOfWrappingRound)
{
    EXPECT_THROW(AddMoney(Max, 1), Exception);
    EXPECT_THROW(AddMoney(Min, -1), Exception);
    EXPECT_THROW(SubtractMoney(Min, 1), Exception);
    MoneySum sum;
    sum.add(Max);
    EXPECT_THROW(sum.add(1), Exception);
    EXPECT_EQ(sum.value(), Max); // the sum so far is kept
}

struct TaxCase
{
    const char *name;
    qint64 net;
    qint32 percent;
    qint64 tax;
};
void PrintTo(const TaxCase &c, std::ostream *os) { *os << c.name; }

class TaxAmounts : public ::testing::TestWithParam<TaxCase>
{
};

TEST_P(TaxAmounts, areRoundedOnceToWholeCentsHalfAwayFromZero)
{
    EXPECT_EQ(TaxAmount(GetParam().net, GetParam().percent), GetParam().tax);
}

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

TEST(TaxAmounts, aTaxBeyondTheCountFails)
{
    EXPECT_THROW(TaxAmount(Max, 200), Exception);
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

TEST_P(CentAmounts, roundToWholeCentsHalfAwayFromZero)
{
    EXPECT_EQ(CentAmount(GetParam().amount), GetParam().cents);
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
                      CentCase{"smallestCount", Min, Min + 8}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
