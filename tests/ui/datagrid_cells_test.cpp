// What the grid's cells and titles show at the widths they have, the cell editor's length limit,
// and the keys that take the focus out of the grid.
#include "datagrid_fixture.h"

#include <QAbstractItemView>
#include <QImage>

#include "base/fieldtext.h"
#include "data/field.h"
#include "ui/dropdownlist.h"
#include "ui/fonts.h"

namespace {

// One code point but two UTF-16 units: QString::size() says 2 where the editor's limit counts 1.
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");

// --- figures that do not fit -----------------------------------------------------------------

struct FitCase
{
    const char *name;
    const char *text;
    // Handed to FitCellText: a figure too wide for the cell turns into hashes, a text does not.
    bool figure;
    int room; // pixels beyond (or short of) the text's own width
    // False expects a row of '#' in place of the text.
    bool shownAsIs;
};

// gtest finds this by the type's namespace and uses it to describe the case in a failure.
void PrintTo(const FitCase &c, std::ostream *os)
{
    *os << c.name << ": \"" << c.text << "\", room " << c.room;
}

class FitCellTextTest : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(FitCellTextTest, aFigureShowsWholeOrAsARowOfHashesAndATextAsItIs)
{
    const FitCase &c = GetParam();
    const QFontMetrics fm(ArialPixels(11));
    const QString text = QString::fromUtf8(c.text);
    // Measured from the text itself, so a case means the same whatever the font's widths are: room
    // 0 is an exact fit, -1 lacks one pixel.
    const int width = fm.horizontalAdvance(text) + c.room;
    const QString shown = FitCellText(text, c.figure, fm, width);
    if (c.shownAsIs) {
        EXPECT_EQ(shown, text);
        return;
    }
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown, QString(shown.size(), QLatin1Char('#')));
    EXPECT_LE(fm.horizontalAdvance(shown), width) << "the hashes fill the cell, no more";
    // With the check above this pins the number of hashes to the most that fit. If a hash were 6
    // pixels wide, a cell of 40 would have to show six (36), since seven need 42.
    EXPECT_GT(fm.horizontalAdvance(shown + QLatin1Char('#')), width);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cells, FitCellTextTest,
    ::testing::Values(FitCase{"amountWithRoomToSpare", "-1.234,56 €", true, 10, true},
                      FitCase{"amountThatJustFits", "1.234.567,89 €", true, 0, true},
                      FitCase{"amountOnePixelTooWide", "1.234.567,89 €", true, -1, false},
                      FitCase{"negativeAmountTooWide", "-1.234.567,89 €", true, -20, false},
                      FitCase{"dateTooWide", "22.05.2003", true, -5, false},
                      FitCase{"textTooWideIsLeftToTheCut", "Ein sehr langer Firmenname", false, -40, true}),
    [](const auto &info) { return std::string(info.param.name); });

class GridCellsTest : public GridTest
{
protected:
    // start() gives the grid fonts of its own, so these have to be set after it.
    void startWithJournalFonts()
    {
        start();
        grid->setFont(ArialPixels(11));
        grid->setTitleFont(ArialPixels(11));
    }

    // Takes in whatever is drawn inside the cell, a highlight too, so a test comparing two cells
    // moves the focus off the grid first.
    QImage cellImage(int row, int column)
    {
        grid->viewport()->repaint();
        return grid->viewport()->grab(grid->cellRect(row, column)).toImage();
    }
};

