// Locale texts: short date, long time, month names, money and currency field texts.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "base/datetime.h"
#include "base/formatsettings.h"

#include <QDateTime>

namespace {

// Each test that changes the locale puts the German settings of the test main back.
class GermanFormats : public ::testing::Test
{
protected:
    // The formats are shared by the whole process, so a locale set in one test would still hold in
    // the next. TearDown also runs after a failed assertion, so the reset is not skipped.
    void TearDown() override { InitFormats(QLocale(QLocale::German, QLocale::Germany)); }
};

TEST_F(GermanFormats, germanShortDateShowsFourDigitYear)
{
    EXPECT_EQ(Formats().shortDateFormat, QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(DateToStr(EncodeDate(2003, 5, 22)), QStringLiteral("22.05.2003"));
    EXPECT_EQ(DateToStr(EncodeDate(1999, 1, 2)), QStringLiteral("02.01.1999"));
    // Every digit place, from the first year to the last the dates reach.
    for (const QDate &date : {QDate(1, 1, 1), QDate(9, 9, 9), QDate(10, 10, 10), QDate(99, 11, 19), QDate(100, 12, 20),
                              QDate(999, 2, 28), QDate(1000, 3, 31), QDate(1900, 2, 28), QDate(9999, 12, 31)})
        EXPECT_EQ(DateToStr(DateFromQDate(date)), date.toString(QStringLiteral("dd.MM.yyyy")));
}

TEST_F(GermanFormats, longTimeHasNoTimeZone)
{
    EXPECT_EQ(Formats().longTimeFormat, QStringLiteral("HH:mm:ss"));
    // The whole part, the date, plays no role; the fraction is the share of the day gone: 0.75 *
    // 24 hours = 18:00:00.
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
    // Months count from 1, and a number past 12 gives an empty text instead of failing. The
    // comparison does not tell a null QString from an empty one.
    EXPECT_EQ(LongMonthName(13), QString());
}

TEST_F(GermanFormats, cLocaleGivesGermanSettings)
{
    // Qt's C locale has English month names. InitFormats must swap in the German settings as a
    // whole: date pattern, symbol, names and number format.
    InitFormats(QLocale::c());
    EXPECT_EQ(Formats().shortDateFormat, QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(Formats().currencySymbol, QStringLiteral("€"));
    EXPECT_EQ(LongMonthName(12), QStringLiteral("Dezember"));
    EXPECT_EQ(MoneyText(12345000), QStringLiteral("1.234,50 €"));
}

TEST_F(GermanFormats, otherLocaleShortDateIsWidenedToFourDigitYears)
{
    InitFormats(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(Formats().shortDateFormat.contains(QStringLiteral("yyyy")));
    // Together with the line above this asks for a run of exactly four y. A pattern that already
    // had yyyy and got each yy widened again would end up with eight.
    EXPECT_FALSE(Formats().shortDateFormat.contains(QStringLiteral("yyyyy")));
    EXPECT_TRUE(DateToStr(EncodeDate(2003, 5, 22)).contains(QStringLiteral("2003")));
    // In a Qt time pattern t stands for the time zone.
    EXPECT_FALSE(Formats().longTimeFormat.contains(QLatin1Char('t')));
    EXPECT_EQ(LongMonthName(1), QStringLiteral("January"));
}

struct MoneyCase
{
    const char *name;
    // 10000 is one euro and 100 is one cent, so a rest of 50 after dividing by 100 is exactly half
    // a cent.
    qint64 tenThousandths;
    const char *text;
};

// GoogleTest finds this overload through the argument's type, so it must stand in the namespace of
// MoneyCase. Without it a failed case would be shown as raw bytes.
void PrintTo(const MoneyCase &c, std::ostream *os)
{
    *os << c.name << " (" << c.tenThousandths << ")";
}

class MoneyTexts : public ::testing::TestWithParam<MoneyCase>
{
};

// 26750 is 2,675 and goes up to 2,68, though the nearest double lies just below the tie and would
// give 2,67. -49 is less than half a cent, so it becomes zero and loses its sign. The smallest
// count has no positive counterpart in 64 bits, so its digits cannot be had by negating the
// qint64.
TEST_P(MoneyTexts, showExactlyTwoDecimalsInGermanCurrencyFormat)
{
    EXPECT_EQ(MoneyText(GetParam().tenThousandths), QString::fromUtf8(GetParam().text));
}

// The count is rounded to cents on its own digits, half away from zero: no binary fraction can
// tip a tie either way.
INSTANTIATE_TEST_SUITE_P(
    German, MoneyTexts,
    ::testing::Values(MoneyCase{"Grouped", 12345000, "1.234,50 €"},
                      MoneyCase{"Negative", -50000, "-5,00 €"}, MoneyCase{"Zero", 0, "0,00 €"},
                      MoneyCase{"NegativeBelowHalfACentShowsNoSign", -49, "0,00 €"},
                      MoneyCase{"TinyNegativeRoundsToZero", -10, "0,00 €"},
                      MoneyCase{"LargeAmountKeepsItsCent", 1310720100, "131.072,01 €"},
                      MoneyCase{"LargeAmountOfTwoCents", 1310720200, "131.072,02 €"},
                      MoneyCase{"TieRoundsAwayFromZero", 1310721250, "131.072,13 €"},
                      MoneyCase{"NegativeTieRoundsAwayFromZero", -1250, "-0,13 €"},
                      MoneyCase{"TieOfOneAndAHalfCents", 150, "0,02 €"},
                      MoneyCase{"TieOfTwoAndAHalfCents", 250, "0,03 €"},
                      MoneyCase{"TieThatBinaryRoundsDown", 26750, "2,68 €"},
                      MoneyCase{"TenCents", 1000, "0,10 €"},
                      MoneyCase{"TwentyEuros", 200000, "20,00 €"},
                      MoneyCase{"TwelveDigitsKeepTheirCents", 1234567890123450, "123.456.789.012,35 €"},
                      MoneyCase{"TieCarriesIntoAHundredBillion", 999999999999950, "100.000.000.000,00 €"},
                      MoneyCase{"Millions", 12345678910, "1.234.567,89 €"},
                      MoneyCase{"LargestCount", std::numeric_limits<qint64>::max(), "922.337.203.685.477,58 €"},
                      MoneyCase{"SmallestCount", std::numeric_limits<qint64>::min(), "-922.337.203.685.477,58 €"}),
    [](const auto &info) { return std::string(info.param.name); });

class CurrencyFieldTexts : public ::testing::TestWithParam<MoneyCase>
{
};

TEST_P(CurrencyFieldTexts, showTheLocaleCurrencyDecimalsAndAgreeWithTheMoneyText)
{
    EXPECT_EQ(CurrencyFieldText(GetParam().tenThousandths), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(CurrencyFieldText(GetParam().tenThousandths), MoneyText(GetParam().tenThousandths));
}

INSTANTIATE_TEST_SUITE_P(
    German, CurrencyFieldTexts,
    ::testing::Values(MoneyCase{"Plain", 125000, "12,50 €"}, MoneyCase{"Negative", -5000, "-0,50 €"},
                      MoneyCase{"FourDecimalsRounded", 123456, "12,35 €"},
                      MoneyCase{"TieOfOneAndAHalfCents", 150, "0,02 €"},
                      MoneyCase{"TieThatBinaryRoundsDown", 26750, "2,68 €"},
                      MoneyCase{"FifteenDigits", 1234567890123400, "123.456.789.012,34 €"},
                      MoneyCase{"TieCarriesIntoAHundredBillion", 999999999999950, "100.000.000.000,00 €"}),
    [](const auto &info) { return std::string(info.param.name); });

// The texts are put together from digits; they must read as the locale itself writes them, in
// every locale, the German one and those that group or place the sign otherwise.
struct LocaleCase
{
    // Ends up in the test's name, so it must be unique within the suite and hold no spaces or
    // punctuation.
    const char *name;
    QLocale::Language language;
    QLocale::Territory territory;
};
void PrintTo(const LocaleCase &c, std::ostream *os) { *os << c.name; }

// GermanFormats already derives from testing::Test. WithParamInterface adds just the parameter;
// TestWithParam would bring in a second Test base and make the fixture ambiguous.
class LocaleTexts : public GermanFormats, public ::testing::WithParamInterface<LocaleCase>
{
};

TEST_P(LocaleTexts, readAsTheLocaleWritesThem)
{
    const QLocale locale(GetParam().language, GetParam().territory);
    InitFormats(locale);
    const FormatSettings &f = Formats();
    // Locales may write a no-break space (U+00A0) or a narrow one (U+202F) between groups or
    // beside the symbol. Only the expected text passes through here, so the texts under test must
    // already have ordinary spaces in those places.
    auto plain = [](QString text) { return text.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' ')); };
    // Amounts whose cents a double holds exactly enough for the locale's own formatting.
    for (qint64 cents : {qint64(0), qint64(1), qint64(-1), qint64(99), qint64(123450), qint64(-123456),
                         qint64(100000000), qint64(123456789012), qint64(-98765432101)}) {
        // The symbol and the two decimals are passed in, which leaves grouping, decimal sign and
        // the place of sign and symbol to the locale. The amounts are whole cents, so cents * 100
        // below leaves nothing to round.
        const QString expected = plain(locale.toCurrencyString(double(cents) / 100.0, f.currencySymbol, 2));
        EXPECT_EQ(MoneyText(cents * 100), expected) << cents;
        EXPECT_EQ(CurrencyFieldText(cents * 100), expected) << cents;
    }
    // The expected text is built from the pattern InitFormats has already chosen, so this checks
    // how the pattern is filled in, not which one was picked.
    for (const QDate &date : {QDate(2003, 5, 1), QDate(1999, 12, 31), QDate(1900, 1, 1), QDate(2026, 11, 9)})
        EXPECT_EQ(DateToStr(DateFromQDate(date)), locale.toString(date, f.shortDateFormat));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleTexts,
    ::testing::Values(LocaleCase{"germanGermany", QLocale::German, QLocale::Germany},
                      LocaleCase{"germanSwitzerland", QLocale::German, QLocale::Switzerland},
                      LocaleCase{"englishUnitedStates", QLocale::English, QLocale::UnitedStates},
                      LocaleCase{"frenchFrance", QLocale::French, QLocale::France},
                      LocaleCase{"spanishSpain", QLocale::Spanish, QLocale::Spain},
                      LocaleCase{"hindiIndia", QLocale::Hindi, QLocale::India},
                      LocaleCase{"dutchNetherlands", QLocale::Dutch, QLocale::Netherlands}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
