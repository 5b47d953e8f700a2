// Data source and data link: the table's notices fanned out to the views.
#include "data/datasource.h"

#include "data/table.h"

#include <algorithm>

DataSource::DataSource(Table *dataSet)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    // Leaving the table first lets the links hear activeChanged with dataSet() already null; only
    // then are they cut loose, so that a link destroyed later does not call removeLink on a source
    // that is gone.
    setDataSet(nullptr);
    for (DataLink *link : m_links)
        link->m_source = nullptr;
}

void DataSource::setDataSet(Table *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->detachSource(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->attachSource(this);
    // Sent last, when dataSet() already gives the new table or null, so a link that re-reads in
    // activeChanged sees the new state.
    notifyActiveChanged();
}

// Links may detach themselves (or others) while hearing a notice, so each notice walks a copy
// and skips links that left meanwhile.
template<typename F>
static void forEachLink(const std::vector<DataLink *> &links, const DataSource *source, F call)
{
    const std::vector<DataLink *> copy = links;
    for (DataLink *link : copy) {
        if (link->dataSource() == source && std::find(links.begin(), links.end(), link) != links.end())
            call(link);
    }
}

void DataSource::notifyActiveChanged()
{
    forEachLink(m_links, this, [](DataLink *l) { l->activeChanged(); });
}

void DataSource::notifyDataSetChanged()
{
    forEachLink(m_links, this, [](DataLink *l) { l->dataSetChanged(); });
}

void DataSource::notifyScrolled()
{
    forEachLink(m_links, this, [](DataLink *l) { l->dataSetScrolled(); });
}

void DataSource::notifyRecordChanged(Field *field)
{
    forEachLink(m_links, this, [field](DataLink *l) { l->recordChanged(field); });
}

void DataSource::notifyStateChanged()
{
    forEachLink(m_links, this, [](DataLink *l) { l->stateChanged(); });
}

void DataSource::notifyUpdateData()
{
    // An exception from one link ends the walk: the links after it are not asked, and the caller
    // gets the exception.
    forEachLink(m_links, this, [](DataLink *l) { l->updateData(); });
}

void DataSource::addLink(DataLink *link)
{
    // A link entered twice would hear each notice twice.
    if (std::find(m_links.begin(), m_links.end(), link) == m_links.end())
        m_links.push_back(link);
}

void DataSource::removeLink(DataLink *link)
{
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}

DataLink::~DataLink()
{
    if (m_source)
        m_source->removeLink(this);
}

void DataLink::setDataSource(DataSource *source)
{
    if (source == m_source)
        return;
    // The link leaves the old source before it joins the new one, so it never stands in two lists;
    // activeChanged follows even for a null source, so the view can react to losing its table.
    if (m_source)
        m_source->removeLink(this);
    m_source = source;
    if (m_source)
        m_source->addLink(this);
    activeChanged();
}

Table *DataLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}
