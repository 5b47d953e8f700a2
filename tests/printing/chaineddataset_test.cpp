// Two data sets walked as one: the order of the rows and standing on a row again.
#include <gtest/gtest.h>

#include "printing/chaineddataset.h"
#include "printing/memorydataset.h"

namespace {

// Runs a chained set from first() through next() to eof() and gathers the texts of field Art,
// which leaves the set behind its last row. The tests join two in-memory sets as head and tail,
// fill them before or after joining, and compare the gathered texts with the head's rows followed
// by the tail's. The last test moves the set by hand and goes back to saved positions.
QStringList Walk(ChainedDataSet &set)
{
    QStringList texts;
    for (set.first(); !set.eof(); set.next())
        texts << set.displayText(QStringLiteral("Art"));
    return texts;
}

TEST(ChainedDataSets, walkTheHeadThenTheTail)
{
    MemoryDataSet head({QStringLiteral("Art")}), tail({QStringLiteral("Art")});
    head.addRow({QStringLiteral("Einnahmen")});
    head.addRow({QStringLiteral("Miete")});
    tail.addRow({QStringLiteral("Konto 17 (gelöscht)")});
    tail.addRow({QStringLiteral("ohne Konto")});
    ChainedDataSet set(&head, &tail);
    EXPECT_EQ(Walk(set), (QStringList{QStringLiteral("Einnahmen"), QStringLiteral("Miete"),
                                      QStringLiteral("Konto 17 (gelöscht)"), QStringLiteral("ohne Konto")}));
    EXPECT_TRUE(set.eof());
    EXPECT_TRUE(set.displayText(QStringLiteral("Art")).isEmpty());
}

TEST(ChainedDataSets, anEmptyHeadOrTailLeavesTheOtherAndAClosedHeadHasNoRows)
{
    MemoryDataSet head({QStringLiteral("Art")}), tail({QStringLiteral("Art")});
    tail.addRow({QStringLiteral("ohne Konto")});
    ChainedDataSet set(&head, &tail);
    EXPECT_EQ(Walk(set), QStringList{QStringLiteral("ohne Konto")});
    MemoryDataSet none({QStringLiteral("Art")});
    head.addRow({QStringLiteral("Einnahmen")});
    ChainedDataSet headOnly(&head, &none);
    EXPECT_EQ(Walk(headOnly), QStringList{QStringLiteral("Einnahmen")});
    // The tail stays open and still has its row, yet the set is at its end after first(): a closed
    // head ends the whole chain.
    head.setOpen(false);
    set.first();
    EXPECT_TRUE(set.eof());
}

TEST(ChainedDataSets, aPositionTakenInEitherPartLeadsBackToItsRow)
{
    MemoryDataSet head({QStringLiteral("Art")}), tail({QStringLiteral("Art")});
    head.addRow({QStringLiteral("Einnahmen")});
    head.addRow({QStringLiteral("Miete")});
    tail.addRow({QStringLiteral("Konto 9 (gelöscht)")});
    tail.addRow({QStringLiteral("ohne Konto")});
    ChainedDataSet set(&head, &tail);
    set.first();
    set.next();
    const int inHead = set.position();
    set.next();
    set.next();
    // The third next() stands on row 1 of the tail, counted from 0; position() has to tell it from
    // row 1 of the head, taken above.
    const int inTail = set.position();
    EXPECT_TRUE(set.inTail());
    EXPECT_EQ(set.tailPosition(), 1);
    set.setPosition(inHead);
    EXPECT_FALSE(set.inTail());
    EXPECT_EQ(set.displayText(QStringLiteral("Art")), QStringLiteral("Miete"));
    set.setPosition(inTail);
    EXPECT_EQ(set.displayText(QStringLiteral("Art")), QStringLiteral("ohne Konto"));
    set.next();
    EXPECT_TRUE(set.eof());
}

} // namespace
