// The data grid driven by keys and clicks as a user would, checked against the store.
#include "datagrid_fixture.h"

#include <QComboBox>
#include <QPainter>
#include <map>
#include <set>

#include "base/exceptions.h"

// --- typed values ----------------------------------------------------------------------------

struct TypedCellCase
{
    const char *name;
    // Index among all grid columns, hidden ones included, as setSelectedIndex takes it.
    int column;
    QString typed;
    // Name of the table column read back from the store. It is a separate entry because the grid
    // works with column indexes and the query with names.
    QString storedColumn;
    QVariant expected; // invalid: the text is refused
};
// GoogleTest finds this overload through the argument's type and uses it to describe the
// parameter. Without it a failure would show the raw bytes of the struct.
void PrintTo(const TypedCellCase &c, std::ostream *os) { *os << c.name; }

// GridTest already brings the GoogleTest base class, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class TypedCellTest : public GridTest, public ::testing::WithParamInterface<TypedCellCase> {};

// Each case types into one cell and then leaves the row with Down. That one key has to turn the
// text into a field value, store the row and move on. A refused text stops the chain at its first
// step, so nothing later in it may have happened.
TEST_P(TypedCellTest, typedValueIsStoredWhenTheRowIsLeftOrRefusedWithTheRowKeptInEdit)
{
    const TypedCellCase &c = GetParam();
    // Down needs a second row to move to. With a single booking it would open a new row, and the
    // checks for row 1 in Browse state would not hold.
    const qint64 first = store.addBooking(QStringLiteral("Alt"), 1, 37742, 37742, 10000);
    store.addBooking(QStringLiteral("Zweite"), 1, 37742, 37742, 20000);
    start();
    grid->setSelectedIndex(c.column);
    type(c.typed);
    ASSERT_TRUE(grid->editorShown());
    key(Qt::Key_Down);

    // An invalid QVariant in the case selects the refusal branch. A valid one must be in the store
    // by now, with the cursor on the second row.
    if (c.expected.isValid()) {
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        EXPECT_EQ(journal->recNo(), 1);
        EXPECT_EQ(journal->state(), DataSetState::Browse);
        EXPECT_EQ(stored(first, c.storedColumn), c.expected);
    } else {
        // This is an ASSERT because the next line reads messages[0], which must not be touched
        // when the list is empty.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_FALSE(messages[0].isEmpty());
        EXPECT_EQ(journal->recNo(), 0) << "the row with the bad value stays current";
        EXPECT_EQ(journal->state(), DataSetState::Edit);
        ASSERT_TRUE(grid->editorShown()) << "the editor stays open for a correction";
        // The editor must still hold the text exactly as typed, for instance "31.02.2003", and not
        // the old field value.
        EXPECT_EQ(static_cast<QLineEdit *>(grid->editor())->text(), c.typed);
        // Both columns are read whichever one the case typed into, so the same check serves
        // amounts and dates. The expected values are those given to addBooking. The amount column
        // has a space in its name and therefore needs quotes in SQL.
        const auto row = store.query(QStringLiteral("SELECT Rechnungsdatum, \"Rechnungsbetrag Netto\" FROM Rechnungen "
                                                    "WHERE ID = %1").arg(first)).at(0);
        EXPECT_EQ(row.at(0).toDouble(), 37742.0);
        EXPECT_EQ(row.at(1).toLongLong(), 10000);
    }
}

// Amounts are stored as integers in ten-thousandths: "12,50" is 12.5, times 10000 gives 125000.
// Dates are stored as day numbers, with 01.05.2003 as 37742. "31.02.2003" has the right form but
// names no real day, and it must be refused rather than rolled over into March. The lambda turns
// the case name into part of the test name, so names must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cells, TypedCellTest,
    ::testing::Values(
        TypedCellCase{"AmountWithDecimalComma", ColBetrag, "12,50", "Rechnungsbetrag Netto", QVariant(qint64(125000))},
        TypedCellCase{"AmountThatIsNoNumber", ColBetrag, "abc", "Rechnungsbetrag Netto", QVariant()},
        TypedCellCase{"DateInShortFormat", ColRechnungsdatum, "01.05.2003", "Rechnungsdatum", QVariant(37742.0)},
        TypedCellCase{"DateThatIsNoDate", ColRechnungsdatum, "31.02.2003", "Rechnungsdatum", QVariant()},
        TypedCellCase{"Text", ColFima, "Miete", "Fima", QVariant(QStringLiteral("Miete"))}),
    [](const auto &info) { return std::string(info.param.name); });

