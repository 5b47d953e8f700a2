#include "ui/dropdownlist.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Some styles (Fusion among them) open a pick-only combo box as a menu that holds every entry
// at once and ignore the row count; this one always opens a list of the given rows. It also
// gives the closed box the narrow frame and arrow of a classic box, so that a month name shows
// whole in a box of 89 pixels.
class DropDownStyle : public QProxyStyle
{
public:
    explicit DropDownStyle(QStyle *base) : QProxyStyle(base) {}

    static constexpr int kFrame = 2;
    static constexpr int kArrowWidth = 16;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override
    {
        if (control == CC_ComboBox && (sub == SC_ComboBoxArrow || sub == SC_ComboBoxEditField)) {
            const QRect r = option->rect;
            const QRect arrow(r.right() - kFrame - kArrowWidth + 1, r.top() + kFrame, kArrowWidth,
                              r.height() - 2 * kFrame);
            if (sub == SC_ComboBoxArrow)
                return visualRect(option->direction, r, arrow);
            const int left = r.left() + kFrame + 1;
            const QRect edit(left, r.top() + kFrame, std::max(0, arrow.left() - left), r.height() - 2 * kFrame);
            return visualRect(option->direction, r, edit);
        }
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
};

// One style for every list, on top of the style the application runs with.
QStyle *dropDownStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        QStyle *base = QStyleFactory::create(QApplication::style()->name());
        style = new DropDownStyle(base);
        style->setParent(qApp);
    }
    return style;
}

// Rows of one fixed height, whatever the font and the style would make of them.
class FixedRowDelegate : public QStyledItemDelegate
{
public:
    FixedRowDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), m_height(height) {}

    void setHeight(int height) { m_height = height; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_height);
        return size;
    }

private:
    int m_height;
};

} // namespace

DropDownList::DropDownList(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    setStyle(dropDownStyle());
    // After the style: a style change puts the combo box's own delegate back.
    setItemDelegate(new FixedRowDelegate(m_itemHeight, this));
}

void DropDownList::setDropDownRows(int rows)
{
    setMaxVisibleItems(std::max(1, rows));
}

void DropDownList::setItemHeight(int pixels)
{
    m_itemHeight = std::max(1, pixels);
    if (auto *delegate = dynamic_cast<FixedRowDelegate *>(itemDelegate()))
        delegate->setHeight(m_itemHeight);
    view()->doItemsLayout();
}

QRect DropDownList::textRect() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The label is drawn one pixel inside the edit field on either side.
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
        .adjusted(1, 0, -1, 0);
}
