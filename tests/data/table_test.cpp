// The table component: reading, navigating, editing, posting, deleting and their events.
#include "tablefixture.h"

#include "base/exceptions.h"

// The eleven text fields of the company record.
namespace {

// StamID is left out on purpose of the checks made with this list: its column is queried
// separately after the post.
const QStringList CompanyFields = {"Firmenname", "Branche", "Strasse", "Hausnummer", "PLZ", "Ort", "Finanzamt",
                                   "Steuernummer", "Rechtsform", "Betriebsgegenstand", "Gewinnermittlung"};

} // namespace

// Both lookups ignore case and differ in how they report a miss: findField() returns nullptr,
// while fieldByName() throws EDatabaseError, so its result can be used without a check.
TEST_F(TableTest, fieldsAreFoundByNameInAnotherCase)
{
    Table company(&db, QStringLiteral("Stammdaten"));
    company.open();
    EXPECT_EQ(company.fieldByName(QStringLiteral("strasse"))->fieldName(), QStringLiteral("Strasse"));
    accounts.open();
    EXPECT_EQ(accounts.fieldByName(QStringLiteral("id"))->asInteger(), 1);
    auto journal = makeJournal();
    journal->open();
    EXPECT_EQ(journal->fieldByName(QStringLiteral("Rechnungsbetrag netto"))->dataType(), FieldType::Currency);
    // "Betrag" is contained in "Rechnungsbetrag Netto" when case is ignored, so a lookup matching
    // parts of names would wrongly find a field here.
    EXPECT_EQ(journal->findField(QStringLiteral("Betrag")), nullptr);
    EXPECT_THROW(journal->fieldByName(QStringLiteral("Betrag")), EDatabaseError);
}

// No field is declared before the open, so the open itself builds one field for each of the eight
// columns, in table order. That order is what the fixed indexes below rely on.
TEST_F(TableTest, fieldsBuiltFromTheTableTakeTheirKindFromTheSchema)
{
    Table journal(&db, QStringLiteral("Rechnungen"));
    journal.open();
    ASSERT_EQ(journal.fieldCount(), 8);
    EXPECT_EQ(journal.field(0)->dataType(), FieldType::AutoInc);
    EXPECT_TRUE(journal.field(0)->readOnly());
    EXPECT_EQ(journal.field(1)->dataType(), FieldType::String);
    // The size 50 is also the length to which a post cuts a longer text.
    EXPECT_EQ(journal.field(1)->size(), 50);
    EXPECT_EQ(journal.field(2)->dataType(), FieldType::Integer);
    EXPECT_EQ(journal.field(3)->dataType(), FieldType::Date);
    EXPECT_EQ(journal.field(5)->fieldName(), QStringLiteral("Rechnungsbetrag Netto"));
    EXPECT_EQ(journal.field(5)->dataType(), FieldType::Currency);
    EXPECT_EQ(journal.field(7)->dataType(), FieldType::Boolean);
    // The pointer is held across close() and open() and compared as a pointer. Callers that keep a
    // Field * would be left dangling if a re-open built the fields anew.
    Field *fima = journal.field(1);
    journal.close();
    journal.open();
    EXPECT_EQ(journal.field(1), fima) << "fields built at open stay valid over a re-open";
}

// A declared field has to match a column when the table opens. On a miss the open throws and the
// table stays inactive, so no table is left open with a field that has no column behind it.
TEST_F(TableTest, declaredFieldMissingFromTheTableFailsTheOpen)
{
    Table journal(&db, QStringLiteral("Rechnungen"));
    journal.addField(QStringLiteral("Betrag"), FieldType::Currency);
    EXPECT_THROW(journal.open(), EDatabaseError);
    EXPECT_FALSE(journal.active());
}