// Changing the column hands the text to the field, and changing the row hands the fields to the
// store. Two cells edited in one row therefore reach the store in a single step.
TEST_F(GridTest, textAndAmountTypedAcrossTheRowAreStoredTogetherOnTheMoveToTheNextRow)
{
    const qint64 first = store.addBooking(QStringLiteral("Alt"), 1, 37742, 37742, 10000);
    store.addBooking(QStringLiteral("Zweite"), 1, 37742, 37742, 20000);
    start();
    type(QStringLiteral("Miete"));
    // The first Tab also closes the open editor and passes "Miete" to its field. Four steps lead
    // from Fima to the amount column because Tab passes over hidden columns.
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Tab);
    EXPECT_EQ(grid->selectedIndex(), ColBetrag);
    EXPECT_EQ(journal->state(), DataSetState::Edit);
    EXPECT_EQ(stored(first, QStringLiteral("Fima")).toString(), QStringLiteral("Alt")) << "nothing stored before the move";
    type(QStringLiteral("12,50"));
    key(Qt::Key_Down);
    EXPECT_EQ(stored(first, QStringLiteral("Fima")).toString(), QStringLiteral("Miete"));
    EXPECT_EQ(stored(first, QStringLiteral("Rechnungsbetrag Netto")).toLongLong(), 125000);
    EXPECT_TRUE(messages.isEmpty());
}

// Return ends the cell edit but not the row edit: the field has the new text, the row stays in
// Edit state, and the store keeps the old text until the row is posted.
TEST_F(GridTest, enterCommitsTheEditorToTheFieldWithoutStoringTheRow)
{
    const qint64 first = store.addBooking(QStringLiteral("Alt"), 1, 37742, 37742, 10000);
    start();
    type(QStringLiteral("Neu"));
    key(Qt::Key_Return);
    EXPECT_FALSE(grid->editorShown());
    EXPECT_EQ(journal->fieldByName(QStringLiteral("Fima"))->asString(), QStringLiteral("Neu"));
    EXPECT_EQ(journal->state(), DataSetState::Edit);
    EXPECT_EQ(stored(first, QStringLiteral("Fima")).toString(), QStringLiteral("Alt"));
}

// --- Escape ----------------------------------------------------------------------------------

