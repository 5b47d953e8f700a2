// Looking at generated report pages: the items placed with a text, their boxes and fonts.
#pragma once

#include <gtest/gtest.h>

#include <QFont>
#include <QStringList>
#include <QString>
#include <vector>

#include "printing/pagestore.h"

// The items of a page that show exactly this text, in placing order.
inline std::vector<const PageItem *> ItemsWithText(const Page &page, const QString &text)
{
    std::vector<const PageItem *> found;
    for (const PageItem &item : page.items)
        if (item.text == text)
            found.push_back(&item);
    return found;
}

// The same, on a page of a store (pages counted from 1).
inline std::vector<const PageItem *> ItemsWithText(const PageStore &store, int page, const QString &text)
{
    return ItemsWithText(store.page(page), text);
}

// The first item placed with this text, nullptr when there is none.
inline const PageItem *FirstItemWithText(const Page &page, const QString &text)
{
    const auto found = ItemsWithText(page, text);
    return found.empty() ? nullptr : found.front();
}

// How many items show exactly this text.
inline int CountItemsWithText(const Page &page, const QString &text)
{
    return int(ItemsWithText(page, text).size());
}

// The one item with this text; nullptr when there is none or several.
inline const PageItem *ItemWithText(const Page &page, const QString &text)
{
    const auto found = ItemsWithText(page, text);
    return found.size() == 1 ? found.front() : nullptr;
}

// The texts of the items whose box starts at the top y (within 0.01 mm): one printed line.
inline QStringList TextsOnLine(const Page &page, double topMm)
{
    QStringList texts;
    for (const PageItem &item : page.items)
        if (qAbs(item.boxMm.top() - topMm) < 0.01)
            texts << item.text;
    return texts;
}

// What a test states about a placed text: its box in mm, its font and its alignment.
struct Placement
{
    double left, top, width, height;
    double pointSize;
    bool bold;
    Qt::Alignment alignment;
};

inline ::testing::AssertionResult IsPlacedAt(const PageItem *item, const Placement &expected)
{
    if (!item)
        return ::testing::AssertionFailure() << "no single item with that text";
    auto near = [](double a, double b) { return qAbs(a - b) < 0.005; };
    const QRectF &box = item->boxMm;
    const bool boxOk = near(box.left(), expected.left) && near(box.top(), expected.top)
        && (expected.width < 0 || near(box.width(), expected.width)) && near(box.height(), expected.height);
    const bool fontOk = item->font.family() == QStringLiteral("Arial")
        && qAbs(item->font.pointSizeF() - expected.pointSize) < 0.01 && item->font.bold() == expected.bold;
    const bool alignOk = (Qt::Alignment(item->flags) & Qt::AlignHorizontal_Mask) == expected.alignment;
    if (boxOk && fontOk && alignOk)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "'" << item->text.toStdString() << "' at " << box.left() << "," << box.top() << " " << box.width()
        << "x" << box.height() << " font " << item->font.family().toStdString() << " "
        << item->font.pointSizeF() << (item->font.bold() ? " bold" : "") << " align "
        << int(item->flags & Qt::AlignHorizontal_Mask);
}
