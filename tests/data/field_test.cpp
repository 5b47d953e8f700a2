// Field values: typed access, texts for cells and reports, cutting and exact amounts.
#include "tablefixture.h"

#include "base/exceptions.h"
#include "data/datasource.h"

#include <limits>
#include <ostream>

// Checks how a field converts between its stored form and what callers read or type, by writing
// through a journal row and comparing the field's readings with what SQL returns from the store.
// The FieldTest fixture opens the journal and appends a row first, so a test can set values at
// once but has to call post() before it queries the store. Amounts are whole counts of
// ten-thousandths there, so 12.5 is stored as 125000. Parameterised fixtures run one body over
// tables of cases; ExactAmounts alone does without the prepared row, because its rows must be
// stored before the journal is opened.
class FieldTest : public TableTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be ready before the journal is made and opened. The row appended
        // last starts with empty values, which the test of empty readings relies on.
        TableTest::SetUp();
        journal = makeJournal();
        journal->open();
        journal->append();
    }

    Field *field(const char *name) { return journal->fieldByName(QString::fromLatin1(name)); }

    // A member of the derived fixture is destroyed before those of its base, so the journal goes
    // before anything the base fixture holds.
    std::unique_ptr<Table> journal;
};

TEST_F(FieldTest, textLongerThanTheColumnIsCutToFiftyCharacters)
{
    field("Fima")->setAsString(QString(60, QLatin1Char('x')));
    journal->post();
    EXPECT_EQ(field("Fima")->asString().size(), 50);
    // SQLite's length() counts characters of the stored text, so this shows that the cut reached
    // the store and not just the field's own reading.
    EXPECT_EQ(store.query(QStringLiteral("SELECT length(Fima) FROM Rechnungen")).at(0).at(0).toInt(), 50);
}

TEST_F(FieldTest, amountIsStoredExactlyInTenThousandths)
{
    field("Rechnungsbetrag Netto")->setAsFloat(12.5);
    journal->post();
    EXPECT_EQ(store.query(QStringLiteral("SELECT \"Rechnungsbetrag Netto\" FROM Rechnungen")).at(0).at(0).toLongLong(), 125000);
    EXPECT_EQ(field("Rechnungsbetrag Netto")->asCurrency(), 125000);
    EXPECT_EQ(field("Rechnungsbetrag Netto")->asFloat(), 12.5);
    EXPECT_EQ(field("Rechnungsbetrag Netto")->value(), QVariant(12.5));
    journal->edit();
    // In binary, 0.1 + 0.2 is slightly more than 0.3. Conversion to a count rounds to the nearest
    // ten-thousandth, so the surplus vanishes and exactly 3000 remains.
    field("Rechnungsbetrag Netto")->setAsFloat(0.1 + 0.2);
    EXPECT_EQ(field("Rechnungsbetrag Netto")->asCurrency(), 3000);
}

// Nothing has been written to the appended row, so the typed readings fall back to zero or false.
// The display text still tells empty from zero: an unset netto shows nothing, while a stored false
// shows "False".
TEST_F(FieldTest, emptyValuesReadAsZeroFalseAndEmptyText)
{
    EXPECT_TRUE(field("Rechnungsbetrag Netto")->isNull());
    EXPECT_EQ(field("Rechnungsbetrag Netto")->asFloat(), 0.0);
    EXPECT_EQ(field("ArtRechnung")->asInteger(), 0);
    EXPECT_FALSE(field("netto")->asBoolean());
    EXPECT_EQ(field("Zahlungseingang")->asDateTime(), 0.0);
    for (const char *name : {"Fima", "ArtRechnung", "Zahlungseingang", "Rechnungsbetrag Netto", "netto"})
        EXPECT_EQ(field(name)->displayText(), QString()) << name;
}

struct TextCase
{
    const char *name;
    const char *field;
    QVariant value;
    const char *display;
    const char *edit;
};
// GoogleTest finds this overload by the argument's type and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }

class FieldTexts : public FieldTest, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(FieldTexts, showValuesInTheirCellAndEditorTexts)
{
    Field *f = field(GetParam().field);
    f->setValue(GetParam().value);
    EXPECT_EQ(f->displayText(), QString::fromUtf8(GetParam().display));
    EXPECT_EQ(f->editText(), QString::fromUtf8(GetParam().edit));
    // What the editor starts with is taken back as the same value.
    const QVariant before = f->value();
    // The text goes out through editText() and back in through setText(), so the editor's form
    // must lose nothing. The display form could not serve here: 2.675 shows as "2,68 €", which
    // would come back as 2.68.
    f->setText(f->editText());
    EXPECT_EQ(f->value(), before);
}