TEST_F(GridCellsTest, anAmountWiderThanItsColumnShowsAsHashesUntilTheColumnIsWidened)
{
    // The checks go by row number, so the order of these three matters: rows 0 and 2 are too wide
    // for the fixture's 72-pixel column, row 1 fits.
    store.addBooking(QStringLiteral("Grosskunde"), 1, 37742, 37742, 12345678900);  // 1.234.567,89
    store.addBooking(QStringLiteral("Storno"), 1, 37742, 37742, -12345600);        // -1.234,56
    store.addBooking(QStringLiteral("Anderer"), 1, 37742, 37742, 98765432100);    // 9.876.543,21
    startWithJournalFonts();
    other->setFocus(); // no highlighted cell

    const QString big = grid->cellText(0, ColBetrag);
    EXPECT_FALSE(big.isEmpty());
    EXPECT_EQ(big, QString(big.size(), QLatin1Char('#')));
    EXPECT_EQ(grid->cellText(1, ColBetrag), QStringLiteral("-1.234,56 €")) << "a figure that fits keeps its sign";
    EXPECT_EQ(cellImage(0, ColBetrag), cellImage(2, ColBetrag))
        << "two different amounts that do not fit must look the same, not like two smaller figures";

    // Widening alone must bring the digits back; the hashes are a matter of display and leave the
    // value untouched.
    grid->setColumnWidth(ColBetrag, 120);
    EXPECT_EQ(grid->cellText(0, ColBetrag), QStringLiteral("1.234.567,89 €"));
    EXPECT_NE(cellImage(0, ColBetrag), cellImage(2, ColBetrag));
}

// Beyond 2^53 ten-thousandths a double of the amount is off by a step: the cell and its editor
// show the stored count itself, and taking the editor's text back stores the same count.
TEST_F(GridCellsTest, anAmountBeyondWhatADoubleHoldsShowsAndEditsToTheLastCent)
{
    // This is 2^60 + 124. Doubles just above 2^60 lie 256 apart, so a trip through one would give
    // 2^60 itself, an amount ending in 684,6976, which shows as 684,70 instead of 684,71.
    const qint64 count = 1152921504606847100; // 115.292.150.460.684,71 €
    const qint64 id = store.addBooking(QStringLiteral("Grosskunde"), 1, 37742, 37742, count);
    startWithJournalFonts();
    grid->setColumnWidth(ColBetrag, 300);
    EXPECT_EQ(grid->cellText(0, ColBetrag), QStringLiteral("115.292.150.460.684,71 €"));

    grid->setSelectedIndex(ColBetrag);
    key(Qt::Key_F2);
    ASSERT_TRUE(grid->editorShown());
    auto *edit = static_cast<QLineEdit *>(grid->editor());
    // The editor shows the amount without the thousands dots and the currency sign that the cell
    // has.
    EXPECT_EQ(edit->text(), QStringLiteral("115292150460684,71"));
    key(Qt::Key_Return);
    // stored() reads the file over a connection of its own, so the row has to be posted before it
    // looks.
    journal->post();
    EXPECT_EQ(stored(id, QStringLiteral("Rechnungsbetrag Netto")).toLongLong(), count);
}

TEST_F(GridCellsTest, aTextWiderThanItsColumnIsCutNotHidden)
{
    const QString name = QStringLiteral("Ein sehr langer Firmenname für eine schmale Spalte");
    store.addBooking(name, 1, 37742, 37742, 100);
    startWithJournalFonts();
    grid->setColumnWidth(ColFima, 40);
    // cellText() still gives the whole name at 40 pixels; cutting is left to the drawing. A
    // shortened name is still recognisable, while a shortened figure would read as another amount.
    EXPECT_EQ(grid->cellText(0, ColFima), name);
}

TEST_F(GridCellsTest, aShortTitleInANarrowColumnShowsWhole)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 100);
    startWithJournalFonts();
    const QFontMetrics fm(ArialPixels(11));
    // Guards the comparison below: with a wider font the title would really be cut at 27 pixels,
    // and differing images would prove nothing.
    ASSERT_LE(fm.horizontalAdvance(QStringLiteral("netto")) + 2, 27) << "the title has room at 27 pixels";

    // Grabs the same 26 pixels at both widths, one less than the narrow column, so the border on
    // the right stays out of the picture. The images match if the title is drawn alike in both.
    auto titleImage = [&] {
        grid->viewport()->repaint();
        const QRect r = grid->titleRect(ColNetto);
        // The title's text area: from the left edge up to the border line on the right.
        return grid->viewport()->grab(QRect(r.left(), r.top(), 26, r.height() - 1)).toImage();
    };
    // Taken before the column is widened; the second image is made inside the comparison.
    const QImage narrow = titleImage();
    grid->setColumnWidth(ColNetto, 60);
    EXPECT_EQ(narrow, titleImage()) << "\"netto\" is cut at 27 pixels";
}

