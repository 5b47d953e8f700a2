/*
 * Stores each page before announcing it, so a directly connected slot can already read it.
 */
#include "printing/pagestore.h"

#include <QStringList>

PageStore::PageStore(QSizeF paperMm, QObject *parent)
    : QObject(parent), m_paperMm(paperMm)
{
}

void PageStore::addPage(Page page)
{
    m_pages.push_back(std::move(page));
    emit pageAvailable(pageCount());
}

void PageStore::finish()
{
    if (m_finished)
        return;
    // Set before the signals, so their slots see finished() as true and a nested finish() returns.
    m_finished = true;
    if (m_pages.empty())
        emit pageAvailable(1);
    emit generationFinished();
}

QStringList PageStore::pageTexts(int number) const
{
    QStringList texts;
    for (const PageItem &item : page(number).items)
        texts << item.text;
    return texts;
}