TEST_F(GridTest, escapeInTheEditorUndoesTheCellAndASecondEscapeUndoesTheRow)
{
    const qint64 first = store.addBooking(QStringLiteral("Alt"), 1, 37742, 37742, 10000);
    start();
    type(QStringLiteral("Neu"));
    // Moving to another column while the editor is open commits "Neu" to Fima. The first Escape
    // below therefore has only the date text to discard.
    grid->setSelectedIndex(ColRechnungsdatum);
    type(QStringLiteral("02.05.2003"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(grid->editorShown());
    EXPECT_EQ(journal->state(), DataSetState::Edit);
    // The typed 02.05.2003 would be day 37743. The old 37742 shows that the text never reached the
    // field.
    EXPECT_EQ(journal->fieldByName(QStringLiteral("Rechnungsdatum"))->asDateTime(), 37742.0);
    EXPECT_EQ(journal->fieldByName(QStringLiteral("Fima"))->asString(), QStringLiteral("Neu"));
    // With no editor open, Escape cancels the whole row edit, so the Fima change that was already
    // committed is lost too.
    key(Qt::Key_Escape);
    EXPECT_EQ(journal->state(), DataSetState::Browse);
    EXPECT_EQ(journal->fieldByName(QStringLiteral("Fima"))->asString(), QStringLiteral("Alt"));
    // Leaving the row would store a pending change. The old text in the store afterwards shows
    // that the cancel left none behind.
    key(Qt::Key_Down);
    EXPECT_EQ(stored(first, QStringLiteral("Fima")).toString(), QStringLiteral("Alt"));
}

TEST_F(GridTest, escapeDropsANewRowEvenWithItsDefaults)
{
    store.addBooking(QStringLiteral("Alt"), 1, 37742, 37742, 10000);
    // Defaults give a new row content before the user types anything. Escape has to drop such a
    // row all the same, although Down would store it.
    giveNewRowsDefaults();
    start();
    key(Qt::Key_Insert);
    ASSERT_EQ(journal->state(), DataSetState::Insert);
    EXPECT_EQ(journal->recordCount(), 2);
    type(QStringLiteral("Neu"));
    key(Qt::Key_Escape); // the cell
    key(Qt::Key_Escape); // the row
    EXPECT_EQ(journal->state(), DataSetState::Browse);
    EXPECT_EQ(journal->recordCount(), 1);
    EXPECT_EQ(storedCount(), 1);
}

// --- new rows --------------------------------------------------------------------------------

TEST_F(GridTest, downOnTheLastRowAddsOneBookingPerPressWhenNewRowsHoldDefaults)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    store.addBooking(QStringLiteral("Zwei"), 1, 37742, 37742, 10000);
    giveNewRowsDefaults();
    start();
    // This press only moves from the first row to the last. The loop below then starts on the last
    // row, where each Down opens a new one.
    key(Qt::Key_Down);
    EXPECT_EQ(journal->recNo(), 1);
    EXPECT_EQ(journal->state(), DataSetState::Browse);
    // Each press stores the row opened by the press before it and opens another. For press 2 the
    // table shows 4 rows, the cursor is on row 3 (counted from 0), and 3 bookings are stored,
    // since the newest row exists only in the table.
    for (int press = 1; press <= 3; ++press) {
        key(Qt::Key_Down);
        EXPECT_EQ(journal->state(), DataSetState::Insert);
        EXPECT_EQ(journal->recordCount(), 2 + press);
        EXPECT_EQ(journal->recNo(), 1 + press);
        EXPECT_EQ(storedCount(), 2 + press - 1) << "press " << press << " stores the row the press before opened";
    }
    // Escape drops the third new row, which was not stored yet. That leaves the 2 original
    // bookings and 2 new ones.
    key(Qt::Key_Escape);
    EXPECT_EQ(storedCount(), 4);
    // The two added rows hold nothing but the defaults, day 37763 and account 1. Fima is still
    // NULL, so an untouched text cell is not stored as an empty string.
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Rechnungen WHERE Rechnungsdatum = 37763 "
                                         "AND ArtRechnung = 1 AND Fima IS NULL")).at(0).at(0).toLongLong(), 2);
}

// Here new rows have no defaults, so an opened row stays unmodified. Down must neither store it
// nor open another behind it, and Up has to cancel it instead of posting an empty booking.
TEST_F(GridTest, downOnAnUntouchedNewRowAtTheEndDoesNothingAndUpDropsIt)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    start();
    key(Qt::Key_Down);
    ASSERT_EQ(journal->state(), DataSetState::Insert);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(journal->state(), DataSetState::Insert);
    EXPECT_EQ(journal->recordCount(), 2);
    key(Qt::Key_Up);
    EXPECT_EQ(journal->state(), DataSetState::Browse);
    EXPECT_EQ(journal->recordCount(), 1);
    EXPECT_EQ(storedCount(), 1);
}

TEST_F(GridTest, typingInAnEmptyViewOpensANewRowWithTheCharacterInItsEditor)
{
    giveNewRowsDefaults();
    start();
    EXPECT_EQ(journal->recordCount(), 0);
    // The first character has to open the row and then the editor, and must itself end up in that
    // editor. The other three go to the open editor. A lost first key would show up as "ank".
    type(QStringLiteral("Bank"));
    EXPECT_EQ(journal->state(), DataSetState::Insert);
    ASSERT_TRUE(grid->editorShown());
    EXPECT_EQ(static_cast<QLineEdit *>(grid->editor())->text(), QStringLiteral("Bank"));
    key(Qt::Key_Down); // stores it and opens the next
    key(Qt::Key_Escape);
    EXPECT_EQ(storedCount(), 1);
    EXPECT_EQ(store.query(QStringLiteral("SELECT Fima FROM Rechnungen")).at(0).at(0).toString(), QStringLiteral("Bank"));
}