// --- the cell editor's length limit ----------------------------------------------------------

void typeText(const QString &text)
{
    // The fixture's type() sends one Latin-1 character per key, which cannot carry an emoji. Here
    // the event is built by hand, so both UTF-16 units arrive in a single press.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    // The focus is asked for again, since a press may have moved it.
    QApplication::sendEvent(QApplication::focusWidget(), &release);
}

// Forty-nine letters and an emoji are 50 characters but 51 UTF-16 units, so a limit counted in
// units, as QLineEdit's own maxLength is, would refuse the emoji.
TEST_F(GridCellsTest, theEditorTakesFiftyCharactersAnEmojiCountingAsOne)
{
    const qint64 id = store.addBooking(QStringLiteral("alt"), 1, 37742, 37742, 100);
    start();
    grid->setSelectedIndex(ColFima);
    // The first letter, typed on the grid, opens the editor and replaces "alt"; the others go into
    // the editor.
    type(QString(49, QLatin1Char('a')));
    ASSERT_TRUE(grid->editorShown());
    auto *edit = static_cast<QLineEdit *>(grid->editor());
    typeText(kEmoji);
    EXPECT_EQ(edit->text(), QString(49, QLatin1Char('a')) + kEmoji);
    typeText(QStringLiteral("b"));
    typeText(kEmoji);
    EXPECT_EQ(edit->text(), QString(49, QLatin1Char('a')) + kEmoji) << "nothing beyond fifty characters";

    key(Qt::Key_Return);
    journal->post();
    EXPECT_EQ(stored(id, QStringLiteral("Fima")).toString(), QString(49, QLatin1Char('a')) + kEmoji);
}

TEST_F(GridCellsTest, textPastedBeyondTheLimitIsCutAndTheTextAroundItStays)
{
    store.addBooking(QStringLiteral("alt"), 1, 37742, 37742, 100);
    start();
    grid->setSelectedIndex(ColFima);
    type(QString(46, QLatin1Char('a')));
    auto *edit = static_cast<QLineEdit *>(grid->editor());
    ASSERT_NE(edit, nullptr);
    edit->setCursorPosition(10);
    // The 46 letters leave room for four characters: X, Y, the emoji and Z go in and the "!" is
    // dropped. The 36 letters behind the cursor must not be pushed out to make room.
    edit->insert(QStringLiteral("XY") + kEmoji + QStringLiteral("Z!"));
    EXPECT_EQ(edit->text(), QString(10, QLatin1Char('a')) + QStringLiteral("XY") + kEmoji + QStringLiteral("Z")
                                + QString(36, QLatin1Char('a')));
    // Cursor positions count UTF-16 units: four characters were taken, but the emoji among them is
    // two units long.
    EXPECT_EQ(edit->cursorPosition(), 10 + 5);
    // At the limit a paste inserts nothing and changes nothing.
    edit->setCursorPosition(0);
    const QString full = edit->text();
    edit->insert(QStringLiteral("neu"));
    EXPECT_EQ(edit->text(), full);
}

// A letter with its accent, or an emoji sequence, pasted where only part of it fits: the editor
// takes it whole or not at all, and stores what it shows.
struct ClusterPasteCase
{
    const char *name;
    int typedBefore; // letters already in the cell
    QString pasted;
    QString taken;   // what of the paste the editor keeps
};
// Names the case alone, as the texts with combining marks and joined emojis are hard to read in a
// failure message.
void PrintTo(const ClusterPasteCase &c, std::ostream *os) { *os << c.name; }

