// The data source between a table and the views on it, and the link a view holds on it.
#pragma once

#include <vector>

class Table;
class Field;
class DataLink;

class DataSource
{
public:
    explicit DataSource(Table *dataSet = nullptr);
    ~DataSource();
    DataSource(const DataSource &) = delete;
    DataSource &operator=(const DataSource &) = delete;

    void setDataSet(Table *dataSet);
    Table *dataSet() const { return m_dataSet; }

    // Called by the table.
    void notifyActiveChanged();
    void notifyDataSetChanged();
    void notifyScrolled();
    void notifyRecordChanged(Field *field);
    void notifyStateChanged();
    // Before a post: every view writes its pending editor content into the fields. May throw
    // (EConvertError for a typed value that is not one), which stops the post.
    void notifyUpdateData();

    void addLink(DataLink *link);
    void removeLink(DataLink *link);

private:
    Table *m_dataSet = nullptr;
    std::vector<DataLink *> m_links;
};

// A view's connection to a data source; override what the view must hear of.
class DataLink
{
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink &) = delete;
    DataLink &operator=(const DataLink &) = delete;

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    Table *dataSet() const;

    virtual void activeChanged() {}          // the table opened or closed
    virtual void dataSetChanged() {}         // rows re-read, a row inserted, deleted or posted
    virtual void dataSetScrolled() {}        // the current row moved
    virtual void recordChanged(Field *) {}   // a field of the current row changed (nullptr: all)
    virtual void stateChanged() {}           // browse, edit, insert
    virtual void updateData() {}             // write pending editor content into the fields

private:
    friend class DataSource;
    DataSource *m_source = nullptr;
};
