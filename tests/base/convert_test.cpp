// Text to integer, amount and date conversions and their German error texts.
#include <gtest/gtest.h>

#include "base/convert.h"
#include "base/exceptions.h"

#include <optional>

namespace {

struct IntCase
{
    const char *name;
    const char *text;
    std::optional<qint32> value; // none: the text is refused
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages;
// without it the struct would appear as raw bytes.
void PrintTo(const IntCase &c, std::ostream *os) { *os << c.name; }

class IntegerTexts : public ::testing::TestWithParam<IntCase>
{
};

// Runs once per table row: an accepted text must give the exact value, a refused one must fail in
// both the throwing and the non-throwing conversion.
TEST_P(IntegerTexts, convertByTheRunTimeLibraryRules)
{
    const IntCase c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    if (c.value) {
        EXPECT_EQ(StrToInt(text), *c.value);
    } else {
        // Caught by hand because the message is compared too. FAIL() covers a call that throws
        // nothing, and an exception of an unrelated type leaves the test body, which GoogleTest
        // reports as a failure.
        try {
            StrToInt(text);
            FAIL() << "accepted " << c.text;
        } catch (const EConvertError &e) {
            // The text is quoted as it was given, untrimmed: the row of three blanks expects all
            // three between the quotes.
            EXPECT_EQ(e.message(), QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
        }
        // The out parameter needs a variable; 77 gives it a defined start.
        qint32 untouched = 77;
        EXPECT_FALSE(TryStrToInt(text, untouched));
    }
}

// Blanks are skipped in front but refused at the end. A sign comes before the hex prefix, so
// "-$10" is -16. Hex digits fill the 32 bits as they are: $FFFFFFFF is -1, while $100000000 needs
// a 33rd bit and is refused. Decimal texts are held to the signed range, and one step beyond
// either end fails. The lambda makes the case name part of the test name, so names must be unique
// and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerTexts,
    ::testing::Values(IntCase{"LeadingBlank", " 12", 12}, IntCase{"PlusSign", "+5", 5},
                      IntCase{"MinusSign", "-5", -5}, IntCase{"ZeroXHex", "0x10", 16},
                      IntCase{"UpperZeroXHex", "0X1f", 31}, IntCase{"DollarHex", "$10", 16},
                      IntCase{"NegativeHex", "-$10", -16}, IntCase{"HexAllBits", "$FFFFFFFF", -1},
                      IntCase{"LeadingZeros", "007", 7}, IntCase{"Largest", "2147483647", 2147483647},
                      IntCase{"Smallest", "-2147483648", std::numeric_limits<qint32>::min()},
                      IntCase{"TrailingText", "20 %", std::nullopt},
                      IntCase{"TrailingBlank", "12 ", std::nullopt},
                      IntCase{"Empty", "", std::nullopt}, IntCase{"BlanksOnly", "   ", std::nullopt},
                      IntCase{"Decimal", "1.5", std::nullopt},
                      IntCase{"Overflow", "2147483648", std::nullopt},
                      IntCase{"NegativeOverflow", "-2147483649", std::nullopt},
                      IntCase{"HexOverflow", "$100000000", std::nullopt},
                      IntCase{"SignOnly", "-", std::nullopt},
                      IntCase{"HexPrefixOnly", "0x", std::nullopt},
                      IntCase{"BlankAfterSign", "- 5", std::nullopt},
                      IntCase{"Word", "abc", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

struct AmountCase
{
    const char *name;
    const char *text;
    std::optional<qint64> value; // ten-thousandths; none: refused
};
void PrintTo(const AmountCase &c, std::ostream *os) { *os << c.name; }

class AmountTexts : public ::testing::TestWithParam<AmountCase>
{
};

// Amounts are compared as scaled integers, without tolerance: "12,50" must give exactly 12.5 times
// 10000, which is 125000.
TEST_P(AmountTexts, convertToTenThousandthsInGermanFormat)
{
    const AmountCase c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    if (c.value) {
        EXPECT_EQ(StrToCurrency(text), *c.value);
    } else {
        try {
            StrToCurrency(text);
            FAIL() << "accepted " << c.text;
        } catch (const EConvertError &e) {
            // The message says what is expected, in the German form the field reads.
            EXPECT_EQ(e.message(), QStringLiteral("'%1' ist kein gültiger Betrag. Beispiel: 1.234,56").arg(text));
        }
    }
}

// The comma starts the decimals and points only group thousands: one to three digits first, then
// exactly three each, so "1.234" is 1234 whole units and "1234.567" is refused. A fifth decimal
// rounds half away from zero: 0,12345 gives 1235 and -0,00005 gives -1. The 64-bit range is
// applied after rounding: a fraction of 58075 at the lower end becomes 5808, the smallest value,
// while 58085 becomes 5809 and is refused. A euro sign may follow the number, with or without a
// blank, but the word EURO may not.
INSTANTIATE_TEST_SUITE_P(
    Table, AmountTexts,
    ::testing::Values(
        AmountCase{"Cents", "12,50", 125000}, AmountCase{"Whole", "12", 120000},
        AmountCase{"Grouped", "1.234,5", 12345000}, AmountCase{"GroupedWhole", "1.234", 12340000},
        AmountCase{"TwoGroups", "1.234.567,89", 12345678900},
        AmountCase{"WithSymbol", "12,50 €", 125000}, AmountCase{"SymbolNoBlank", "12,50€", 125000},
        AmountCase{"SurroundingBlanks", "  12,50  ", 125000},
        AmountCase{"Negative", "-3,25", -32500}, AmountCase{"Plus", "+3", 30000},
        AmountCase{"FourDecimals", "0,1234", 1234},
        AmountCase{"FifthDecimalRoundsUp", "0,12345", 1235},
        AmountCase{"FifthDecimalRoundsDown", "0,12344", 1234},
        AmountCase{"NegativeRoundsAwayFromZero", "-0,00005", -1},
        AmountCase{"LeadingComma", ",5", 5000}, AmountCase{"TrailingComma", "5,", 50000},
        AmountCase{"Word", "abc", std::nullopt}, AmountCase{"Empty", "", std::nullopt},
        AmountCase{"PointAsDecimal", "12.5", std::nullopt},
        AmountCase{"PointBeforeCents", "12.50", std::nullopt},
        AmountCase{"MisplacedGroup", "1.23,4", std::nullopt},
        AmountCase{"LeadingGroupOfFour", "1234.567", std::nullopt},
        AmountCase{"LeadingGroupOfFourWithCents", "1234.567,89", std::nullopt},
        AmountCase{"LaterGroupOfFour", "1.2345,00", std::nullopt},
        AmountCase{"GroupSeparatorFirst", ".234", std::nullopt},
        AmountCase{"GroupSeparatorLast", "1.234.", std::nullopt},
        AmountCase{"NegativeGrouped", "-1.234,56", -12345600},
        AmountCase{"GroupAfterComma", "1,234.5", std::nullopt},
        AmountCase{"TwoCommas", "1,2,3", std::nullopt},
        AmountCase{"SignOnly", "-", std::nullopt},
        AmountCase{"TrailingText", "12,50 EURO", std::nullopt},
        AmountCase{"Overflow", "99999999999999999999", std::nullopt},
        AmountCase{"Largest", "922337203685477,5807", std::numeric_limits<qint64>::max()},
        AmountCase{"Smallest", "-922337203685477,5808", std::numeric_limits<qint64>::min()},
        AmountCase{"JustBeyondTheLargest", "922337203685477,5808", std::nullopt},
        AmountCase{"JustBeyondTheSmallest", "-922337203685477,5809", std::nullopt},
        AmountCase{"RoundedToTheSmallest", "-922337203685477,58075", std::numeric_limits<qint64>::min()},
        AmountCase{"RoundedBeyondTheSmallest", "-922337203685477,58085", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

struct DateCase
{
    const char *name;
    const char *text;
    int year, month, day; // year 0: refused
};
void PrintTo(const DateCase &c, std::ostream *os) { *os << c.name; }

class DateTexts : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(DateTexts, convertInTheShortDateFormat)
{
    const DateCase c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    // Year 0 can stand for a refusal because no accepted row uses it; the text "1.1.0000" is
    // itself among the refused ones.
    if (c.year) {
        // The expected day count comes from EncodeDate, so an error there would show up here as
        // well.
        EXPECT_EQ(StrToDate(text), EncodeDate(c.year, c.month, c.day));
    } else {
        try {
            StrToDate(text);
            FAIL() << "accepted " << c.text;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' ist kein gültiges Datum").arg(text));
        }
    }
}

// Two-digit years up to 49 fall in the 2000s and those from 50 in the 1900s: "1.1.49" is 2049,
// "1.1.50" is 1950. Day and month take one or two digits, so "022.05.2003" is refused, and so is a
// fourth part. Blanks around the date are dropped. The day must exist in its month and year: 29
// February passes for 2004 and fails for 2003.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTexts,
    ::testing::Values(DateCase{"ShortDateFormat", "22.05.2003", 2003, 5, 22},
                      DateCase{"SingleDigits", "1.5.2003", 2003, 5, 1},
                      DateCase{"TwoDigitYearOfThisCentury", "22.5.03", 2003, 5, 22},
                      DateCase{"TwoDigitYear49", "1.1.49", 2049, 1, 1},
                      DateCase{"TwoDigitYear50", "1.1.50", 1950, 1, 1},
                      DateCase{"TwoDigitYear99", "31.12.99", 1999, 12, 31},
                      DateCase{"Blanks", " 22.05.2003 ", 2003, 5, 22},
                      DateCase{"LeapDay", "29.02.2004", 2004, 2, 29},
                      DateCase{"ImpossibleDay", "31.02.2003", 0, 0, 0},
                      DateCase{"NoLeapDay", "29.02.2003", 0, 0, 0},
                      DateCase{"MonthThirteen", "01.13.2003", 0, 0, 0},
                      DateCase{"Empty", "", 0, 0, 0}, DateCase{"Word", "heute", 0, 0, 0},
                      DateCase{"IsoOrder", "2003-05-22", 0, 0, 0},
                      DateCase{"FourParts", "1.2.3.4", 0, 0, 0},
                      DateCase{"LongDay", "022.05.2003", 0, 0, 0},
                      DateCase{"YearZero", "1.1.0000", 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// The point after the month is optional: "3.4." and "3.4" both mean 3 April.
TEST(StrToDate, dayAndMonthAloneMeanTheCurrentYear)
{
    // Fixes the current year at 2010, so that the expected dates do not depend on the clock.
    SetTodayForTesting(QDate(2010, 7, 1));
    EXPECT_EQ(StrToDate(QStringLiteral("3.4.")), EncodeDate(2010, 4, 3));
    EXPECT_EQ(StrToDate(QStringLiteral("3.4")), EncodeDate(2010, 4, 3));
    // The override outlives the test and would reach later ones. A failed EXPECT_EQ does not leave
    // the function, so this line still runs after one.
    SetTodayForTesting(std::nullopt);
}

} // namespace
