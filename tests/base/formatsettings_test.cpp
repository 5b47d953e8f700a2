// Locale texts: short date, long time, month names, money and currency field texts.
#include <gtest/gtest.h>

#include "base/datetime.h"
#include "base/formatsettings.h"

#include <QDateTime>

namespace {

// Each test that changes the locale puts the German settings of the test main back.
class GermanFormats : public ::testing::Test
{
protected:
    void TearDown() override { InitFormats(QLocale(QLocale::German, QLocale::Germany)); }
};

TEST_F(GermanFormats, germanShortDateShowsFourDigitYear)
{
    EXPECT_EQ(Formats().shortDateFormat, QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(DateToStr(EncodeDate(2003, 5, 22)), QStringLiteral("22.05.2003"));
    EXPECT_EQ(DateToStr(EncodeDate(1999, 1, 2)), QStringLiteral("02.01.1999"));
}

TEST_F(GermanFormats, longTimeHasNoTimeZone)
{
    EXPECT_EQ(Formats().longTimeFormat, QStringLiteral("HH:mm:ss"));
    EXPECT_EQ(TimeToStr(37742.75), QStringLiteral("18:00:00"));
    const QDateTime when(QDate(2003, 5, 22), QTime(9, 5, 7));
    EXPECT_EQ(DateTimeToStr(when), QStringLiteral("22.05.2003 09:05:07"));
}

TEST_F(GermanFormats, monthNamesAreTheTwelveGermanNames)
{
    const QStringList expected = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                  "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    EXPECT_EQ(Formats().longMonthNames, expected);
    EXPECT_EQ(LongMonthName(3), QStringLiteral("März"));
    EXPECT_EQ(LongMonthName(13), QString());
}

TEST_F(GermanFormats, cLocaleGivesGermanSettings)
{
    InitFormats(QLocale::c());
    EXPECT_EQ(Formats().shortDateFormat, QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(Formats().currencySymbol, QStringLiteral("€"));
    EXPECT_EQ(LongMonthName(12), QStringLiteral("Dezember"));
    EXPECT_EQ(MoneyText(1234.5), QStringLiteral("1.234,50 €"));
}

TEST_F(GermanFormats, otherLocaleShortDateIsWidenedToFourDigitYears)
{
    InitFormats(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(Formats().shortDateFormat.contains(QStringLiteral("yyyy")));
    EXPECT_FALSE(Formats().shortDateFormat.contains(QStringLiteral("yyyyy")));
    EXPECT_TRUE(DateToStr(EncodeDate(2003, 5, 22)).contains(QStringLiteral("2003")));
    EXPECT_FALSE(Formats().longTimeFormat.contains(QLatin1Char('t')));
    EXPECT_EQ(LongMonthName(1), QStringLiteral("January"));
}

struct MoneyCase
{
    const char *name;
    double value;
    const char *text;
};

class MoneyTexts : public ::testing::TestWithParam<MoneyCase>
{
};

TEST_P(MoneyTexts, showExactlyTwoDecimalsInGermanCurrencyFormat)
{
    EXPECT_EQ(MoneyText(GetParam().value), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    German, MoneyTexts,
    ::testing::Values(MoneyCase{"Grouped", 1234.5, "1.234,50 €"},
                      MoneyCase{"Negative", -5, "-5,00 €"}, MoneyCase{"Zero", 0, "0,00 €"},
                      MoneyCase{"NegativeZero", -0.0, "0,00 €"},
                      MoneyCase{"TinyNegativeRoundsToZero", -0.001, "0,00 €"},
                      // The single nearest to 131072.01 is 131072.015625.
                      MoneyCase{"SinglePrecisionStep", double(131072.01f), "131.072,02 €"},
                      MoneyCase{"SinglePrecisionOfTwoCents", double(131072.02f), "131.072,02 €"},
                      MoneyCase{"TieRoundsAwayFromZero", 131072.125, "131.072,13 €"},
                      MoneyCase{"NegativeTieRoundsAwayFromZero", -0.125, "-0,13 €"},
                      MoneyCase{"SingleOfTenCents", double(0.1f), "0,10 €"},
                      MoneyCase{"SingleSumOfCents", double(19.99f + 0.01f), "20,00 €"},
                      // 12 significant digits: the cents of a total of 10^11 are cut first.
                      MoneyCase{"TwelveSignificantDigits", 123456789012.345, "123.456.789.012,00 €"},
                      MoneyCase{"Millions", 1234567.891, "1.234.567,89 €"}),
    [](const auto &info) { return std::string(info.param.name); });

class CurrencyFieldTexts : public ::testing::TestWithParam<MoneyCase>
{
};

TEST_P(CurrencyFieldTexts, showTheLocaleCurrencyDecimals)
{
    EXPECT_EQ(CurrencyFieldText(GetParam().value), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    German, CurrencyFieldTexts,
    ::testing::Values(MoneyCase{"Plain", 12.5, "12,50 €"}, MoneyCase{"Negative", -0.5, "-0,50 €"},
                      MoneyCase{"FourDecimalsRounded", 12.3456, "12,35 €"},
                      // 15 significant digits keep the cents where MoneyText's 12 would not.
                      MoneyCase{"FifteenSignificantDigits", 123456789012.34, "123.456.789.012,34 €"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