// An empty view has no current row, yet its fields can be read and edit() can be called. A caller
// can therefore fill in the single company record without first asking whether it exists.
TEST_F(TableTest, emptyCompanyTableReadsEmptyValuesAndEditInsertsTheRecord)
{
    Table company(&db, QStringLiteral("Stammdaten"));
    company.open();
    EXPECT_TRUE(company.isEmpty());
    // Both ends hold at once only because there is no row; a loop that runs until eof() ends
    // before its first pass.
    EXPECT_TRUE(company.eof());
    EXPECT_TRUE(company.bof());
    for (const QString &name : CompanyFields) {
        EXPECT_TRUE(company.fieldByName(name)->isNull());
        EXPECT_EQ(company.fieldByName(name)->asString(), QString());
    }
    // With no row to change, edit() goes over to an insert, so the state is Insert and not Edit.
    company.edit();
    EXPECT_EQ(company.state(), DataSetState::Insert);
    company.fieldByName(QStringLiteral("firmenname"))->setAsString(QStringLiteral("Muster GmbH"));
    company.fieldByName(QStringLiteral("Ort"))->setAsString(QStringLiteral("Köln"));
    company.post();
    // Closing drops what has not been posted, so whatever the query finds afterwards was written
    // by the post.
    company.close();
    const auto rows = store.query(QStringLiteral("SELECT StamID, Firmenname, Ort, Branche FROM Stammdaten"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0][0].isValid()) << "StamID stays empty";
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("Muster GmbH"));
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("Köln"));
    EXPECT_FALSE(rows[0][3].isValid());
}