// GridCellsTest is a gtest fixture already, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class EditorClusterTest : public GridCellsTest, public ::testing::WithParamInterface<ClusterPasteCase>
{
};

const QString kFamily = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
                                          "\xF0\x9F\x91\xA7"); // five code points, one character

TEST_P(EditorClusterTest, aPasteAtTheLimitKeepsWholeCharactersOnly)
{
    const ClusterPasteCase &c = GetParam();
    const qint64 id = store.addBooking(QStringLiteral("alt"), 1, 37742, 37742, 100);
    start();
    grid->setSelectedIndex(ColFima);
    type(QString(c.typedBefore, QLatin1Char('a')));
    auto *edit = qobject_cast<QLineEdit *>(grid->editor());
    ASSERT_NE(edit, nullptr);
    edit->insert(c.pasted);
    const QString expected = QString(c.typedBefore, QLatin1Char('a')) + c.taken;
    EXPECT_EQ(edit->text(), expected);
    key(Qt::Key_Return);
    journal->post();
    // The file must hold what the editor showed, so a cut made later, on the way to the store,
    // would fail here as well.
    EXPECT_EQ(stored(id, QStringLiteral("Fima")).toString(), expected);
}

// The limit of 50 counts code points: "e" with its accent takes two, the family five. After 49
// letters the accented one would end at 51 and is refused whole, though a bare "e" had room. After
// 45 letters the family ends at exactly 50, and the "b" behind it is dropped. In the last case
// "bc" reaches 49, and the accented letter no longer fits.
INSTANTIATE_TEST_SUITE_P(
    Pastes, EditorClusterTest,
    ::testing::Values(
        ClusterPasteCase{"accentedLetterOneBeyond", 49, QStringLiteral("e\u0301"), QString()},
        ClusterPasteCase{"accentedLetterThatFits", 48, QStringLiteral("e\u0301x"), QStringLiteral("e\u0301")},
        ClusterPasteCase{"emojiSequenceBeyond", 46, kFamily, QString()},
        ClusterPasteCase{"emojiSequenceThatFits", 45, kFamily + QStringLiteral("b"), kFamily},
        ClusterPasteCase{"lettersBeforeAnAccentedOne", 47, QStringLiteral("bce\u0301"), QStringLiteral("bc")}),
    [](const auto &info) { return std::string(info.param.name); });

// What typing or pasting does to a text at or near the limit: the new text is cut to the room
// left, and the characters around it, emojis included, stay whole.
struct LimitCase
{
    const char *name;
    QString stored;    // the booking's text, edited with F2
    int from, to;      // the selection (a cursor where equal), in UTF-16 units
    QString typed;     // typed as one key, or pasted when longer than one character
    QString expected;  // the editor's text after it
};

void PrintTo(const LimitCase &c, std::ostream *os) { *os << c.name; }

// Shares its first unit with kEmoji. Comparing old and new text unit by unit from the front would
// find half an emoji unchanged, and a cut made there would split it.
const QString kGrin = QString::fromUtf8("\xF0\x9F\x98\x81");     // U+1F601, as kEmoji but the last unit
// This and kZipped are the same trap from the other end: the last units agree and the first ones
// differ, so a comparison from the back stops in the middle of a character.
const QString kLock = QString::fromUtf8("\xF0\x9F\x94\x90");     // U+1F510, low unit DD10
const QString kZipped = QString::fromUtf8("\xF0\x9F\xA4\x90");   // U+1F910, low unit DD10 as well
const QString kAs49 = QString(49, QLatin1Char('a'));
const QString kAs48 = QString(48, QLatin1Char('a'));

class EditorLimitTest : public GridCellsTest, public ::testing::WithParamInterface<LimitCase>
{
};