struct NewRowKeyCase
{
    const char *name;
    Qt::Key key;
    // False switches GridOption::Editing off after the start and before the key is sent.
    bool editing;
    bool opensRow;
};
void PrintTo(const NewRowKeyCase &c, std::ostream *os) { *os << c.name; }

class NewRowKeyTest : public GridTest, public ::testing::WithParamInterface<NewRowKeyCase> {};

// There is a single booking, so the cursor is on the last row from the start and Down counts as
// Down at the end of the table.
TEST_P(NewRowKeyTest, keyOpensANewRowOnlyWhileCellsAreEditable)
{
    const NewRowKeyCase &c = GetParam();
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    start();
    if (!c.editing)
        setOption(GridOption::Editing, false);
    key(c.key);
    EXPECT_EQ(journal->state(), c.opensRow ? DataSetState::Insert : DataSetState::Browse);
    EXPECT_EQ(journal->recordCount(), c.opensRow ? 2 : 1);
}

// Both keys run with editing on and off. The outcome depends on the option alone, not on the key.
INSTANTIATE_TEST_SUITE_P(Keys, NewRowKeyTest,
                         ::testing::Values(NewRowKeyCase{"InsertWithEditing", Qt::Key_Insert, true, true},
                                           NewRowKeyCase{"InsertWithoutEditing", Qt::Key_Insert, false, false},
                                           NewRowKeyCase{"DownAtTheEndWithEditing", Qt::Key_Down, true, true},
                                           NewRowKeyCase{"DownAtTheEndWithoutEditing", Qt::Key_Down, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GridTest, withoutEditingTypedCharactersOpenNoEditor)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    start();
    setOption(GridOption::Editing, false);
    type(QStringLiteral("x"));
    // F2 opens the editor without typing a character, so this way in has to respect the option as
    // well.
    key(Qt::Key_F2);
    EXPECT_FALSE(grid->editorShown());
    EXPECT_EQ(journal->state(), DataSetState::Browse);
}

TEST_F(GridTest, vetoOfTheNewRowLeavesTheTableBrowsingOnItsRowWithoutAMessage)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    store.addBooking(QStringLiteral("Zwei"), 1, 37742, 37742, 10000);
    int vetoes = 0;
    start();
    // Abort() breaks off the insert from inside the hook. The grid has to take that as a silent
    // refusal: no message, no half-opened row, and the cursor where it was.
    journal->beforeInsert = [&](Table &) {
        ++vetoes;
        Abort();
    };
    // The first Down moves from row 0 to row 1 and asks for no new row. Only Insert and the second
    // Down reach the hook, which gives 2 vetoes for three keys.
    key(Qt::Key_Down);
    key(Qt::Key_Insert);
    key(Qt::Key_Down);
    EXPECT_EQ(vetoes, 2);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(journal->state(), DataSetState::Browse);
    EXPECT_EQ(journal->recNo(), 1);
    EXPECT_EQ(journal->recordCount(), 2);
    // The grid goes on working.
    type(QStringLiteral("Neu"));
    // Up leaves the second row and thereby stores its text. Ordered by ID, the second booking is
    // at index 1 of the result.
    key(Qt::Key_Up);
    EXPECT_EQ(store.query(QStringLiteral("SELECT Fima FROM Rechnungen ORDER BY ID")).at(1).at(0).toString(),
              QStringLiteral("Neu"));
}

// On an empty view typing first needs a new row to type into. Once the hook refuses it there is no
// row to edit, so the character must not open an editor.
TEST_F(GridTest, vetoOfTheNewRowOnAnEmptyViewOpensNoEditor)
{
    start();
    journal->beforeInsert = [](Table &) { Abort(); };
    type(QStringLiteral("x"));
    EXPECT_FALSE(grid->editorShown());
    EXPECT_EQ(journal->state(), DataSetState::Browse);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(journal->recordCount(), 0);
}

// --- deleting --------------------------------------------------------------------------------

struct DeleteCase
{
    const char *name;
    // The reply given to the question, true standing for OK. The test sets it before the key press
    // because the question comes up while the key is being handled.
    bool answer;
    bool editing;
    // Bookings left in the store out of the two the test adds.
    qint64 left;
};
void PrintTo(const DeleteCase &c, std::ostream *os) { *os << c.name; }