// Neither INSERT gives a StamID, so the two records cannot be told apart by it. An UPDATE that
// picked its row by StamID would hit none of them, or both with IS NULL; the expected result needs
// the row to be addressed in another way.
TEST_F(TableTest, withTwoCompanyRecordsOnlyTheFirstIsReadAndWritten)
{
    store.exec(QStringLiteral("INSERT INTO Stammdaten (Firmenname) VALUES ('Erste'); "
                              "INSERT INTO Stammdaten (Firmenname) VALUES ('Zweite')"));
    Table company(&db, QStringLiteral("Stammdaten"));
    company.open();
    EXPECT_EQ(company.fieldByName(QStringLiteral("Firmenname"))->asString(), QStringLiteral("Erste"));
    company.edit();
    company.fieldByName(QStringLiteral("Firmenname"))->setAsString(QStringLiteral("Neu"));
    company.post();
    const auto rows = store.query(QStringLiteral("SELECT Firmenname FROM Stammdaten ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("Neu"));
    EXPECT_EQ(rows[1][0].toString(), QStringLiteral("Zweite"));
}

// The keys are laid so that other orders show up: insertion order would give 1, 7, 3, 5 and the
// order of the names 5, 3, 1, 7.
TEST_F(TableTest, rowsComeInAscendingKeyOrder)
{
    store.exec(QStringLiteral("INSERT INTO Art (ID, Art) VALUES (7, 'Sieben'); INSERT INTO Art (ID, Art) VALUES (3, 'Drei'); "
                              "INSERT INTO Art (ID, Art) VALUES (5, 'AAA')"));
    accounts.open();
    EXPECT_EQ(walk(accounts, QStringLiteral("ID")), (QStringList{"1", "3", "5", "7"}));
}

// Rows count from 0, here Einnahmen at 0 and Miete at 1. Stepping onto the last row does not set
// eof(); it takes one more next() that finds nothing, and the current row then stays where it is.
// A loop testing eof() after next() thus still handles the last row.
TEST_F(TableTest, walkEndsPastTheLastRowAndBackAtTheFirst)
{
    store.addAccount(QStringLiteral("Miete"));
    accounts.open();
    EXPECT_TRUE(accounts.bof());
    EXPECT_FALSE(accounts.eof());
    EXPECT_EQ(accounts.recNo(), 0);
    accounts.next();
    EXPECT_EQ(accounts.recNo(), 1);
    EXPECT_FALSE(accounts.eof());
    accounts.next();
    EXPECT_TRUE(accounts.eof());
    EXPECT_EQ(accounts.fieldByName(QStringLiteral("Art"))->asString(), QStringLiteral("Miete")) << "stays on the last row";
    // One step back is enough to clear eof(). After the second prior() the table is at row 0 with
    // bof() set.
    accounts.prior();
    EXPECT_FALSE(accounts.eof());
    accounts.prior();
    EXPECT_TRUE(accounts.bof());
    EXPECT_EQ(accounts.recNo(), 0);
    // Unlike a next() that arrives on the last row, last() sets eof() at once.
    accounts.last();
    EXPECT_TRUE(accounts.eof());
    EXPECT_EQ(accounts.recNo(), 1);
    accounts.moveTo(0);
    EXPECT_EQ(accounts.fieldByName(QStringLiteral("Art"))->asString(), QStringLiteral("Einnahmen"));
}

// insert() puts the new row at the current index and append() puts it behind the last one. Until
// the post the row exists only in the view, which already counts it.
TEST_F(TableTest, insertOpensANewRowAtTheCurrentPlaceAndPostGivesItItsKey)
{
    store.addAccount(QStringLiteral("Miete"));
    accounts.open();
    accounts.next();
    accounts.insert();
    EXPECT_EQ(accounts.state(), DataSetState::Insert);
    // The new row takes index 1 and pushes Miete to 2, which makes three rows in the view while
    // the store still has two.
    EXPECT_EQ(accounts.recNo(), 1);
    EXPECT_EQ(accounts.recordCount(), 3);
    // A fresh row counts as unchanged until a field is written; this is what later decides between
    // dropping and posting it.
    EXPECT_FALSE(accounts.modified());
    accounts.fieldByName(QStringLiteral("Art"))->setAsString(QStringLiteral("Porto"));
    EXPECT_TRUE(accounts.modified());
    accounts.post();
    EXPECT_EQ(accounts.state(), DataSetState::Browse);
    // Its key is 3 and that of Miete behind it is 2, so the view is not sorted by key again after
    // a post.
    EXPECT_EQ(accounts.recNo(), 1) << "the new row keeps its place";
    EXPECT_EQ(accounts.fieldByName(QStringLiteral("ID"))->asInteger(), 3);
    EXPECT_EQ(store.query(QStringLiteral("SELECT Art FROM Art WHERE ID = 3")).at(0).at(0).toString(), QStringLiteral("Porto"));
    // Three rows are stored now, so the appended one gets index 3. The cancel removes it and
    // returns to index 1, not to the last row.
    accounts.append();
    EXPECT_EQ(accounts.recNo(), 3);
    accounts.cancel();
    EXPECT_EQ(accounts.recordCount(), 3);
    EXPECT_EQ(accounts.recNo(), 1) << "cancel goes back to the row where the insert began";
}

// A field setter enters the Edit state by itself, without a call of edit(). The cancel then
// restores the value that was read.
TEST_F(TableTest, writingAFieldWhileBrowsingStartsAnEdit)
{
    accounts.open();
    accounts.fieldByName(QStringLiteral("Art"))->setAsString(QStringLiteral("Erlöse"));
    EXPECT_EQ(accounts.state(), DataSetState::Edit);
    EXPECT_TRUE(accounts.modified());
    accounts.cancel();
    EXPECT_EQ(accounts.fieldByName(QStringLiteral("Art"))->asString(), QStringLiteral("Einnahmen"));
    EXPECT_EQ(accounts.state(), DataSetState::Browse);
}

// editing() covers both the Edit and the Insert state and can be asked of a closed table too,
// where it is false.
TEST_F(TableTest, editingHoldsFromAnEditOrInsertUntilThePostOrCancel)
{
    EXPECT_FALSE(accounts.editing()) << "closed";
    accounts.open();
    EXPECT_FALSE(accounts.editing());
    accounts.edit();
    EXPECT_TRUE(accounts.editing());
    accounts.cancel();
    EXPECT_FALSE(accounts.editing());
    accounts.append();
    EXPECT_TRUE(accounts.editing());
    accounts.fieldByName(QStringLiteral("Art"))->setAsString(QStringLiteral("Zinsen"));
    accounts.post();
    EXPECT_FALSE(accounts.editing());
}

// The refusal comes before the automatic edit starts; otherwise the failed write would leave the
// table in Edit with nothing changed.
TEST_F(TableTest, keyFieldRefusesToBeWritten)
{
    accounts.open();
    EXPECT_THROW(accounts.fieldByName(QStringLiteral("ID"))->setAsInteger(9), EDatabaseError);
    EXPECT_EQ(accounts.state(), DataSetState::Browse);
}

// Values set in afterInsert count as changes like typed ones, so modified() holds before the user
// does anything and leaving the row stores it. 37742 is the day count of 1 May 2003.
TEST_F(TableTest, newRowWithDefaultsFromAfterInsertCountsAsChangedAndIsPostedByAMove)
{
    auto journal = makeJournal();
    journal->afterInsert = [](Table &t) {
        t.fieldByName(QStringLiteral("ArtRechnung"))->setAsInteger(1);
        t.fieldByName(QStringLiteral("Zahlungseingang"))->setAsDateTime(37742);
    };
    journal->open();
    journal->insert();
    EXPECT_TRUE(journal->modified());
    journal->first();
    EXPECT_EQ(journal->state(), DataSetState::Browse);
    const auto rows = store.query(QStringLiteral("SELECT ArtRechnung, Zahlungseingang, Fima, netto FROM Rechnungen"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), 1);
    EXPECT_EQ(rows[0][1].toDouble(), 37742.0);
    EXPECT_FALSE(rows[0][2].isValid());
    EXPECT_EQ(rows[0][3].toInt(), 0) << "an unset Yes/No value is stored as No";
}

// Switching the filter settles the pending row first: an untouched new row vanishes, a changed row
// is posted. The range includes both ends, so the booking of day 37742 lies just inside it and
// stays visible.
TEST_F(TableTest, unchangedNewRowIsDroppedAndChangedOnePostedWhenTheFilterSwitches)
{
    store.addBooking(QStringLiteral("Alt"), 1, 37742, 37742, 10000);
    auto journal = makeJournal();
    journal->setFilter(QStringLiteral("[Zahlungseingang]>=37742 and [Zahlungseingang]<=37772"));
    journal->setFiltered(true);
    journal->open();
    journal->insert();
    // Nothing was written into the new row, so this switch drops it and the store keeps its one
    // booking.
    journal->setFiltered(false);
    journal->setFiltered(true);
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Rechnungen")).at(0).at(0).toInt(), 1);
    EXPECT_EQ(journal->recordCount(), 1);

    // The current row is the stored booking again, so this write starts an edit of it, which the
    // next switch posts as an UPDATE.
    journal->fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("Geändert"));
    journal->setFiltered(false);
    EXPECT_EQ(journal->state(), DataSetState::Browse);
    EXPECT_EQ(store.query(QStringLiteral("SELECT Fima FROM Rechnungen")).at(0).at(0).toString(), QStringLiteral("Geändert"));
}

// Abort() raises EAbort, which insert() and append() pass on to the caller. The veto is asked
// before the view gets its new row, so count, position and state are untouched and afterInsert is
// not called.
TEST_F(TableTest, beforeInsertVetoLeavesTheTableOnItsRowInBrowseMode)
{
    store.addAccount(QStringLiteral("Miete"));
    accounts.open();
    accounts.next();
    int afterInsertCalls = 0;
    accounts.beforeInsert = [](Table &) { Abort(); };
    accounts.afterInsert = [&](Table &) { ++afterInsertCalls; };
    EXPECT_THROW(accounts.insert(), EAbort);
    EXPECT_THROW(accounts.append(), EAbort);
    EXPECT_EQ(accounts.state(), DataSetState::Browse);
    EXPECT_EQ(accounts.recNo(), 1);
    EXPECT_EQ(accounts.recordCount(), 2);
    EXPECT_EQ(afterInsertCalls, 0);
}

// The order is post first, then beforeInsert, so the handler sees the Browse state. A veto stops
// only the new row; the change posted before it stays in the store.
TEST_F(TableTest, insertPostsAPendingChangeBeforeAskingBeforeInsert)
{
    accounts.open();
    accounts.fieldByName(QStringLiteral("Art"))->setAsString(QStringLiteral("Erlöse"));
    // Starts as Inactive, a state the handler cannot see on an open table, so the check fails if
    // the handler is not called.
    DataSetState stateSeen = DataSetState::Inactive;
    accounts.beforeInsert = [&](Table &t) {
        stateSeen = t.state();
        Abort();
    };
    EXPECT_THROW(accounts.insert(), EAbort);
    EXPECT_EQ(stateSeen, DataSetState::Browse);
    EXPECT_EQ(store.query(QStringLiteral("SELECT Art FROM Art WHERE ID = 1")).at(0).at(0).toString(), QStringLiteral("Erlöse"));
}

// On an empty view both edit() and a field write turn into an insert, so a veto in beforeInsert
// stops them as well. Code that forbids new rows needs no second guard for this case.
TEST_F(TableTest, editOnAnEmptyViewInsertsThroughBeforeInsert)
{
    store.exec(QStringLiteral("DELETE FROM Art"));
    accounts.open();
    accounts.beforeInsert = [](Table &) { Abort(); };
    EXPECT_THROW(accounts.edit(), EAbort);
    EXPECT_THROW(accounts.fieldByName(QStringLiteral("Art"))->setAsString(QStringLiteral("x")), EAbort);
    EXPECT_TRUE(accounts.isEmpty());
    EXPECT_EQ(accounts.state(), DataSetState::Browse);
}

// beforePost runs before anything reaches the store. After the veto the typed text is still in the
// field, and the user can go on from there.
TEST_F(TableTest, beforePostVetoKeepsTheEdit)
{
    accounts.open();
    accounts.beforePost = [](Table &) { Abort(); };
    accounts.fieldByName(QStringLiteral("Art"))->setAsString(QStringLiteral("Erlöse"));
    EXPECT_THROW(accounts.post(), EAbort);
    EXPECT_EQ(accounts.state(), DataSetState::Edit);
    EXPECT_EQ(accounts.fieldByName(QStringLiteral("Art"))->asString(), QStringLiteral("Erlöse"));
    EXPECT_EQ(store.query(QStringLiteral("SELECT Art FROM Art WHERE ID = 1")).at(0).at(0).toString(), QStringLiteral("Einnahmen"));
}

// A trigger makes SQLite refuse the INSERT. The post must change neither state nor values before
// the store has accepted the row, so that the same post can be repeated once the cause is gone.
TEST_F(TableTest, failedPostKeepsTheRowInInsertModeWithItsValues)
{
    store.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Rechnungen BEGIN SELECT RAISE(ABORT, 'Buchung gesperrt'); END"));
    auto journal = makeJournal();
    journal->open();
    journal->insert();
    journal->fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("Bürobedarf"));
    journal->fieldByName(QStringLiteral("netto"))->setAsBoolean(true);
    try {
        journal->post();
        FAIL() << "post must fail";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Buchung gesperrt"))) << e.message().toStdString();
    }
    EXPECT_EQ(journal->state(), DataSetState::Insert);
    EXPECT_EQ(journal->fieldByName(QStringLiteral("Fima"))->asString(), QStringLiteral("Bürobedarf"));
    EXPECT_TRUE(journal->fieldByName(QStringLiteral("netto"))->asBoolean());

    store.exec(QStringLiteral("DROP TRIGGER refuse"));
    journal->post();
    EXPECT_EQ(journal->state(), DataSetState::Browse);
    EXPECT_EQ(store.query(QStringLiteral("SELECT Fima, netto FROM Rechnungen")).at(0).at(1).toInt(), 1);
}

