/*
 * Passes each step of the walk to the head until its rows run out, then to the tail, with m_inTail
 * deciding which of the two is current.
 */
#include "printing/chaineddataset.h"

bool ChainedDataSet::isOpen() const
{
    return m_head->isOpen();
}

void ChainedDataSet::first()
{
    m_inTail = false;
    m_head->first();
    // An empty head hands over at once, so the walk starts on the tail's first row.
    if (m_head->eof()) {
        m_inTail = true;
        m_tail->first();
    }
}

void ChainedDataSet::next()
{
    if (!m_inTail) {
        m_head->next();
        if (m_head->eof()) {
            m_inTail = true;
            m_tail->first();
        }
        return;
    }
    m_tail->next();
}

bool ChainedDataSet::eof() const
{
    return !isOpen() || (m_inTail && m_tail->eof());
}

QString ChainedDataSet::displayText(const QString &fieldName) const
{
    if (eof())
        return QString();
    return current()->displayText(fieldName);
}

int ChainedDataSet::position() const
{
    // Row 3 of the head gives 3 and row 3 of the tail TailBase + 3, so setPosition can tell them
    // apart.
    return m_inTail ? TailBase + m_tail->position() : m_head->position();
}

void ChainedDataSet::setPosition(int row)
{
    if (row < 0)
        return;
    if (row >= TailBase) {
        m_inTail = true;
        m_tail->setPosition(row - TailBase);
        return;
    }
    m_inTail = false;
    m_head->setPosition(row);
}
