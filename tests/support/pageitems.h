// Looking at generated report pages: the items placed with a text, their boxes and fonts.
#pragma once

#include <gtest/gtest.h>

#include <QFont>
#include <QRegularExpression>
#include <QStringList>
#include <QString>
#include <optional>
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

// The count of ten-thousandths that a German money text with two decimals shows
// ("-1.234,56 €"); nothing for any other text.
inline std::optional<qint64> PrintedMoney(const QString &text)
{
    static const QRegularExpression money(QStringLiteral("^(-?)(\\d{1,3}(?:\\.\\d{3})*),(\\d\\d) €$"));
    const QRegularExpressionMatch m = money.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 cents = QString(m.captured(2)).remove(QLatin1Char('.')).toLongLong() * 100 + m.captured(3).toLongLong();
    return (m.captured(1).isEmpty() ? cents : -cents) * 100;
}

// The money texts of the items whose box starts at leftMm (within 0.01 mm), over all pages, as
// counts of ten-thousandths, in placing order.
inline std::vector<qint64> PrintedMoneyInColumn(const PageStore &store, double leftMm)
{
    std::vector<qint64> amounts;
    for (int p = 1; p <= store.pageCount(); ++p)
        for (const PageItem &item : store.page(p).items)
            if (qAbs(item.boxMm.left() - leftMm) < 0.01)
                if (const auto amount = PrintedMoney(item.text))
                    amounts.push_back(*amount);
    return amounts;
}
