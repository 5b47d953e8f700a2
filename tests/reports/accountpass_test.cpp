// The pass over the accounts that the statements share: income and expenditure, each account's
// sum, and the groups of the accounts the account list does not show.
#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "reports/accountpass.h"

#include <limits>
#include <ostream>

// Feeds single bookings to an AccountPass and checks how it splits them by account key. The key
// given to the constructor decides what add() counts as income, and unlisted() groups the keys not
// in the list it is given. Each test builds its own pass, so no sums carry over. Amounts are
// counts of ten-thousandths: M(500000) is 50.00.
static void PrintTo(Money money, std::ostream *os) { *os << money.count() << " ten-thousandths"; }

namespace {

Money M(qint64 count) { return Money::fromCount(count); }

TEST(AccountPass, onlyTheIncomeKeyIsIncomeAndABookingWithoutAccountIsExpenditure)
{
    // Income is 500000 - 100 = 499900; expenditure is 30000 for key 1 plus 2000 without a key.
    AccountPass pass(7);
    pass.add(7, M(500000));
    pass.add(1, M(30000));
    pass.add(std::nullopt, M(2000));
    pass.add(7, M(-100));
    EXPECT_EQ(pass.income(), M(499900));
    EXPECT_EQ(pass.expenditure(), M(32000));
    EXPECT_EQ(pass.sumOf(7), M(499900));
    EXPECT_EQ(pass.sumOf(1), M(30000));
    EXPECT_EQ(pass.sumOf(2), Money()) << "an account without bookings";
    EXPECT_TRUE(pass.isIncome(7));
    EXPECT_FALSE(pass.isIncome(1));
    EXPECT_FALSE(pass.isIncome(std::nullopt));
}

TEST(AccountPass, unlistedAccountsFollowInKeyOrderAndTheBookingsWithoutAccountLast)
{
    AccountPass pass(1);
    pass.add(std::nullopt, M(100));
    pass.add(12, M(300));
    pass.add(3, M(200));
    pass.add(1, M(900));
    pass.add(5, M(400));
    pass.add(12, M(50));
    pass.add(std::nullopt, M(7));
    // Key 3 has a booking but is listed, and 4 has none, so 1, 5, 12 and the keyless group remain.
    const std::vector<UnlistedAccount> groups = pass.unlisted({3, 4});
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].key, AccountKey(1));
    EXPECT_EQ(groups[0].name, QStringLiteral("Konto 1 (gelöscht)"));
    EXPECT_EQ(groups[0].sum, M(900));
    EXPECT_TRUE(groups[0].income) << "a deleted income account stays the income";
    EXPECT_EQ(groups[1].key, AccountKey(5));
    EXPECT_EQ(groups[1].sum, M(400));
    EXPECT_FALSE(groups[1].income);
    EXPECT_EQ(groups[2].key, AccountKey(12));
    EXPECT_EQ(groups[2].name, QStringLiteral("Konto 12 (gelöscht)"));
    EXPECT_EQ(groups[2].sum, M(350));
    EXPECT_EQ(groups[3].key, std::nullopt);
    EXPECT_EQ(groups[3].name, QStringLiteral("ohne Konto"));
    EXPECT_EQ(groups[3].sum, M(107));
    EXPECT_FALSE(groups[3].income);

    EXPECT_TRUE(AccountPass(1).unlisted({}).empty()) << "no bookings, no groups";
}

TEST(AccountPass, aBookingWithoutAmountStillHasItsGroup)
{
    AccountPass pass(1);
    // A group depends on a booking being there, not on its sum.
    pass.add(std::nullopt, Money());
    pass.add(9, Money());
    const std::vector<UnlistedAccount> groups = pass.unlisted({1});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].key, AccountKey(9));
    EXPECT_EQ(groups[1].key, std::nullopt);
}

TEST(AccountPass, sumsStayExactAndFailBeyondTheCount)
{
    AccountPass pass(1);
    // 2^53 + 1 is the first whole number a double cannot hold.
    pass.add(1, M((qint64(1) << 53) + 1));
    pass.add(1, M(1));
    EXPECT_EQ(pass.income(), M((qint64(1) << 53) + 2));
    // Key 3 alone would hold only 1; it is the expenditure, already at the maximum, that
    // overflows.
    pass.add(2, M(std::numeric_limits<qint64>::max()));
    EXPECT_THROW(pass.add(3, M(1)), Exception);
}

TEST(AccountOf, readsTheKeyAndNoneForTheEmptyValue)
{
    EXPECT_EQ(AccountOf(QVariant(qint32(4))), AccountKey(4));
    EXPECT_EQ(AccountOf(QVariant()), std::nullopt);
    // This variant has a type but no value, unlike the one above, and must also read as no key.
    EXPECT_EQ(AccountOf(QVariant(QMetaType(QMetaType::Int))), std::nullopt);
}

} // namespace