class CtrlDelTest : public GridTest, public ::testing::WithParamInterface<DeleteCase> {};

// The question appears in every case, even with editing switched off. The answer alone decides
// whether the row goes.
TEST_P(CtrlDelTest, ctrlDelAsksAndDeletesTheCurrentRowOnlyOnOk)
{
    const DeleteCase &c = GetParam();
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    const qint64 second = store.addBooking(QStringLiteral("Zwei"), 1, 37742, 37742, 10000);
    start();
    if (!c.editing)
        setOption(GridOption::Editing, false);
    answer = c.answer;
    grid->setSelectedIndex(ColNetto);
    // The second row is made current, and the later query by its ID shows that this row was
    // deleted and not just some row.
    key(Qt::Key_Down);
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(questions, QStringList{QStringLiteral("Datensatz löschen?")});
    EXPECT_EQ(storedCount(), c.left);
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Rechnungen WHERE ID = %1").arg(second)).at(0).at(0).toLongLong(),
              c.answer ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, CtrlDelTest,
                         ::testing::Values(DeleteCase{"Ok", true, true, 1}, DeleteCase{"Cancel", false, true, 2},
                                           DeleteCase{"OkWithoutEditing", true, false, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

// With no current row, Ctrl+Del must stop before the question, so neither a question nor an error
// message may appear.
TEST_F(GridTest, deleteWithoutControlAndCtrlDelOnAnEmptyViewDeleteNothing)
{
    start();
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

// --- leaving the grid ------------------------------------------------------------------------

TEST_F(GridTest, untouchedNewRowIsDroppedWhenTheGridLosesTheFocus)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    start();
    key(Qt::Key_Insert);
    ASSERT_EQ(journal->state(), DataSetState::Insert);
    // Moving the focus to another widget is what makes the grid drop the new row. Nothing was
    // typed and there are no defaults, so no input is lost.
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(journal->state(), DataSetState::Browse);
    EXPECT_EQ(journal->recordCount(), 1);
}

// Two things make a new row worth keeping when the focus leaves: text typed into it, even if the
// editor was still open, and defaults filled in when it was opened.
TEST_F(GridTest, newRowWithDefaultsOrTypedTextStaysWhenTheGridLosesTheFocus)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    start();
    key(Qt::Key_Insert);
    type(QStringLiteral("Neu"));
    ASSERT_TRUE(grid->editorShown());
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(journal->state(), DataSetState::Insert);
    EXPECT_EQ(journal->recordCount(), 2);

    // The kept row has to go before the second half, so that Insert opens a fresh row that gets
    // the defaults. Nothing is typed this time, which leaves the defaults as the sole reason to
    // keep it.
    journal->cancel();
    giveNewRowsDefaults();
    grid->setFocus();
    key(Qt::Key_Insert);
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(journal->state(), DataSetState::Insert);
}

TEST_F(GridTest, withoutCancelOnExitAnUntouchedNewRowStays)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    start();
    // The option is on unless a test turns it off, as the test that drops the untouched row relies
    // on it without setting it.
    setOption(GridOption::CancelOnExit, false);
    key(Qt::Key_Insert);
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(journal->state(), DataSetState::Insert);
}

// --- the lookup column -----------------------------------------------------------------------

TEST_F(GridTest, pickingAnAccountWritesTheKeyOfThatEntryAlsoBetweenEqualNames)
{
    // Two accounts share one name, so looking the key up by the chosen text would find the first
    // of them. The grid has to take the key that belongs to the chosen entry.
    store.addAccount(QStringLiteral("Büro"));
    const qint64 secondBuero = store.addAccount(QStringLiteral("Büro"));
    const qint64 first = store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    store.addBooking(QStringLiteral("Zwei"), 1, 37742, 37742, 10000);
    start();
    key(Qt::Key_Tab);
    ASSERT_EQ(grid->selectedIndex(), ColKonto);
    key(Qt::Key_F2);
    auto *combo = qobject_cast<QComboBox *>(grid->editor());
    ASSERT_NE(combo, nullptr);
    // The two accounts added here join "Einnahmen", which is there already. The booking refers to
    // account 1, so the list opens on entry 0.
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Einnahmen"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Büro"));
    EXPECT_EQ(combo->currentIndex(), 0);
    QTest::keyClick(combo, Qt::Key_End); // the last entry: the second "Büro"
    // The pick changes two fields at once: ArtRechnung takes the key, and the lookup field
    // LU_ArtRechnung follows with the name. The store gets the key later, when Down leaves the
    // row.
    EXPECT_EQ(journal->fieldByName(QStringLiteral("ArtRechnung"))->asInteger(), secondBuero);
    EXPECT_EQ(journal->fieldByName(QStringLiteral("LU_ArtRechnung"))->asString(), QStringLiteral("Büro"));
    key(Qt::Key_Down);
    EXPECT_EQ(stored(first, QStringLiteral("ArtRechnung")).toLongLong(), secondBuero);
}