TEST_F(TableTest, failedUpdateKeepsTheRowInEditMode)
{
    store.addBooking(QStringLiteral("Alt"), 1, 37742, 37742, 10000);
    store.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Rechnungen BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    auto journal = makeJournal();
    journal->open();
    journal->fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("Neu"));
    EXPECT_THROW(journal->post(), EDatabaseError);
    EXPECT_EQ(journal->state(), DataSetState::Edit);
    EXPECT_EQ(journal->fieldByName(QStringLiteral("Fima"))->asString(), QStringLiteral("Neu"));
    // With one row next() has nowhere to go, but it posts before it looks, so the error reaches
    // the caller and the edit is not lost.
    EXPECT_THROW(journal->next(), EDatabaseError) << "a move posts first and stops when that fails";
    EXPECT_EQ(journal->state(), DataSetState::Edit);
}

// Rows are Einnahmen, A, B, C at 0 to 3. Deleting B at 2 lets C move up to 2. Deleting C there
// leaves no index 2, so the table steps back to A at 1.
TEST_F(TableTest, deleteRemovesTheRowAndStandsOnTheSameIndex)
{
    for (const char *name : {"A", "B", "C"})
        store.addAccount(QString::fromLatin1(name));
    accounts.open();
    accounts.moveTo(2);
    accounts.deleteRecord();
    EXPECT_EQ(accounts.fieldByName(QStringLiteral("Art"))->asString(), QStringLiteral("C"));
    accounts.last();
    accounts.deleteRecord();
    EXPECT_EQ(accounts.fieldByName(QStringLiteral("Art"))->asString(), QStringLiteral("A")) << "on the new last row";
    EXPECT_EQ(store.query(QStringLiteral("SELECT group_concat(Art) FROM Art")).at(0).at(0).toString(), QStringLiteral("Einnahmen,A"));
}