TEST_P(EditorLimitTest, keepsEveryCharacterWholeAtTheLimit)
{
    const LimitCase &c = GetParam();
    store.addBooking(c.stored, 1, 37742, 37742, 100);
    start();
    grid->setSelectedIndex(ColFima);
    // F2 opens the editor on the text already there, where typing a letter would replace it; the
    // positions of the case depend on that text.
    key(Qt::Key_F2);
    auto *edit = qobject_cast<QLineEdit *>(grid->editor());
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->text(), c.stored);
    if (c.from == c.to)
        edit->setCursorPosition(c.from);
    else
        edit->setSelection(c.from, c.to - c.from);
    // A single code point, be it one unit or a surrogate pair, goes in as one key press, and
    // longer text through insert() as a paste would. Both replace the selection if there is one.
    if (c.typed.size() <= 2 && CodePointCount(c.typed) == 1)
        typeText(c.typed);
    else
        edit->insert(c.typed);
    // Compared as UTF-8 strings, which gtest can print as text when they differ.
    EXPECT_EQ(edit->text().toStdString(), c.expected.toStdString());
}

// Positions count UTF-16 units, the limit characters. kAs49 + kEmoji is 50 characters in 51 units,
// so 49 lies before the emoji and 51 after it. Replacing the selected kLock in front of kAs49
// frees one place: "b" takes it and kZipped is dropped. In the last case 48 letters and the "z"
// remain, so kZipped alone goes in.
INSTANTIATE_TEST_SUITE_P(
    Cells, EditorLimitTest,
    ::testing::Values(
        LimitCase{"emojiTypedBeforeAnotherEmojiAtTheLimitChangesNothing", kAs49 + kEmoji, 49, 49, kGrin,
                  kAs49 + kEmoji},
        LimitCase{"emojiTypedBeforeTheSameEmojiAtTheLimitChangesNothing", kAs49 + kEmoji, 49, 49, kEmoji,
                  kAs49 + kEmoji},
        LimitCase{"emojiTypedAfterAnEmojiAtTheLimitChangesNothing", kAs49 + kEmoji, 51, 51, kGrin, kAs49 + kEmoji},
        LimitCase{"letterTypedBetweenTwoEmojisAtTheLimitChangesNothing", kAs48 + kEmoji + kGrin, 50, 50,
                  QStringLiteral("x"), kAs48 + kEmoji + kGrin},
        LimitCase{"emojiTypedBeforeAnotherOneCharacterBelowTheLimitGoesIn", kAs48 + kEmoji, 48, 48, kGrin,
                  kAs48 + kGrin + kEmoji},
        LimitCase{"pasteOverAnEmojiWhoseLastUnitItEndsWithKeepsTheTextWhole", kLock + kAs49, 0, 2,
                  QStringLiteral("b") + kZipped, QStringLiteral("b") + kAs49},
        LimitCase{"pasteOverAnEmojiKeepsWhatHasRoom", kAs48 + kLock + QStringLiteral("z"), 48, 50,
                  kZipped + kLock + QStringLiteral("y"), kAs48 + kZipped + QStringLiteral("z")}),
    [](const auto &info) { return std::string(info.param.name); });

// --- leaving the grid by keyboard --------------------------------------------------------------

class GridLeavingTest : public GridTest
{
protected:
    // The rows go in here, before startWithNeighbours() opens the journal on the store.
    void SetUp() override
    {
        GridTest::SetUp();
        store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
        store.addBooking(QStringLiteral("Zwei"), 1, 37742, 37742, 10000);
    }

    // A control after the grid (the fixture's edit box) and one made after it, which the focus
    // chain puts before the grid once it wraps.
    void startWithNeighbours()
    {
        start();
        before = new QLineEdit(window.get());
        window->layout()->addWidget(before);
        before->show();
        // Puts the focus back on the grid as the common starting point, and lets pending layout
        // and focus events run before the first key.
        grid->setFocus();
        QApplication::processEvents();
    }

    // Owned by the window, so it goes when TearDown() resets that.
    QLineEdit *before = nullptr;
};

