// The main window's drop-down lists and column titles in the widget style the program runs with.
#include "displayfixture.h"

#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>

namespace {

// Measures the drop-down lists as they open on the screen and compares pictures of texts that must
// not be cut. A test writes the settings file before it starts the program, then opens a list
// through a shared helper that returns pixel heights. The picture tests grab the same area at the
// real width and at a larger one, and expect equal images.
class DropDownsTest : public DisplayTest
{
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // With the entry for all accounts and the account already in the store, these six make the
        // eight entries of the selector.
        for (const char *name : {"Miete", "Telefon", "Porto", "Buero", "Reise", "Werbung"})
            store.addAccount(QString::fromLatin1(name));
        // Day 37745 is 4 May 2003, in the month the program starts in, so the journal has a row
        // whose account can be edited.
        store.addBooking(QStringLiteral("Eins"), 1, 37745, 37745, 100);
    }

    struct Opened
    {
        int rowHeight = 0;
        int viewportHeight = 0;
        int listHeight = 0;
    };

    static Opened open(QComboBox *list)
    {
        list->showPopup();
        ProcessEvents();
        // Gives the popup time to reach its final size on the real display before it is measured.
        QTest::qWait(50);
        Opened opened;
        if (!list->view()->isVisible()) {
            // A fatal assertion cannot be used in a function that returns a value. The zeros
            // returned instead fail the caller's comparison.
            ADD_FAILURE() << "the list did not open";
            return opened;
        }
        opened.rowHeight = list->view()->visualRect(list->model()->index(0, 0)).height();
        opened.viewportHeight = list->view()->viewport()->height();
        // The window around the view, so its height includes the frame that the viewport's height
        // leaves out.
        opened.listHeight = list->view()->window()->height();
        list->hidePopup();
        ProcessEvents();
        return opened;
    }
};

TEST_F(DropDownsTest, theAccountSelectorOpensTheRowsTheSettingsFileGives)
{
    writeIni("[sys]\nkontolookuplen=2\n");
    startActive();
    ASSERT_EQ(MainForm->ComboBox1->count(), 8);
    const Opened opened = open(MainForm->ComboBox1);
    EXPECT_EQ(opened.rowHeight, 16);
    EXPECT_EQ(opened.viewportHeight, 2 * 16);
    EXPECT_LT(opened.listHeight, 2 * 16 + 10) << "a frame around two rows, no more";
}

TEST_F(DropDownsTest, withoutTheKeyTheAccountSelectorOpensItsEightEntriesWithinFifteenRows)
{
    startActive();
    // Eight entries stay below the limit of fifteen, so the list is as high as its contents: 8 *
    // 16 = 128 pixels.
    EXPECT_EQ(open(MainForm->ComboBox1).viewportHeight, 8 * 16);
}

TEST_F(DropDownsTest, thePeriodSelectorsOpenEightRowsOfSixteenPixels)
{
    writeIni("");
    startActive();
    // The casts give both selectors one type, which the braced list needs.
    for (QComboBox *list : {static_cast<QComboBox *>(MainForm->ComboBox2), static_cast<QComboBox *>(MainForm->ComboBox3)}) {
        const Opened opened = open(list);
        EXPECT_EQ(opened.rowHeight, 16) << list->count() << " entries";
        EXPECT_EQ(opened.viewportHeight, 8 * 16) << list->count() << " entries";
    }
    const Opened quarters = open(MainForm->ComboBox4);
    EXPECT_EQ(quarters.viewportHeight, 4 * 16) << "four quarters, fewer than eight rows";
}

TEST_F(DropDownsTest, theJournalsAccountLookupOpensTheRowsTheSettingsFileGives)
{
    writeIni("[sys]\nkontolookuplen=3\n");
    startActive();
    ASSERT_EQ(MainForm->KTRechnungen1.recordCount(), 1);
    // The lookup is the cell's editor, so it exists only after F2 on the account column of an
    // existing row.
    MainForm->DBGrid1->setSelectedIndex(JournalGrid::Konto);
    key(Qt::Key_F2);
    auto *lookup = qobject_cast<QComboBox *>(MainForm->DBGrid1->editor());
    ASSERT_NE(lookup, nullptr);
    const Opened opened = open(lookup);
    EXPECT_EQ(opened.rowHeight, 16);
    EXPECT_EQ(opened.viewportHeight, 3 * 16);
}

// The selector's text at its own width against the same selector made wide: where the narrow
// one cuts or shortens the text, the pictures of the text differ.
TEST_F(DropDownsTest, everyMonthNameShowsWholeInTheMonthSelector)
{
    writeIni("");
    startActive();
    DropDownList *months = MainForm->ComboBox3;
    ASSERT_EQ(months->width(), 89);
    for (int m = 0; m < 12; ++m) {
        months->setCurrentIndex(m);
        const QRect text = months->textRect();
        // Taken at the narrow width and used for both grabs, so that the pictures have the same
        // size and differ only in what is drawn.
        const QRect area(text.left(), text.top(),
                         QFontMetrics(months->font()).horizontalAdvance(months->currentText()) + 1, text.height());
        const QImage narrow = months->grab(area).toImage();
        months->resize(200, months->height());
        const QImage wide = months->grab(area).toImage();
        // Back to the real width before the next month, whose text area is measured at the top of
        // the loop.
        months->resize(89, months->height());
        EXPECT_EQ(narrow, wide) << months->currentText().toStdString() << " does not show whole";
    }
}

TEST_F(DropDownsTest, theNettoTitleShowsWholeInItsColumn)
{
    writeIni("");
    startActive();
    DataGrid *grid = MainForm->DBGrid1;
    ASSERT_EQ(grid->columnWidth(JournalGrid::Netto), 27);
    auto title = [grid] {
        grid->viewport()->repaint();
        const QRect r = grid->titleRect(JournalGrid::Netto);
        // One pixel less than the column's width of 27 and one less than the title's height, so
        // the edge that moves when the column is widened stays out of the picture.
        return grid->viewport()->grab(QRect(r.left(), r.top(), 26, r.height() - 1)).toImage();
    };
    const QImage narrow = title();
    grid->setColumnWidth(JournalGrid::Netto, 60);
    EXPECT_EQ(narrow, title());
}

} // namespace