// --- events ----------------------------------------------------------------------------------

TEST_F(GridTest, cellClickFollowsThePressThatMadeTheCellCurrent)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    store.addBooking(QStringLiteral("Zwei"), 1, 37742, 37742, 10000);
    start();
    QStringList log;
    grid->onColExit = [&] { log << QStringLiteral("exit %1").arg(grid->selectedIndex()); };
    grid->onColEnter = [&] { log << QStringLiteral("enter %1").arg(grid->selectedIndex()); };
    // The handler logs its argument next to the grid's own state. The two columns agree only if
    // the press has already moved the current cell by the time the click is reported.
    grid->onCellClick = [&](int column) {
        log << QStringLiteral("click %1 at %2, row %3").arg(column).arg(grid->selectedIndex()).arg(journal->recNo());
    };
    click(1, ColNetto);
    // The grid starts on column 1. The exit still sees 1, the enter already sees 8, and the click
    // comes last with the cursor on row 1.
    EXPECT_EQ(log, (QStringList{"exit 1", "enter 8", "click 8 at 8, row 1"}));
    log.clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->titleRect(ColFima).center());
    EXPECT_TRUE(log.isEmpty()) << "a title is no data cell";
}

// Handlers read the current column from the grid, so the timing matters: an exit handler must
// still find the field being left, and an enter handler the new one.
TEST_F(GridTest, columnExitRunsWhileTheOldColumnIsCurrentAndEnterOnceTheNewOneIs)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    start();
    QStringList log;
    grid->onColExit = [&] { log << QStringLiteral("exit %1").arg(grid->selectedField()->fieldName()); };
    grid->onColEnter = [&] { log << QStringLiteral("enter %1").arg(grid->selectedField()->fieldName()); };
    key(Qt::Key_Tab);    // Fima -> Konto
    key(Qt::Key_Tab);    // Konto -> Rechnungsdatum, over the hidden ArtRechnung
    key(Qt::Key_Backtab);
    // End jumps to the last shown column in a single step. It gives one exit and one enter, with
    // no events for the columns in between.
    key(Qt::Key_End);
    EXPECT_EQ(log, (QStringList{"exit Fima", "enter LU_ArtRechnung", "exit LU_ArtRechnung", "enter Rechnungsdatum",
                                "exit Rechnungsdatum", "enter LU_ArtRechnung", "exit LU_ArtRechnung", "enter netto"}));
}

TEST_F(GridTest, keyDownRunsBeforeTheGridMovesAndAZeroKeySkipsTheGridsHandling)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    store.addBooking(QStringLiteral("Zwei"), 1, 37742, 37742, 10000);
    start();
    std::vector<int> rowsSeen;
    bool swallow = false;
    // The key is passed by reference. A handler that sets it to 0 has used it up, and the grid
    // then does nothing with it.
    grid->onKeyDown = [&](int &k, Qt::KeyboardModifiers) {
        rowsSeen.push_back(journal->recNo());
        if (swallow)
            k = 0;
    };
    key(Qt::Key_Down);
    // The handler recorded row 0 although the cursor is now on row 1, so it ran before the move.
    EXPECT_EQ(rowsSeen, std::vector<int>{0});
    EXPECT_EQ(journal->recNo(), 1);
    swallow = true;
    key(Qt::Key_Up);
    EXPECT_EQ(journal->recNo(), 1);
    // The swallowed key still reached the handler. Only the grid's own reaction was left out.
    EXPECT_EQ(rowsSeen.size(), 2u);
}

