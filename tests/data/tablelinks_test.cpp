// Lookup, master-detail, calculated fields and the data source between a table and its views.
#include "tablefixture.h"

#include "base/exceptions.h"
#include "data/datasource.h"

// Checks what passes between a table and whatever hangs on it. A move, state change or reread in a
// table goes to its DataSource, which hands it to the attached DataLinks and to detail tables that
// use it as master source. Lookup fields read the other table's rows in memory, and calculated
// fields are filled by a handler as rows are fetched. The fixture's accounts table serves in turn
// as lookup table, master and observed table, and starts with the single account "Einnahmen"; it
// is closed until a test opens it. The last test takes the chain apart in different orders.
TEST_F(TableTest, lookupFieldShowsTheAccountNameAndEmptyForAMissingAccount)
{
    const qint64 rent = store.addAccount(QStringLiteral("Miete"));
    store.addBooking(QStringLiteral("Juni"), int(rent), 37750, 37750, 10000);
    // No account 77 exists, so the lookup finds nothing: valueAt gives an invalid QVariant and
    // asString an empty text. The booking still counts as a row, unlike in an inner join.
    store.addBooking(QStringLiteral("verwaist"), 77, 37750, 37750, 10000);
    accounts.open();
    auto journal = makeJournal();
    journal->open();
    Field *lookup = journal->fieldByName(QStringLiteral("LU_ArtRechnung"));
    EXPECT_EQ(lookup->displayText(), QStringLiteral("Miete"));
    // valueAt reads row 1 while row 0 stays current, which is why next() is still needed before
    // the field itself shows the orphan.
    EXPECT_EQ(journal->valueAt(1, lookup->index()), QVariant());
    journal->next();
    EXPECT_EQ(lookup->asString(), QString());
    EXPECT_EQ(journal->recordCount(), 2);

    store.exec(QStringLiteral("UPDATE Art SET Art = 'Pacht' WHERE ID = %1").arg(rent));
    EXPECT_EQ(journal->valueAt(0, lookup->index()).toString(), QStringLiteral("Miete")) << "the lookup table is in memory";
    // Refreshing the lookup table is enough: the journal shows the new name without a reread of
    // its own, and loses it again once that table is closed.
    accounts.refresh();
    EXPECT_EQ(journal->valueAt(0, lookup->index()).toString(), QStringLiteral("Pacht"));
    accounts.close();
    EXPECT_EQ(journal->valueAt(0, lookup->index()), QVariant());
}

// Setting the name alone puts the journal into Edit and writes the matching account's key to
// ArtRechnung. The lookup field then shows the name for the new key before the post; the store
// gets the key, not the name. With two accounts called "Porto" the first one wins.
TEST_F(TableTest, choosingANameInTheLookupFieldSetsTheKey)
{
    store.addAccount(QStringLiteral("Miete"));
    const qint64 twin = store.addAccount(QStringLiteral("Porto"));
    store.addAccount(QStringLiteral("Porto"));
    store.addBooking(QStringLiteral("x"), 1, 37750, 37750, 10000);
    accounts.open();
    auto journal = makeJournal();
    journal->open();
    journal->fieldByName(QStringLiteral("LU_ArtRechnung"))->setText(QStringLiteral("Porto"));
    EXPECT_EQ(journal->state(), DataSetState::Edit);
    EXPECT_EQ(journal->fieldByName(QStringLiteral("ArtRechnung"))->asInteger(), twin) << "the first row of that name";
    EXPECT_EQ(journal->fieldByName(QStringLiteral("LU_ArtRechnung"))->asString(), QStringLiteral("Porto"));
    journal->post();
    EXPECT_EQ(store.query(QStringLiteral("SELECT ArtRechnung FROM Rechnungen")).at(0).at(0).toLongLong(), twin);
}