TEST_F(GridLeavingTest, ctrlTabGoesToTheNextControlAndCtrlShiftTabToThePreviousOne)
{
    startWithNeighbours();
    grid->setSelectedIndex(ColZahlungseingang);
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(grid->selectedIndex(), ColZahlungseingang) << "the grid's column stays";
    EXPECT_EQ(journal->recNo(), 0);

    grid->setFocus();
    QApplication::processEvents();
    // Qt usually reports Shift+Tab as Backtab; the second round below sends the other form.
    key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
    grid->setFocus();
    QApplication::processEvents();
    key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before) << "Ctrl+Shift+Tab may also come as Tab with Shift";

    grid->setFocus();
    QApplication::processEvents();
    // The column is still ColZahlungseingang after leaving the grid three times, so a plain Tab
    // lands on the next one, ColBetrag.
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), grid) << "Tab alone still moves between columns";
    EXPECT_EQ(grid->selectedIndex(), ColBetrag);
}

TEST_F(GridLeavingTest, ctrlTabFromAnOpenEditorTakesTheTypedTextIntoTheRow)
{
    startWithNeighbours();
    grid->setSelectedIndex(ColFima);
    type(QStringLiteral("Neu"));
    ASSERT_TRUE(grid->editorShown());
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_FALSE(grid->editorShown());
    // The text has reached the row but is not posted: leaving the grid ends the cell's editing,
    // not the row's.
    EXPECT_EQ(journal->state(), DataSetState::Edit);
    EXPECT_EQ(journal->fieldByName(QStringLiteral("Fima"))->asString(), QStringLiteral("Neu"));
}

TEST_F(GridLeavingTest, aRefusedValueKeepsTheFocusInTheGridWithItsEditor)
{
    startWithNeighbours();
    grid->setSelectedIndex(ColBetrag);
    // The dot is the German thousands separator, so "12.50" is refused rather than read as 12,50
    // or 1250.
    type(QStringLiteral("12.50"));
    key(Qt::Key_Tab, Qt::ControlModifier);
    // Comparing the whole list also catches a message that appears twice, as it would if the value
    // were checked again when the focus moves.
    EXPECT_EQ(messages, QStringList{QStringLiteral("'12.50' ist kein gültiger Betrag. Beispiel: 1.234,56.")});
    ASSERT_TRUE(grid->editorShown());
    EXPECT_EQ(QApplication::focusWidget(), grid->editor());
    EXPECT_EQ(static_cast<QLineEdit *>(grid->editor())->text(), QStringLiteral("12.50"));
}

TEST_F(GridLeavingTest, withoutTabsInTheOptionsCtrlTabLeavesAsWell)
{
    startWithNeighbours();
    // Switches the option off after the grid is set up; the way out by Ctrl+Tab must not depend on
    // it.
    setOption(GridOption::Tabs, false);
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), other);
}

// --- the lookup list ----------------------------------------------------------------------

TEST_F(GridTest, theAccountLookupOpensWithTheColumnsRowCount)
{
    // Added before start(), which opens the accounts table the list is filled from.
    for (const char *name : {"Miete", "Telefon", "Porto", "Buero", "Reise"})
        store.addAccount(QString::fromLatin1(name));
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 100);
    start();
    grid->setColumnDropDownRows(ColKonto, 2);
    grid->setSelectedIndex(ColKonto);
    key(Qt::Key_F2);
    // The cast gives nullptr for an editor of another kind, which the next check reports instead
    // of the test running on with a wrong pointer.
    auto *list = dynamic_cast<DropDownList *>(grid->editor());
    ASSERT_NE(list, nullptr);
    list->showPopup();
    QApplication::processEvents();
    ASSERT_TRUE(list->view()->isVisible());
    EXPECT_EQ(list->count(), 6);
    // Six entries but two rows of 16 pixels: the height follows the column's setting, not the
    // number of accounts.
    EXPECT_EQ(list->view()->viewport()->height(), 2 * 16);
    list->hidePopup();
}

} // namespace