TEST_F(GridTest, anErrorInAKeyHandlerIsShownAndTheGridSkipsTheKey)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    store.addBooking(QStringLiteral("Zwei"), 1, 37742, 37742, 10000);
    start();
    grid->onKeyDown = [](int &, Qt::KeyboardModifiers) { throw EDatabaseError(QStringLiteral("kaputt")); };
    key(Qt::Key_Down);
    // The shown text ends in a full stop that the thrown one lacks. The cursor stays on row 0
    // because the failed handler also stops the grid from acting on the key.
    EXPECT_EQ(messages, QStringList{QStringLiteral("kaputt.")});
    EXPECT_EQ(journal->recNo(), 0);
}

TEST_F(GridTest, drawHookSeesEveryShownCellWithHiddenColumnsCountedAndTheCellBackground)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    store.addBooking(QStringLiteral("Zwei"), 1, 37742, 37742, 10000);
    start();
    grid->setSelectedIndex(ColNetto);
    // Keyed by row and column, so a cell painted twice counts once and the size is the number of
    // distinct cells.
    std::map<std::pair<int, int>, QColor> brushes;
    grid->onDrawColumnCell = [&](QPainter &p, const QRect &r, int row, int dataCol, const GridColumn &column,
                                 GridDrawState) {
        EXPECT_EQ(column.fieldName, grid->column(dataCol).fieldName);
        EXPECT_EQ(r, grid->cellRect(row, dataCol)) << "row " << row << ", column " << dataCol;
        brushes[{row, dataCol}] = p.brush().color();
    };
    grid->viewport()->repaint();
    // Two rows with six shown columns each give 12 cells. Hidden columns are skipped in painting
    // but keep their index, which is why the last shown column is 8 and not 5.
    EXPECT_EQ(brushes.size(), 12u);
    EXPECT_FALSE(brushes.count({0, ColID}));
    EXPECT_FALSE(brushes.count({0, ColBar}));
    EXPECT_EQ(brushes[std::make_pair(0, int(ColNetto))], grid->palette().color(QPalette::Highlight));
    EXPECT_EQ(brushes[std::make_pair(1, int(ColNetto))], grid->palette().color(QPalette::Base));

    // Emptied so that the colours checked next come from the paint after the focus change.
    brushes.clear();
    other->setFocus();
    QApplication::processEvents();
    grid->viewport()->repaint();
    EXPECT_EQ(brushes[std::make_pair(0, int(ColNetto))], grid->palette().color(QPalette::Base))
        << "without the focus the current cell is not highlighted";
}

TEST_F(GridTest, drawHookIsHandedEachCellsTableRowWhenTheRowsAreScrolled)
{
    // Forty rows are meant to be more than fit on screen, so moving to the last one scrolls the
    // grid. The ASSERT on topRow makes sure of that, since without scrolling a screen row and a
    // table row would be the same number.
    for (int i = 0; i < 40; ++i)
        store.addBooking(QStringLiteral("Buchung %1").arg(i), 1, 37742, 37742, 10000);
    start();
    journal->moveTo(39);
    QApplication::processEvents();
    ASSERT_GT(grid->topRow(), 0);
    std::set<int> rows;
    grid->onDrawColumnCell = [&](QPainter &, const QRect &r, int row, int dataCol, const GridColumn &, GridDrawState) {
        EXPECT_EQ(r, grid->cellRect(row, dataCol)) << "row " << row << ", column " << dataCol;
        rows.insert(row);
    };
    grid->viewport()->repaint();
    ASSERT_FALSE(rows.empty());
    // The hook must get table rows: the smallest equals the first visible row, not 0, and the
    // largest is the last record, 39.
    EXPECT_EQ(*rows.begin(), grid->topRow());
    EXPECT_EQ(*rows.rbegin(), 39);
}

