// The drop-down list: how many rows its open list shows, how high they are, and whether the
// closed box shows its text whole.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QTest>

#include "ui/dropdownlist.h"
#include "ui/fonts.h"

namespace {

// The rows of the open list that can be seen, at least in part.
int visibleRows(const DropDownList &list)
{
    const QRect viewport = list.view()->viewport()->rect();
    int rows = 0;
    for (int i = 0; i < list.count(); ++i) {
        if (list.view()->visualRect(list.model()->index(i, 0)).intersects(viewport))
            ++rows;
    }
    return rows;
}

struct RowsCase
{
    const char *name;
    int entries;
    int rows;  // asked for
    int shown; // rows the open list shows
};

void PrintTo(const RowsCase &c, std::ostream *os)
{
    *os << c.name << ": " << c.entries << " entries, " << c.rows << " rows asked";
}

class DropDownRowsTest : public ::testing::TestWithParam<RowsCase>
{
};

TEST_P(DropDownRowsTest, theOpenListShowsTheRowsAskedForSixteenPixelsEach)
{
    const RowsCase &c = GetParam();
    QWidget window;
    window.resize(300, 500);
    auto *list = new DropDownList(&window);
    list->setFont(ArialPixels(13));
    list->setGeometry(10, 10, 137, 24);
    for (int i = 0; i < c.entries; ++i)
        list->addItem(QStringLiteral("Konto %1").arg(i + 1));
    list->setDropDownRows(c.rows);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    list->showPopup();
    QApplication::processEvents();
    ASSERT_TRUE(list->view()->isVisible());
    EXPECT_EQ(list->view()->visualRect(list->model()->index(0, 0)).height(), 16);
    EXPECT_EQ(visibleRows(*list), c.shown);
    EXPECT_EQ(list->view()->viewport()->height(), c.shown * 16);
    list->hidePopup();
}

INSTANTIATE_TEST_SUITE_P(
    Lists, DropDownRowsTest,
    ::testing::Values(RowsCase{"twoOfSevenAccounts", 7, 2, 2}, RowsCase{"eightOfTwentyYears", 20, 8, 8},
                      RowsCase{"eightOfTwelveMonths", 12, 8, 8}, RowsCase{"fewerEntriesThanRows", 3, 15, 3},
                      RowsCase{"noRowsAskedStillShowsOne", 5, 0, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DropDownList, theRowHeightCanBeChangedAndHolds)
{
    QWidget window;
    auto *list = new DropDownList(&window);
    list->setFont(ArialPixels(13));
    list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    list->setItemHeight(20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    list->showPopup();
    QApplication::processEvents();
    EXPECT_EQ(list->view()->visualRect(list->model()->index(1, 0)).height(), 20);
    EXPECT_EQ(list->view()->viewport()->height(), 60);
    list->hidePopup();
}

// The closed box with text, drawn at the box's own width and at a width where the text has room
// to spare: where the narrow box cuts or shortens the text, the two pictures differ.
QImage textArea(const QString &text, int width, QRect *area)
{
    QWidget window;
    auto *list = new DropDownList(&window);
    list->setFont(ArialPixels(13));
    list->addItem(text);
    list->setGeometry(0, 0, width, 24);
    window.resize(width, 24);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect r = list->textRect();
    *area = QRect(r.left(), r.top(), QFontMetrics(list->font()).horizontalAdvance(text) + 1, r.height());
    return list->grab().toImage();
}

class MonthNameTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P(MonthNameTest, showsWholeInTheMonthSelectorsWidth)
{
    const QString name = QString::fromUtf8(GetParam());
    QRect narrowArea, wideArea;
    const QImage narrow = textArea(name, 89, &narrowArea);
    const QImage wide = textArea(name, 200, &wideArea);
    ASSERT_EQ(narrowArea, wideArea);
    EXPECT_LT(narrowArea.right(), 89 - 16) << "the text runs under the arrow";
    EXPECT_EQ(narrow.copy(narrowArea), wide.copy(wideArea)) << "the name is cut or shortened at 89 pixels";
}

INSTANTIATE_TEST_SUITE_P(Months, MonthNameTest,
                         ::testing::Values("Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August",
                                           "September", "Oktober", "November", "Dezember"),
                         [](const auto &info) {
                             std::string name = info.param;
                             return name == "März" ? std::string("Maerz") : name;
                         });

} // namespace
