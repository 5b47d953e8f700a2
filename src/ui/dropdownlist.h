// A pick-only drop-down list: its open list shows a set number of rows of a set height on every
// widget style, and its closed box leaves the text the room a classic box does.
#pragma once

#include <QComboBox>

class DropDownList : public QComboBox
{
public:
    explicit DropDownList(QWidget *parent = nullptr);

    // Rows the open list shows at a time; fewer when the list holds fewer entries.
    void setDropDownRows(int rows);
    int dropDownRows() const { return maxVisibleItems(); }

    // Height of one row of the open list, in pixels.
    void setItemHeight(int pixels);
    int itemHeight() const { return m_itemHeight; }

    // Where the closed box draws its text: what a text must fit into to show whole.
    QRect textRect() const;

private:
    int m_itemHeight = 16;
};
