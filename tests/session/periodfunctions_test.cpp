// The period date functions and the journal filter text, without a window.
#include <gtest/gtest.h>

#include "base/datetime.h"
#include "session/sharedstate.h"

namespace {

// month0 counts from zero, so 1 is February and 11 is December.
struct LastDayCase { const char *name; int year, month0; QDate expected; };
void PrintTo(const LastDayCase &c, std::ostream *os) { *os << c.name; }

class LastDayOfMonthTest : public ::testing::TestWithParam<LastDayCase> {};

TEST_P(LastDayOfMonthTest, givesTheLastDayOfTheZeroBasedMonth)
{
    const auto &c = GetParam();
    // Turned back into a QDate, so that a failure shows a date and not a day number.
    EXPECT_EQ(QDateFromDate(LastDayOfMonth(quint16(c.year), quint16(c.month0))), c.expected);
}

// 1900 is divisible by 100 but not by 400 and so has no 29 February, while 2000 has one. Month 12
// is accepted and means January of the next year.
INSTANTIATE_TEST_SUITE_P(Months, LastDayOfMonthTest, ::testing::Values(
    LastDayCase{"leapFebruary2004", 2004, 1, QDate(2004, 2, 29)},
    LastDayCase{"february2003", 2003, 1, QDate(2003, 2, 28)},
    LastDayCase{"leapFebruary2000", 2000, 1, QDate(2000, 2, 29)},
    LastDayCase{"noLeapFebruary1900", 1900, 1, QDate(1900, 2, 28)},
    LastDayCase{"december", 2003, 11, QDate(2003, 12, 31)},
    LastDayCase{"monthTwelveRunsIntoNextYear", 2003, 12, QDate(2004, 1, 31)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(QuarterRange, coversTheFourQuartersOfOneYear)
{
    const QDate expected[4][2] = {{QDate(2003, 1, 1), QDate(2003, 3, 31)},
                                  {QDate(2003, 4, 1), QDate(2003, 6, 30)},
                                  {QDate(2003, 7, 1), QDate(2003, 9, 30)},
                                  {QDate(2003, 10, 1), QDate(2003, 12, 31)}};
    for (int q = 0; q < 4; ++q) {
        // The start values lie outside 2003, so a bound that QuarterRange leaves unset fails the
        // check.
        TDateTime first = -1, last = -1;
        QuarterRange(first, last, 2003, q);
        EXPECT_EQ(QDateFromDate(first), expected[q][0]) << q;
        EXPECT_EQ(QDateFromDate(last), expected[q][1]) << q;
    }
}

// The dates lie on both sides of a quarter's edge: 31 March still gives 0, 1 April gives 1.
TEST(QuarterOfDate, countsFromZeroByTheMonth)
{
    EXPECT_EQ(QuarterOfDate(EncodeDate(2003, 3, 31)), 0);
    EXPECT_EQ(QuarterOfDate(EncodeDate(2003, 4, 1)), 1);
    EXPECT_EQ(QuarterOfDate(EncodeDate(2003, 9, 30)), 2);
    EXPECT_EQ(QuarterOfDate(EncodeDate(2003, 10, 1)), 3);
    EXPECT_EQ(QuarterOfDate(EncodeDate(2003, 12, 31)), 3);
}

TEST(JournalFilterText, oneAccountAndAMonth)
{
    const std::vector<TKontoEintrag> konten = {{1, QStringLiteral("Einnahmen")}, {3, QStringLiteral("Miete")}};
    // The 2 is a position counted from one, not a key: it picks the second entry, whose ID is 3. 1
    // May 2003 is day 37742, and 30 days later 31 May is 37772.
    EXPECT_EQ(JournalFilterText(2, konten, EncodeDate(2003, 5, 1), EncodeDate(2003, 5, 31)),
              QStringLiteral("[ArtRechnung]=3 and [Zahlungseingang]>=37742 and [Zahlungseingang]<=37772"));
}

TEST(JournalFilterText, allAccountsAndAYear)
{
    // Position 0 stands for all accounts, so the account condition is left out and the list may be
    // empty.
    EXPECT_EQ(JournalFilterText(0, {}, EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31)),
              QStringLiteral("[Zahlungseingang]>=45292 and [Zahlungseingang]<=45657"));
}

TEST(JournalFilterText, negativeKeysAndAFractionOfADayAreWrittenPlainly)
{
    const std::vector<TKontoEintrag> konten = {{-7, QStringLiteral("X")}};
    // The fraction is cut, not rounded: 37742.75 gives 37742, where rounding would give 37743.
    EXPECT_EQ(JournalFilterText(1, konten, 37742.75, 37742.25),
              QStringLiteral("[ArtRechnung]=-7 and [Zahlungseingang]>=37742 and [Zahlungseingang]<=37742"));
}

} // namespace