TEST_F(TableTest, beforeDeleteVetoKeepsTheRow)
{
    accounts.open();
    // The handler reads the key through the table, so beforeDelete has to run while the row to be
    // deleted is still the current one.
    accounts.beforeDelete = [](Table &t) {
        if (t.fieldByName(QStringLiteral("id"))->asInteger() == 1)
            Abort();
    };
    EXPECT_THROW(accounts.deleteRecord(), EAbort);
    EXPECT_EQ(accounts.recordCount(), 1);
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Art")).at(0).at(0).toInt(), 1);
}

// The row is not in the store yet, so deleteRecord() cancels the insert without asking
// beforeDelete and without sending a DELETE.
TEST_F(TableTest, deleteOfAPendingNewRowOnlyCancelsIt)
{
    accounts.open();
    bool asked = false;
    accounts.beforeDelete = [&](Table &) { asked = true; };
    accounts.append();
    accounts.fieldByName(QStringLiteral("Art"))->setAsString(QStringLiteral("Neu"));
    accounts.deleteRecord();
    EXPECT_FALSE(asked);
    EXPECT_EQ(accounts.recordCount(), 1);
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Art")).at(0).at(0).toInt(), 1);
}

// Closing is the opposite of a move here: a move posts a pending change, while close() throws it
// away without an error.
TEST_F(TableTest, closeDiscardsAnUnpostedChange)
{
    accounts.open();
    accounts.fieldByName(QStringLiteral("Art"))->setAsString(QStringLiteral("Erlöse"));
    accounts.close();
    EXPECT_EQ(store.query(QStringLiteral("SELECT Art FROM Art")).at(0).at(0).toString(), QStringLiteral("Einnahmen"));
}

// The current row is found again by key, not by index. B has index 2 before the refresh and 1
// after it, because A in front of it is gone; keeping index 2 would point past the end.
TEST_F(TableTest, refreshShowsCurrentRowsAndKeepsTheCurrentKey)
{
    const qint64 a = store.addAccount(QStringLiteral("A"));
    store.addAccount(QStringLiteral("B"));
    accounts.open();
    accounts.moveTo(2);
    store.exec(QStringLiteral("DELETE FROM Art WHERE ID = %1; UPDATE Art SET Art = 'Bneu' WHERE Art = 'B'").arg(a));
    accounts.refresh();
    EXPECT_EQ(accounts.recordCount(), 2);
    EXPECT_EQ(accounts.fieldByName(QStringLiteral("Art"))->asString(), QStringLiteral("Bneu"));
}

// Both ways into a change are refused with an error, and the state stays Browse, so there is
// nothing to cancel afterwards.
TEST_F(TableTest, readOnlyTableRefusesChanges)
{
    accounts.setReadOnly(true);
    accounts.open();
    EXPECT_THROW(accounts.edit(), EDatabaseError);
    EXPECT_THROW(accounts.insert(), EDatabaseError);
    EXPECT_EQ(accounts.state(), DataSetState::Browse);
}