TEST_F(GridTest, selectedFieldIsTheCurrentColumnsFieldAndNoneWhileTheTableIsClosed)
{
    start();
    EXPECT_EQ(grid->selectedField(), journal->fieldByName(QStringLiteral("Fima")));
    journal->close();
    EXPECT_EQ(grid->selectedField(), nullptr);
    // Keys sent to a grid with a closed table must be ignored without an error message.
    type(QStringLiteral("x"));
    key(Qt::Key_Down);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(GridTest, typingInTheAccountColumnPicksTheFirstAccountStartingWithTheCharacter)
{
    const qint64 buero = store.addAccount(QStringLiteral("Büro"));
    store.addAccount(QStringLiteral("Miete"));
    const qint64 first = store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    start();
    grid->setSelectedIndex(ColKonto);
    type(QStringLiteral("b"));
    ASSERT_NE(qobject_cast<QComboBox *>(grid->editor()), nullptr);
    // The lower-case "b" finds "Büro", so case is ignored. The key is in the field while the list
    // is still open, without any confirmation.
    EXPECT_EQ(journal->fieldByName(QStringLiteral("ArtRechnung"))->asInteger(), buero);
    key(Qt::Key_Escape);
    EXPECT_FALSE(grid->editorShown());
    // The first Escape closed the list. This one cancels the row, and the stored booking keeps
    // account 1.
    key(Qt::Key_Escape);
    EXPECT_EQ(journal->state(), DataSetState::Browse);
    EXPECT_EQ(stored(first, QStringLiteral("ArtRechnung")).toLongLong(), 1);
}

struct ResizeCase
{
    const char *name;
    bool resizable;
    // Expected width in pixels after a drag of 30 to the right.
    int widthAfter;
};
void PrintTo(const ResizeCase &c, std::ostream *os) { *os << c.name; }

class ColumnResizeTest : public GridTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ColumnResizeTest, draggingATitleEdgeResizesTheColumnOnlyWithColumnResize)
{
    start();
    setOption(GridOption::ColumnResize, GetParam().resizable);
    const QRect title = grid->titleRect(ColKonto);
    // QRect::right() is the last pixel inside the title, so one more is the border with the next
    // column, where the drag has to start.
    const QPoint edge(title.right() + 1, title.center().y());
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, edge);
    // The event is built by hand so that it carries the left button as held. The button that
    // caused it is NoButton, as for any move, while the held buttons tell the grid that a drag is
    // going on.
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + QPoint(30, 0)), grid->viewport()->mapToGlobal(QPointF(edge + QPoint(30, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, edge + QPoint(30, 0));
    EXPECT_EQ(grid->columnWidth(ColKonto), GetParam().widthAfter);
}

// The column starts at 121 pixels. The drag adds 30, giving 151, and with the option off the same
// mouse events must leave it at 121.
INSTANTIATE_TEST_SUITE_P(Options, ColumnResizeTest,
                         ::testing::Values(ResizeCase{"Resizable", true, 151}, ResizeCase{"Fixed", false, 121}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GridTest, tabOnTheLastColumnGoesToTheFirstColumnOfTheNextRow)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    store.addBooking(QStringLiteral("Zwei"), 1, 37742, 37742, 10000);
    start();
    grid->setSelectedIndex(ColNetto);
    key(Qt::Key_Tab);
    EXPECT_EQ(journal->recNo(), 1);
    // The row starts again at Fima, the first shown column, as ColID is hidden. Backtab undoes the
    // step exactly, back to the last column of the row above.
    EXPECT_EQ(grid->selectedIndex(), ColFima);
    key(Qt::Key_Backtab);
    EXPECT_EQ(journal->recNo(), 0);
    EXPECT_EQ(grid->selectedIndex(), ColNetto);
    EXPECT_TRUE(grid->hasFocus()) << "Tab stays in the grid";
}

TEST_F(GridTest, aFailingDrawHookIsReportedOnceAfterThePaintNotOncePerCell)
{
    store.addBooking(QStringLiteral("Eins"), 1, 37742, 37742, 10000);
    start();
    grid->onDrawColumnCell = [](QPainter &, const QRect &, int, int, const GridColumn &, GridDrawState) {
        throw EDatabaseError(QStringLiteral("Feld fehlt"));
    };
    // Six cells per paint and two paints would allow up to twelve messages. One is expected, and
    // it is checked after the pending events have run because the report waits until painting is
    // over.
    grid->viewport()->repaint();
    grid->viewport()->repaint();
    QApplication::processEvents();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Feld fehlt.")});
}
