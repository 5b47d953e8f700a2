// Applying a filter in one step: the same outcome as switching off, setting the text, switching on.
#include "tablefixture.h"

#include "base/exceptions.h"

namespace {

class ApplyFilterTest : public TableTest
{
protected:
    void SetUp() override
    {
        // Runs first because the lines below already use the store and the accounts.
        TableTest::SetUp();
        // The days are chosen for the filters: 37742 to 37772 lets just Mai (37745) through, 37700
        // to 37800 all three.
        store.addBooking(QStringLiteral("April"), 1, 37730, 37730, 100);
        store.addBooking(QStringLiteral("Mai"), 1, 37745, 37745, 100);
        store.addBooking(QStringLiteral("Juni"), 1, 37780, 37780, 100);
        accounts.open();
        journal = makeJournal();
    }
    // As a member of the derived fixture it is destroyed before the members of TableTest. SetUp
    // leaves it closed; the tests open it when they need to.
    std::unique_ptr<Table> journal;
};

TEST_F(ApplyFilterTest, readsTheRowsOfTheNewTextAndStandsOnTheFirst)
{
    journal->open();
    journal->applyFilter(QStringLiteral("[Zahlungseingang]>=37742 and [Zahlungseingang]<=37772"));
    EXPECT_TRUE(journal->filtered());
    EXPECT_EQ(journal->recNo(), 0);
    EXPECT_EQ(walk(*journal, QStringLiteral("Fima")), QStringList{QStringLiteral("Mai")});
    journal->applyFilter(QStringLiteral("[Zahlungseingang]>=37700 and [Zahlungseingang]<=37800"));
    EXPECT_EQ(walk(*journal, QStringLiteral("Fima")).size(), 3);
}

TEST_F(ApplyFilterTest, postsAChangedRowAndDropsAnUnchangedNewOneFirst)
{
    journal->open();
    journal->applyFilter(QStringLiteral("[Zahlungseingang]>=37742 and [Zahlungseingang]<=37772"));
    journal->edit();
    journal->fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("Mai geändert"));
    // The text is the same as before, yet the call must still post the pending edit.
    journal->applyFilter(QStringLiteral("[Zahlungseingang]>=37742 and [Zahlungseingang]<=37772"));
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Rechnungen WHERE Fima='Mai geändert'")).at(0).at(0).toInt(), 1);
    // The new row has no field set, so it is dropped and the count stays at three.
    journal->insert();
    journal->applyFilter(QStringLiteral("[Zahlungseingang]>=37700 and [Zahlungseingang]<=37800"));
    EXPECT_EQ(store.query(QStringLiteral("SELECT count(*) FROM Rechnungen")).at(0).at(0).toInt(), 3);
    EXPECT_EQ(journal->state(), DataSetState::Browse);
}

// The refused text must not replace the old one, nor leave the table without its rows.
TEST_F(ApplyFilterTest, aBadTextLeavesTheFilterAndTheRowsAsTheyWere)
{
    journal->open();
    const QString good = QStringLiteral("[Zahlungseingang]>=37742 and [Zahlungseingang]<=37772");
    journal->applyFilter(good);
    EXPECT_THROW(journal->applyFilter(QStringLiteral("[Zahlungseingang]>=1 or 1=1")), EDatabaseError);
    EXPECT_EQ(journal->filter(), good);
    EXPECT_EQ(walk(*journal, QStringLiteral("Fima")), QStringList{QStringLiteral("Mai")});
}

TEST_F(ApplyFilterTest, onAClosedTableTheTextTakesEffectAtOpen)
{
    // Setting the filter does not open the table. At open just Juni, on day 37780, lies past
    // 37775.
    journal->applyFilter(QStringLiteral("[Zahlungseingang]>=37775"));
    EXPECT_FALSE(journal->active());
    journal->open();
    EXPECT_EQ(walk(*journal, QStringLiteral("Fima")), QStringList{QStringLiteral("Juni")});
}

} // namespace
