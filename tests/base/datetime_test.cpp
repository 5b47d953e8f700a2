// Date values: day counts, encoding, decoding, today and day numbers.
#include <gtest/gtest.h>

#include "base/datetime.h"
#include "base/exceptions.h"

namespace {

struct DayCase
{
    const char *name;
    int year, month, day;
    // Days since 30 December 1899; a fraction is the time of day.
    double value;
};
void PrintTo(const DayCase &c, std::ostream *os) { *os << c.name; }

class KnownDayCounts : public ::testing::TestWithParam<DayCase>
{
};

TEST_P(KnownDayCounts, encodeGivesTheDayCountAndDecodeGivesTheDateBack)
{
    const DayCase c = GetParam();
    // Exact comparison works on these doubles because whole numbers of this size are represented
    // without rounding.
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.value);
    // The zeros occur in no row, so a part that DecodeDate fails to write is noticed.
    int y = 0, m = 0, d = 0;
    DecodeDate(c.value, y, m, d);
    EXPECT_EQ(y, c.year);
    EXPECT_EQ(m, c.month);
    EXPECT_EQ(d, c.day);
}

// Day 0 is 30 December 1899, so 31 December is 1 and 1 January 1900 is 2; earlier dates count
// below zero. The first day of year 1 and the last of 9999 are the ends of the accepted range: the
// refused years 0 and 10000 further down lie just outside it.
INSTANTIATE_TEST_SUITE_P(
    Dates, KnownDayCounts,
    ::testing::Values(DayCase{"DayZero", 1899, 12, 30, 0}, DayCase{"FirstOf1900", 1900, 1, 1, 2},
                      DayCase{"FirstOfMay2003", 2003, 5, 1, 37742},
                      DayCase{"FirstOf2024", 2024, 1, 1, 45292},
                      DayCase{"LeapDay2000", 2000, 2, 29, 36585},
                      DayCase{"BeforeDayZero", 1899, 12, 29, -1},
                      DayCase{"FirstOfYearOne", 1, 1, 1, -693593},
                      DayCase{"LastOf9999", 9999, 12, 31, 2958465}),
    [](const auto &info) { return std::string(info.param.name); });

struct BadDate
{
    const char *name;
    int year, month, day;
};
void PrintTo(const BadDate &c, std::ostream *os) { *os << c.name; }

class ImpossibleDates : public ::testing::TestWithParam<BadDate>
{
};

TEST_P(ImpossibleDates, encodeFailsWithAConvertError)
{
    const BadDate c = GetParam();
    EXPECT_THROW(EncodeDate(c.year, c.month, c.day), EConvertError);
}

// 1900 divides by 100 but not by 400 and so has no 29 February, unlike 2000 in the table above.
INSTANTIATE_TEST_SUITE_P(
    Dates, ImpossibleDates,
    ::testing::Values(BadDate{"ThirtyFirstOfFebruary", 2003, 2, 31},
                      BadDate{"LeapDayOfCommonYear", 1900, 2, 29}, BadDate{"MonthZero", 2003, 0, 1},
                      BadDate{"MonthThirteen", 2003, 13, 1}, BadDate{"DayZero", 2003, 5, 0},
                      BadDate{"YearZero", 0, 1, 1}, BadDate{"YearTenThousand", 10000, 1, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EncodeDate, errorTextNamesTheImpossibleDateInGerman)
{
    try {
        EncodeDate(2003, 2, 31);
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        // Day and month are padded to two digits, so month 2 appears as 02.
        EXPECT_EQ(e.message(), QStringLiteral("Ungültiges Datum: 31.02.2003"));
    }
}

// 37742 is 1 May 2003 and .99 is shortly before midnight: rounding instead of cutting would give 2
// May.
TEST(DecodeDate, timeOfDayIsIgnored)
{
    EXPECT_EQ(YearOf(37742.99), 2003);
    EXPECT_EQ(MonthOf(37742.99), 5);
    EXPECT_EQ(DayOf(37742.99), 1);
}

TEST(DecodeDate, negativeValueWithTimeOfDayBelongsToTheDayCutTowardZero)
{
    // -1.5 is 29 December 1899, 12:00: the date part is -1.
    EXPECT_EQ(DayOf(-1.5), 29);
    // Cut toward zero, -0.5 is day 0, the 30th. Rounding down would give -1, the 29th.
    EXPECT_EQ(DayOf(-0.5), 30);
}

TEST(Today, followsTheTestSeamAndCarriesNoTimeOfDay)
{
    SetTodayForTesting(QDate(2003, 5, 22));
    EXPECT_EQ(Today(), EncodeDate(2003, 5, 22));
    // Taking the override back also sets up the second check: Today() has to follow the system
    // clock again.
    SetTodayForTesting(std::nullopt);
    EXPECT_EQ(Today(), DateFromQDate(QDate::currentDate()));
}

struct DayNumberCase
{
    const char *name;
    double value;
    const char *text;
};
void PrintTo(const DayNumberCase &c, std::ostream *os) { *os << c.name; }

class DayNumbers : public ::testing::TestWithParam<DayNumberCase>
{
};

TEST_P(DayNumbers, areCutTowardZeroAndWrittenInPlainDecimal)
{
    EXPECT_EQ(DayNumberText(GetParam().value), QString::fromLatin1(GetParam().text));
}

// The sign goes when nothing but a fraction is left: -0.25 gives "0", not "-0". The large value
// must keep all seven digits, where a format with six significant digits would switch to an
// exponent.
INSTANTIATE_TEST_SUITE_P(
    Values, DayNumbers,
    ::testing::Values(DayNumberCase{"WholeDay", 37742, "37742"},
                      DayNumberCase{"WithTimeOfDay", 37742.75, "37742"},
                      DayNumberCase{"NegativeWithTimeOfDay", -1.5, "-1"},
                      DayNumberCase{"BarelyNegative", -0.25, "0"}, DayNumberCase{"Zero", 0, "0"},
                      DayNumberCase{"Large", 2958465.9, "2958465"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