TEST_F(TableTest, detailAccountFollowsTheCurrentBooking)
{
    const qint64 rent = store.addAccount(QStringLiteral("Miete"));
    store.addBooking(QStringLiteral("Einnahme"), 1, 37750, 37750, 10000);
    store.addBooking(QStringLiteral("Miete Mai"), int(rent), 37750, 37750, 10000);
    store.addBooking(QStringLiteral("verwaist"), 77, 37750, 37750, 10000);
    store.addBooking(QStringLiteral("ohne Konto"), 0, 37750, 37750, 10000);
    // A NULL link value is a case of its own beside the key 77 that has no account; both must give
    // an empty detail, the two "-" entries below.
    store.exec(QStringLiteral("UPDATE Rechnungen SET ArtRechnung = NULL WHERE Fima = 'ohne Konto'"));
    Table journal(&db, QStringLiteral("Rechnungen"));
    DataSource journalSource(&journal);
    Table account(&db, QStringLiteral("Art"));
    account.setMasterSource(&journalSource);
    // The left name is the detail's column, the right one the master's. Here the account is the
    // detail, so its ID follows the booking's ArtRechnung; the next test links the other way
    // round.
    account.setMasterFields(QStringLiteral("ID -> ArtRechnung"));
    journal.open();
    account.open();
    QStringList names;
    journal.first();
    while (!journal.eof()) {
        names << (account.isEmpty() ? QStringLiteral("-") : account.fieldByName(QStringLiteral("Art"))->asString());
        journal.next();
    }
    EXPECT_EQ(names, (QStringList{"Einnahmen", "Miete", "-", "-"}));
    journal.setFilter(QStringLiteral("[ArtRechnung]=99"));
    journal.setFiltered(true);
    EXPECT_TRUE(account.isEmpty()) << "an empty master gives an empty detail";
    // With the filter off the master stands on its first booking again, and the detail follows
    // without being reopened. Closing the master then empties it.
    journal.setFiltered(false);
    EXPECT_EQ(account.fieldByName(QStringLiteral("Art"))->asString(), QStringLiteral("Einnahmen"));
    journal.close();
    EXPECT_TRUE(account.isEmpty());
}

// Link and filter must both hold for a row. On "Miete" the link gives M1, M-netto and M2, and the
// filter drops M-netto; on "Einnahmen" E-Juni falls out, as its payment day 37780 is past 37772.
TEST_F(TableTest, detailBookingsOfEachAccountPassTheirFilter)
{
    addAccountsWithBookings();
    DataSource accountSource(&accounts);
    auto bookings = makeJournal();
    bookings->setMasterSource(&accountSource);
    bookings->setMasterFields(QStringLiteral("ArtRechnung -> ID"));
    bookings->setReadOnly(true);
    // The detail is opened and filtered while its master is still closed; its rows come once
    // accounts opens and moves.
    bookings->open();
    bookings->setFiltered(false);
    bookings->setFilter(QStringLiteral("[Zahlungseingang] >= 37742AND [Zahlungseingang] <= 37772AND [netto] = false"));
    bookings->setFiltered(true);
    accounts.open();
    QStringList groups;
    accounts.first();
    while (!accounts.eof()) {
        groups << accounts.fieldByName(QStringLiteral("Art"))->asString() + QLatin1Char(':')
                      + TableTest::walk(*bookings, QStringLiteral("Fima")).join(QLatin1Char(','));
        accounts.next();
    }
    EXPECT_EQ(groups, (QStringList{"Einnahmen:E1", "Miete:M1,M2", "leer:"}));
}

TEST_F(TableTest, calculatedFieldsAreFilledPerRowWithoutAnEdit)
{
    store.addAccount(QStringLiteral("Miete"));
    Table statement(&db, QStringLiteral("Art"));
    statement.addField(QStringLiteral("ID"), FieldType::AutoInc);
    statement.addField(QStringLiteral("Art"), FieldType::String, 50);
    Field *sumIn = statement.addCalculatedField(QStringLiteral("CAL_SumIn"), FieldType::Currency);
    statement.addCalculatedField(QStringLiteral("CAL_SumOut"), FieldType::Currency);
    int factor = 1;
    std::vector<DataSetState> states;
    // The handler runs in the CalcFields state, in which setAsFloat fills the field without
    // starting an edit. Its fieldByName reads the row being calculated, not necessarily the
    // current one, so valueAt(1) gets the value of the second account.
    statement.onCalcFields = [&](Table &t) {
        states.push_back(t.state());
        const qint32 id = t.fieldByName(QStringLiteral("ID"))->asInteger();
        t.fieldByName(QStringLiteral("CAL_SumIn"))->setAsFloat(id == 1 ? 10.5 * factor : 0);
        t.fieldByName(QStringLiteral("CAL_SumOut"))->setAsFloat(id == 1 ? 0 : 2.25 * factor);
    };
    statement.open();
    EXPECT_EQ(statement.state(), DataSetState::Browse);
    EXPECT_FALSE(states.empty());
    for (DataSetState s : states)
        EXPECT_EQ(s, DataSetState::CalcFields);
    EXPECT_EQ(statement.valueAt(0, sumIn->index()), QVariant(10.5));
    EXPECT_EQ(statement.valueAt(1, sumIn->index()), QVariant(0.0));
    EXPECT_EQ(statement.fieldByName(QStringLiteral("CAL_SumOut"))->displayText(), QStringLiteral("0,00 €"));

    factor = 2; // a new walk fetches the rows afresh
    statement.first();
    // 10.5 times the new factor 2 gives 21.0 on the first account, and 2.25 times 2 gives 4.5 on
    // the second; values kept from the open would still be 10.5 and 2.25.
    EXPECT_EQ(sumIn->asFloat(), 21.0);
    statement.next();
    EXPECT_EQ(statement.fieldByName(QStringLiteral("CAL_SumOut"))->asFloat(), 4.5);
    EXPECT_EQ(statement.state(), DataSetState::Browse);
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Art")).at(0).at(0).toInt(), 2);
}

