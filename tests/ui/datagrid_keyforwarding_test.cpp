// Keys that reach the grid while its cell editor is open.
#include "datagrid_fixture.h"

namespace {

using GridKeyForwardingTest = GridTest;

TEST_F(GridKeyForwardingTest, aKeyTheEditorLeavesUnhandledDoesNotBounceBackForever)
{
    store.addBooking(QStringLiteral("alt"), 1, 37750, 37750, 100);
    start();
    QTest::keyClicks(grid, QStringLiteral("N"));
    ASSERT_NE(grid->editor(), nullptr);
    // A modifier alone, as sent before a capital letter: the line edit ignores it.
    QTest::keyPress(grid, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyRelease(grid, Qt::Key_Shift, Qt::NoModifier);
    QTest::keyClicks(grid, QStringLiteral("eu"));
    QTest::keyClick(grid, Qt::Key_Return);
    journal->post();
    EXPECT_EQ(store.query(QStringLiteral("SELECT Fima FROM Rechnungen")).at(0).at(0).toString(), QStringLiteral("Neu"));
}

} // namespace