// Dates count days from 30.12.1899, which makes 37742 the 01.05.2003. The double 2.675 lies just
// below its decimal value and would round to 2,67, but its count 26750 is 267.5 cents and gives
// 2,68. For -0.0015 the count is -15, which rounds to zero cents and shows no minus sign. The last
// argument names each test after its case, so names must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(, FieldTexts,
    ::testing::Values(TextCase{"Text", "Fima", QVariant(QStringLiteral("Bäcker")), "Bäcker", "Bäcker"},
                      TextCase{"Integer", "ArtRechnung", QVariant(-12), "-12", "-12"},
                      TextCase{"Date", "Zahlungseingang", QVariant(37742.0), "01.05.2003", "01.05.2003"},
                      TextCase{"Amount", "Rechnungsbetrag Netto", QVariant(1234.5), "1.234,50 €", "1234,50"},
                      // The editor starts from the stored value itself: opening it and leaving
                      // changes no digit, and no binary fraction tips the last one.
                      TextCase{"AmountWithATenthOfACent", "Rechnungsbetrag Netto", QVariant(2.675), "2,68 €", "2,675"},
                      TextCase{"NegativeAmountOfFourPlaces", "Rechnungsbetrag Netto", QVariant(-0.0015), "0,00 €",
                               "-0,0015"},
                      TextCase{"LargestAmountOfTheColumn", "Rechnungsbetrag Netto", QVariant(999999999.99),
                               "999.999.999,99 €", "999999999,99"},
                      TextCase{"True", "netto", QVariant(true), "True", "True"},
                      TextCase{"False", "netto", QVariant(false), "False", "False"}),
    [](const auto &info) { return std::string(info.param.name); });

struct ParseCase
{
    const char *name;
    const char *field;
    const char *text;
    QVariant expected; // the value() afterwards
};
void PrintTo(const ParseCase &c, std::ostream *os) { *os << c.name; }

class FieldSetText : public FieldTest, public ::testing::WithParamInterface<ParseCase>
{
};

