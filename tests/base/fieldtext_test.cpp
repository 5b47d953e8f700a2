// One-line texts and cuts by whole characters: what every text field of the program holds.
#include <gtest/gtest.h>

#include <ostream>

#include "base/fieldtext.h"

namespace {

// A code point above U+FFFF takes two UTF-16 units, so size() and CodePointCount() differ for
// these texts.
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");                         // 1 code point, 2 units
// Three emoji of two units each and two joiners of one: 8 units, 5 code points, one character to
// the reader.
const QString kFamily = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9" // man ZWJ woman
                                          "\xE2\x80\x8D\xF0\x9F\x91\xA7");              // ZWJ girl: 5 code points
const QString kThumbDark = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");        // thumb + skin tone: 2
const QString kFlag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");             // DE: 2 regional letters
const QString kAccented = QStringLiteral("e\u0301");                                   // e + combining acute
// Three code points that the reader sees as one letter.
const QString kTwoMarks = QStringLiteral("a\u0308\u0331");                             // a + diaeresis + macron below

struct OneLineCase
{
    const char *name;
    QString text;
    QString line;
};
void PrintTo(const OneLineCase &c, std::ostream *os) { *os << c.name; }

class OneLineTextTest : public ::testing::TestWithParam<OneLineCase>
{
};

// Blanks are neither merged nor trimmed, so the length shows how many breaks were counted.
TEST_P(OneLineTextTest, breaksAndTabsBecomeSingleBlanks)
{
    EXPECT_EQ(OneLineText(GetParam().text), GetParam().line);
}

// CR LF is one break and gives one blank, but LF CR is two and gives two. Breaks at the ends leave
// their blanks there: the result is " x ", not "x". Double blanks already in the text stay.
INSTANTIATE_TEST_SUITE_P(
    Texts, OneLineTextTest,
    ::testing::Values(OneLineCase{"lineFeed", QStringLiteral("Müller\nGmbH"), QStringLiteral("Müller GmbH")},
                      OneLineCase{"crLfCountsAsOneBreak", QStringLiteral("Müller\r\nGmbH"), QStringLiteral("Müller GmbH")},
                      OneLineCase{"carriageReturnAlone", QStringLiteral("a\rb"), QStringLiteral("a b")},
                      OneLineCase{"lfCrIsTwoBreaks", QStringLiteral("a\n\rb"), QStringLiteral("a  b")},
                      OneLineCase{"eachBreakItsOwnBlank", QStringLiteral("a\n\nb\r\n\r\nc"), QStringLiteral("a  b  c")},
                      OneLineCase{"tab", QStringLiteral("Miete\tMai"), QStringLiteral("Miete Mai")},
                      OneLineCase{"breakAtBothEnds", QStringLiteral("\r\nx\n"), QStringLiteral(" x ")},
                      OneLineCase{"unicodeSeparators", QStringLiteral("a\u2028b\u2029c\u0085d"), QStringLiteral("a b c d")},
                      OneLineCase{"verticalTabAndFormFeed", QStringLiteral("a\vb\fc"), QStringLiteral("a b c")},
                      OneLineCase{"oneLineStaysAsItIs", QStringLiteral("Bürobedarf  & Co."), QStringLiteral("Bürobedarf  & Co.")},
                      OneLineCase{"empty", QString(), QString()}),
    [](const auto &info) { return std::string(info.param.name); });

struct CutCase
{
    const char *name;
    QString text;
    // The limit in code points, not in UTF-16 units or visible characters.
    int count;
    QString kept;
};
void PrintTo(const CutCase &c, std::ostream *os) { *os << c.name << " at " << c.count; }

class WholeCharacterCutTest : public ::testing::TestWithParam<CutCase>
{
};

// The comparison with the expected text proves the cut is neither too long nor too short; the
// bound after it also catches a table row whose expected text exceeds its own count.
TEST_P(WholeCharacterCutTest, keepsTheLongestRunOfWholeCharactersThatFits)
{
    const CutCase &c = GetParam();
    const QString kept = LeftWholeCharacters(c.text, c.count);
    EXPECT_EQ(kept, c.kept);
    EXPECT_LE(CodePointCount(kept), c.count);
}

// A character that does not fit goes as a whole, so the result can stay well below the count.
// "abc" with an accented e has five code points: at 4 the e alone would fit, but it goes with its
// accent. Two letters with two marks each need 6, so at 5 only the first remains, with 3. The
// family needs 2 + 5 = 7 after "ab": at 6 all of it goes, at 7 it stays. Three letters and two
// flags make 7, and at 6 the second flag is dropped whole. CR LF is likewise kept or dropped
// together.
INSTANTIATE_TEST_SUITE_P(
    Texts, WholeCharacterCutTest,
    ::testing::Values(
        CutCase{"shortTextStays", QStringLiteral("abc"), 50, QStringLiteral("abc")},
        CutCase{"plainLettersCutAtTheCount", QStringLiteral("abcdef"), 4, QStringLiteral("abcd")},
        CutCase{"accentBeyondTheCountGoesWithItsLetter", QStringLiteral("abc") + kAccented, 4, QStringLiteral("abc")},
        CutCase{"accentedLetterThatFitsStaysWhole", QStringLiteral("ab") + kAccented + QStringLiteral("x"), 4,
                QStringLiteral("ab") + kAccented},
        CutCase{"twoMarksStayWithTheirLetter", kTwoMarks + kTwoMarks, 5, kTwoMarks},
        CutCase{"emojiCountsOnce", QStringLiteral("x") + kEmoji + QStringLiteral("yz"), 2, QStringLiteral("x") + kEmoji},
        CutCase{"zwjSequenceStaysWhole", QStringLiteral("ab") + kFamily, 6, QStringLiteral("ab")},
        CutCase{"zwjSequenceThatFits", QStringLiteral("ab") + kFamily + QStringLiteral("c"), 7, QStringLiteral("ab") + kFamily},
        CutCase{"skinToneStaysWithItsEmoji", QStringLiteral("abc") + kThumbDark, 4, QStringLiteral("abc")},
        CutCase{"flagIsNotHalved", QStringLiteral("abc") + kFlag + kFlag, 6, QStringLiteral("abc") + kFlag},
        CutCase{"crLfIsOneClusterOfTwo", QStringLiteral("ab\r\n"), 3, QStringLiteral("ab")},
        CutCase{"loneSurrogateIsACharacterOfItsOwn", QString(QChar(0xD83D)) + QStringLiteral("ab"), 1,
                QString(QChar(0xD83D))},
        CutCase{"nothingAtZero", QStringLiteral("abc"), 0, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CodePoints, aSurrogatePairCountsOnceALoneSurrogateOnce)
{
    EXPECT_EQ(CodePointCount(QStringLiteral("x") + kEmoji + QStringLiteral("y")), 3);
    // A high surrogate forms a pair only with a low one after it, so the "a" behind it still
    // counts by itself: 1 + 2 = 3.
    EXPECT_EQ(CodePointCount(QString(QChar(0xD83D)) + QStringLiteral("ab")), 3);
    // Code points are counted here, not visible characters: the family is one picture but counts
    // 5.
    EXPECT_EQ(CodePointCount(kFamily), 5);
}

} // namespace