TEST_F(TableTest, viewsHearMovesStateChangesAndRereads)
{
    store.addAccount(QStringLiteral("Miete"));
    struct Listener : DataLink
    {
        QStringList heard;
        void activeChanged() override { heard << QStringLiteral("active"); }
        void dataSetChanged() override { heard << QStringLiteral("changed"); }
        void dataSetScrolled() override { heard << QStringLiteral("scrolled"); }
        void stateChanged() override { heard << QStringLiteral("state"); }
    } listener;
    DataSource source(&accounts);
    listener.setDataSource(&source);
    // Drops whatever attaching reported, so that only the notices of the open are looked at.
    listener.heard.clear();
    accounts.open();
    EXPECT_TRUE(listener.heard.contains(QStringLiteral("active")));
    listener.heard.clear();
    accounts.next();
    // A plain move must send this one notice and no other; a "changed" as well would make views
    // rebuild on each step. The same strictness holds for edit() below.
    EXPECT_EQ(listener.heard, QStringList{"scrolled"});
    listener.heard.clear();
    accounts.edit();
    EXPECT_EQ(listener.heard, QStringList{"state"});
    listener.heard.clear();
    accounts.cancel();
    accounts.refresh();
    // Cancel and refresh are heard together, so only the presence of both notices is checked, not
    // their order or number.
    EXPECT_TRUE(listener.heard.contains(QStringLiteral("changed")));
    EXPECT_TRUE(listener.heard.contains(QStringLiteral("state")));
}

// post() first asks the links to write their pending editor contents through updateData. When one
// throws, the error reaches the caller, the table stays in Edit with the input kept open for
// correction, and nothing is stored.
TEST_F(TableTest, viewFailingToWriteItsEditorStopsThePost)
{
    struct Editor : DataLink
    {
        void updateData() override { throw EConvertError(QStringLiteral("'x' ist kein gültiges Datum")); }
    } editor;
    DataSource source(&accounts);
    editor.setDataSource(&source);
    accounts.open();
    accounts.fieldByName(QStringLiteral("Art"))->setAsString(QStringLiteral("Erlöse"));
    EXPECT_THROW(accounts.post(), EConvertError);
    EXPECT_EQ(accounts.state(), DataSetState::Edit);
    EXPECT_EQ(store.query(QStringLiteral("SELECT Art FROM Art")).at(0).at(0).toString(), QStringLiteral("Einnahmen"));
}

// Each block destroys one member of the chain early. The survivors must have dropped their
// pointers to it, because the following moves would otherwise notify a dead object.
TEST_F(TableTest, linksSourcesAndTablesMayBeDestroyedInAnyOrder)
{
    struct Listener : DataLink
    {
        int heard = 0;
        void dataSetScrolled() override { ++heard; }
    };
    accounts.open();
    {
        auto source = std::make_unique<DataSource>(&accounts);
        Listener link;
        link.setDataSource(source.get());
        source.reset();
        EXPECT_EQ(link.dataSource(), nullptr);
        accounts.first();
    }
    {
        DataSource source(&accounts);
        auto link = std::make_unique<Listener>();
        link->setDataSource(&source);
        link.reset();
        accounts.first();
    }
    {
        auto table = std::make_unique<Table>(&db, QStringLiteral("Art"));
        DataSource source(table.get());
        Listener link;
        link.setDataSource(&source);
        table->open();
        table.reset();
        EXPECT_EQ(source.dataSet(), nullptr);
        EXPECT_EQ(link.dataSet(), nullptr);
    }
    {
        Table detail(&db, QStringLiteral("Rechnungen"));
        auto master = std::make_unique<DataSource>(&accounts);
        detail.setMasterSource(master.get());
        detail.setMasterFields(QStringLiteral("ArtRechnung -> ID"));
        detail.open();
        // Losing the master source must not close the detail; it only stops following the
        // accounts.
        master.reset();
        accounts.first();
        EXPECT_TRUE(detail.active());
    }
}