// Typed text is read in the German form, with a decimal comma and day before month. A leading
// blank before a number is accepted, and empty text gives an invalid QVariant, meaning no value,
// rather than zero.
TEST_P(FieldSetText, parsesTheTypedText)
{
    field(GetParam().field)->setText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(field(GetParam().field)->value(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(, FieldSetText,
    ::testing::Values(ParseCase{"Date", "Rechnungsdatum", "22.05.2003", QVariant(37763.0)},
                      ParseCase{"Amount", "Rechnungsbetrag Netto", "12,50", QVariant(12.5)},
                      ParseCase{"Integer", "ArtRechnung", " 42", QVariant(42)},
                      ParseCase{"EmptyDate", "Rechnungsdatum", "", QVariant()},
                      ParseCase{"EmptyAmount", "Rechnungsbetrag Netto", "", QVariant()}),
    [](const auto &info) { return std::string(info.param.name); });

// The three fields get values first, so that a failed setText() can be seen to keep them.
// Conversion must therefore succeed before anything is assigned. "3a" shows that a valid beginning
// is not enough: the rest of the text counts too.
TEST_F(FieldTest, badTextFailsAndLeavesTheValueUnchanged)
{
    field("Rechnungsdatum")->setAsDateTime(37742);
    field("Rechnungsbetrag Netto")->setAsCurrency(5000);
    field("ArtRechnung")->setAsInteger(3);
    EXPECT_THROW(field("Rechnungsdatum")->setText(QStringLiteral("32.13.2003")), EConvertError);
    EXPECT_THROW(field("Rechnungsbetrag Netto")->setText(QStringLiteral("zwölf")), EConvertError);
    EXPECT_THROW(field("ArtRechnung")->setText(QStringLiteral("3a")), EConvertError);
    EXPECT_EQ(field("Rechnungsdatum")->asDateTime(), 37742.0);
    EXPECT_EQ(field("Rechnungsbetrag Netto")->asCurrency(), 5000);
    EXPECT_EQ(field("ArtRechnung")->asInteger(), 3);
}

TEST_F(FieldTest, writingNotifiesTheViewsOfTheChangedField)
{
    struct Listener : DataLink
    {
        std::vector<Field *> changed;
        int updates = 0;
        void recordChanged(Field *f) override { changed.push_back(f); }
        void updateData() override { ++updates; }
    } listener;
    // Declared after the listener, the source is destroyed before it, and the journal, a member of
    // the fixture, outlives both.
    DataSource source(journal.get());
    listener.setDataSource(&source);
    field("Fima")->setAsString(QStringLiteral("x"));
    // One write must give exactly one notice. ASSERT ends the test on a mismatch, so the next line
    // cannot index an empty vector.
    ASSERT_EQ(listener.changed.size(), 1u);
    EXPECT_EQ(listener.changed[0], field("Fima"));
    journal->post();
    EXPECT_GE(listener.updates, 1);
}

struct StoredAmountCase
{
    const char *name;
    qint64 stored; // ten-thousandths
    const char *display;
};
void PrintTo(const StoredAmountCase &c, std::ostream *os) { *os << c.name; }

class StoredAmountTexts : public FieldTest, public ::testing::WithParamInterface<StoredAmountCase>
{
};

// The report line reads the field's display text, the grid the text of the row's value: both
// round the stored count itself, so the binary neighbours of 0,015 or 2,675 tip no tie.
TEST_P(StoredAmountTexts, roundTheStoredCountInTheFieldAndInTheRowAlike)
{
    // The count is set directly with setAsCurrency(), so no double takes part in the input and the
    // test concerns the rounding of the texts alone.
    Field *amount = field("Rechnungsbetrag Netto");
    amount->setAsCurrency(GetParam().stored);
    journal->post();
    const QString expected = QString::fromUtf8(GetParam().display);
    EXPECT_EQ(amount->displayText(), expected);
    // Here the field formats a value handed to it, taken from the row by record number and field
    // index, instead of its own current value. Both ways must agree on ties.
    EXPECT_EQ(amount->displayTextOf(journal->valueAt(journal->recNo(), amount->index())), expected);
}

INSTANTIATE_TEST_SUITE_P(, StoredAmountTexts,
    ::testing::Values(StoredAmountCase{"OneAndAHalfCents", 150, "0,02 €"},
                      StoredAmountCase{"TwoAndAHalfCents", 250, "0,03 €"},
                      StoredAmountCase{"TwoSixtySevenAndAHalf", 26750, "2,68 €"},
                      StoredAmountCase{"NegativeTie", -26750, "-2,68 €"},
                      StoredAmountCase{"LargestOfTheColumn", 9999999999900, "999.999.999,99 €"},
                      StoredAmountCase{"TieBelowAHundredBillion", 999999999999950, "100.000.000.000,00 €"}),
    [](const auto &info) { return std::string(info.param.name); });

// Amounts a double of count / 10000 cannot hold (from 2^53 ten-thousandths on, some 900
// billion): read from the store, every reading but the program's floating value() keeps the
// last ten-thousandth, and an edit of the editor's text stores the same count again.
struct ExactAmountCase
{
    const char *name;
    qint64 stored;        // ten-thousandths
    const char *display;  // the grid cell's and the report line's text
    const char *edit;     // the cell editor's starting text
    // Unlike the editor's text, this one is not filled up to two decimals: 125000 gives "12,5"
    // here and "12,50" there.
    const char *plain;    // asString()
};
void PrintTo(const ExactAmountCase &c, std::ostream *os) { *os << c.name; }

static void PrintTo(Money money, std::ostream *os) { *os << money.count() << " ten-thousandths"; }

class ExactAmounts : public TableTest, public ::testing::WithParamInterface<ExactAmountCase>
{
};

TEST_P(ExactAmounts, readFromTheStoreToTheLastTenThousandth)
{
    const ExactAmountCase &c = GetParam();
    const qint64 id = store.addBooking(QStringLiteral("Gross"), 1, 37742, 37742, c.stored);
    store.addBooking(QStringLiteral("leer"), 1, 37742, 37742, 0);
    // addBooking() is given a count, so the empty amount is made afterwards by setting the column
    // to NULL.
    store.exec(QStringLiteral("UPDATE Rechnungen SET \"Rechnungsbetrag Netto\" = NULL WHERE Fima = 'leer'"));
    auto journal = makeJournal();
    journal->open();
    Field *amount = journal->fieldByName(QStringLiteral("Rechnungsbetrag Netto"));

    EXPECT_EQ(journal->currencyAt(0, amount->index()), Money::fromCount(c.stored));
    EXPECT_EQ(journal->displayTextAt(0, amount->index()), QString::fromUtf8(c.display));
    // An empty amount is zero to code that calculates, yet its cell text in the next check stays
    // empty.
    EXPECT_EQ(journal->currencyAt(1, amount->index()), Money()) << "the empty amount counts as zero";
    EXPECT_EQ(journal->displayTextAt(1, amount->index()), QString());
    EXPECT_EQ(amount->asCurrency(), c.stored);
    EXPECT_EQ(amount->displayText(), QString::fromUtf8(c.display));
    EXPECT_EQ(amount->editText(), QString::fromUtf8(c.edit));
    EXPECT_EQ(amount->asString(), QString::fromUtf8(c.plain));

    // If this round trip went through a double count, 2^53 + 1 would fall to 2^53 and the last
    // digit would change from 3 to 2.
    amount->setText(amount->editText());
    journal->post();
    EXPECT_EQ(store.query(QStringLiteral("SELECT \"Rechnungsbetrag Netto\" FROM Rechnungen WHERE ID = %1").arg(id))
                  .at(0).at(0).toLongLong(),
              c.stored);
}

// Near 115 trillion, doubles are 1/64 apart, so ,71 would become ,703125 and show as ,70. The two
// limits guard the rounding to cents: adding half a cent to the largest count would overflow, and
// the smallest has no positive counterpart in qint64, so it cannot simply be negated.
INSTANTIATE_TEST_SUITE_P(, ExactAmounts,
    ::testing::Values(
        ExactAmountCase{"TwelveFifty", 125000, "12,50 €", "12,50", "12,5"},
        ExactAmountCase{"TwoToTheFiftyThreePlusOne", (qint64(1) << 53) + 1, "900.719.925.474,10 €",
                        "900719925474,0993", "900719925474,0993"},
        ExactAmountCase{"ABookingADoubleWouldShowACentLess", 1152921504606847100, "115.292.150.460.684,71 €",
                        "115292150460684,71", "115292150460684,71"},
        ExactAmountCase{"TheLargest", std::numeric_limits<qint64>::max(), "922.337.203.685.477,58 €",
                        "922337203685477,5807", "922337203685477,5807"},
        ExactAmountCase{"TheSmallest", std::numeric_limits<qint64>::min(), "-922.337.203.685.477,58 €",
                        "-922337203685477,5808", "-922337203685477,5808"}),
    [](const auto &info) { return std::string(info.param.name); });

// --- cutting by characters --------------------------------------------------------------------

namespace {

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units

struct CutCase
{
    const char *name;
    QString typed;
    QString stored;
};

void PrintTo(const CutCase &c, std::ostream *os)
{
    *os << c.name << ": " << c.typed.size() << " units typed";
}

class CharacterCutTest : public FieldTest, public ::testing::WithParamInterface<CutCase>
{
};

// The limit counts code points, not UTF-16 units, and the cut then moves back to a place where no
// visible character is split. The field and the store must hold the same result.
TEST_P(CharacterCutTest, textIsCutToFiftyCharactersNeverInsideOne)
{
    const CutCase &c = GetParam();
    field("Fima")->setAsString(c.typed);
    journal->post();
    EXPECT_EQ(field("Fima")->asString(), c.stored);
    EXPECT_EQ(store.query(QStringLiteral("SELECT Fima FROM Rechnungen")).at(0).at(0).toString(), c.stored);
}

// Ten emojis and 45 letters are 55 characters in 65 units; 50 characters in 60 units remain. With
// 49 letters before it, an e and its accent are characters 50 and 51, so both go rather than
// leaving a bare e. The emoji sequence is three emojis and two joiners, five characters after 47,
// and is dropped whole because it would end at 52.
INSTANTIATE_TEST_SUITE_P(
    Texts, CharacterCutTest,
    ::testing::Values(
        CutCase{"emojiAsTheFiftiethCharacterStays", QString(49, QLatin1Char('a')) + kEmoji,
                QString(49, QLatin1Char('a')) + kEmoji},
        CutCase{"emojiAsTheFiftyFirstCharacterGoes", QString(50, QLatin1Char('a')) + kEmoji,
                QString(50, QLatin1Char('a'))},
        CutCase{"emojisCountOnceEach", QString(10, kEmoji.at(0)).replace(kEmoji.at(0), kEmoji) + QString(45, QLatin1Char('b')),
                QString(10, kEmoji.at(0)).replace(kEmoji.at(0), kEmoji) + QString(40, QLatin1Char('b'))},
        CutCase{"umlautsAreSingleUnitsAnyway", QString(55, QChar(0x00E4)), QString(50, QChar(0x00E4))},
        CutCase{"anAccentBeyondTheLimitGoesWithItsLetter", QString(49, QLatin1Char('a')) + QStringLiteral("e\u0301"),
                QString(49, QLatin1Char('a'))},
        CutCase{"anAccentedLetterThatFitsKeepsItsAccent",
                QString(48, QLatin1Char('a')) + QStringLiteral("e\u0301") + QStringLiteral("zz"),
                QString(48, QLatin1Char('a')) + QStringLiteral("e\u0301")},
        CutCase{"anEmojiSequenceAcrossTheLimitGoesWhole",
                QString(47, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"
                                                                 "\xE2\x80\x8D\xF0\x9F\x91\xA7"),
                QString(47, QLatin1Char('a'))}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
