// Reading the program's filter texts, and refusing every other text.
#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "data/filterexpression.h"

using Op = FilterTerm::Op;

// Feeds filter texts to ParseFilter() and checks the terms it returns, in the order of the text,
// each with a field name, an operator and a typed value. Terms are joined by "and" alone, whole
// numbers arrive as qint64 and truth values as bool. Text outside this small grammar must raise
// EDatabaseError instead of giving a partial condition.
TEST(ParseFilter, readsTheJournalTextOfOneAccount)
{
    const FilterCondition c = ParseFilter(QStringLiteral("[ArtRechnung]=3 and [Zahlungseingang]>=37742 and [Zahlungseingang]<=37772"));
    ASSERT_EQ(c.terms.size(), 3u);
    EXPECT_EQ(c.terms[0].field, QStringLiteral("ArtRechnung"));
    EXPECT_EQ(c.terms[0].op, Op::Equal);
    EXPECT_EQ(c.terms[0].value, QVariant(qint64(3)));
    EXPECT_EQ(c.terms[1].op, Op::GreaterOrEqual);
    EXPECT_EQ(c.terms[1].value, QVariant(qint64(37742)));
    EXPECT_EQ(c.terms[2].op, Op::LessOrEqual);
    EXPECT_EQ(c.terms[2].value, QVariant(qint64(37772)));
}

TEST(ParseFilter, readsNumbersRunningStraightIntoAnd)
{
    // A number ends at its last digit, so "37742AND" reads as 37742 followed by the keyword. Other
    // letters there are refused, as "3x" shows among the bad texts.
    const FilterCondition c = ParseFilter(QStringLiteral("[Zahlungseingang] >= 37742AND [Zahlungseingang] <= 37772AND [netto] = false"));
    ASSERT_EQ(c.terms.size(), 3u);
    EXPECT_EQ(c.terms[0].value, QVariant(qint64(37742)));
    EXPECT_EQ(c.terms[1].value, QVariant(qint64(37772)));
    EXPECT_EQ(c.terms[2].field, QStringLiteral("netto"));
    EXPECT_EQ(c.terms[2].value, QVariant(false));
}

TEST(ParseFilter, readsNegativeNumbersTruthValuesInEitherCaseAndBlanksInNames)
{
    const FilterCondition c = ParseFilter(QStringLiteral("  [Rechnungsbetrag Netto]<=-5 AnD [bar]=TRUE and [netto]=False  "));
    ASSERT_EQ(c.terms.size(), 3u);
    EXPECT_EQ(c.terms[0].field, QStringLiteral("Rechnungsbetrag Netto"));
    EXPECT_EQ(c.terms[0].value, QVariant(qint64(-5)));
    EXPECT_EQ(c.terms[1].value, QVariant(true));
    EXPECT_EQ(c.terms[2].value, QVariant(false));
}

// No terms means no restriction. A text of blanks alone counts as empty, just like a null string.
TEST(ParseFilter, emptyTextIsTheConditionOfAllRows)
{
    EXPECT_TRUE(ParseFilter(QString()).terms.empty());
    EXPECT_TRUE(ParseFilter(QStringLiteral("   ")).terms.empty());
}

struct BadText
{
    const char *name;
    const char *text;
};
void PrintTo(const BadText &c, std::ostream *os) { *os << c.name; }

class ParseFilterBad : public ::testing::TestWithParam<BadText>
{
};

TEST_P(ParseFilterBad, failsNamingTheText)
{
    const QString text = QString::fromUtf8(GetParam().text);
    // The message is examined as well as the type, hence the try block. FAIL() leaves the test if
    // the text was accepted; otherwise the error must quote the whole text, unshortened, between
    // double quotes.
    try {
        ParseFilter(text);
        FAIL() << "accepted: " << GetParam().text;
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1Char('"') + text + QLatin1Char('"'))) << e.message().toStdString();
    }
}

// Only =, >= and <= are operators, so both > and <> fail. "and" needs a term on each side, and two
// terms need it between them. The number in HugeNumber has 20 digits, while the largest qint64 has
// 19, so it must be refused rather than wrapped round or clipped.
INSTANTIATE_TEST_SUITE_P(, ParseFilterBad,
    ::testing::Values(BadText{"QuotedText", "[Fima]='x'"},
                      BadText{"Or", "[ArtRechnung]=3 or [ID]=1"},
                      BadText{"StatementAfterCondition", "[ArtRechnung]=3; DROP TABLE Art"},
                      BadText{"UnbracketedName", "ArtRechnung=3"},
                      BadText{"MissingValue", "[ArtRechnung]="},
                      BadText{"OtherOperator", "[ArtRechnung]<>3"},
                      BadText{"Greater", "[ArtRechnung]>3"},
                      BadText{"Fraction", "[Zahlungseingang]>=37742.5"},
                      BadText{"NumberIntoWord", "[ArtRechnung]=3x"},
                      BadText{"DanglingAnd", "[ArtRechnung]=3 and"},
                      BadText{"TwoTermsWithoutAnd", "[ArtRechnung]=3 [ID]=1"},
                      BadText{"UnclosedBracket", "[ArtRechnung=3"},
                      BadText{"EmptyName", "[]=3"},
                      BadText{"WordValue", "[netto]=nein"},
                      BadText{"HugeNumber", "[ID]=99999999999999999999"}),
    [](const auto &info) { return std::string(info.param.name); });
