// The table component: an editable, filterable view of one table of the store, held in memory.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "base/money.h"
#include "data/field.h"

class Database;
class DataSource;
class DataLink;

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields };

// The refusal of a write over a change another program made since the read, as the user reads it.
QString ChangedSinceReadMessage(const QString &tableName);

class Table
{
public:
    explicit Table(Database *database = nullptr, QString tableName = QString());
    ~Table();
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    void setDatabase(Database *database);
    Database *database() const { return m_database; }
    void setTableName(const QString &name) { m_tableName = name; }
    const QString &tableName() const { return m_tableName; }
    // Accepted for the record; rows always come in ascending key order.
    void setIndexName(const QString &name) { m_indexName = name; }
    const QString &indexName() const { return m_indexName; }
    void setReadOnly(bool on) { m_readOnly = on; }
    bool readOnly() const { return m_readOnly; }

    // Persistent fields, in this order. Without any, the fields are built from the table at open.
    Field *addField(const QString &name, FieldType type, int size = 0);
    Field *addLookupField(const QString &name, Table *lookupDataSet, const QString &keyFields,
                          const QString &lookupKeyFields, const QString &lookupResultField, int size = 50);
    Field *addCalculatedField(const QString &name, FieldType type, int size = 0);

    // Needs the connection (EDatabaseError otherwise); reads the rows of the filter and the
    // master link and stands on the first one. A missing table or field fails with EDatabaseError.
    void open();
    // Discards an unposted change.
    void close();
    void setActive(bool on) { on ? open() : close(); }
    bool active() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }
    // A row is being edited or inserted: a post or cancel is pending.
    bool editing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }

    // Navigation. Each first ends a pending edit (checkBrowseMode).
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);   // 0-based row of the view
    bool eof() const;       // past the last row (or the view is empty)
    bool bof() const;
    bool isEmpty() const;
    int recordCount() const;  // rows of the view, a pending new row included
    int recNo() const;        // 0-based current row, -1 on an empty view

    // Fields, found by name without regard to case.
    Field *findField(const QString &name) const;   // nullptr when absent
    Field *fieldByName(const QString &name) const; // EDatabaseError when absent
    int fieldCount() const { return int(m_fields.size()); }
    Field *field(int index) const { return m_fields[size_t(index)].get(); }

    // The value of a field in any row of the view, as Field::value() hands it out (a currency
    // as the program's floating value).
    QVariant valueAt(int row, int fieldIndex) const;
    // The amount of a field in any row of the view, exactly: a currency field's stored count
    // itself, with no binary fraction in between. The empty value reads as zero; a field of
    // another type converts as Field::asCurrency() does. A report sums what this reads.
    Money currencyAt(int row, int fieldIndex) const;
    // The text a grid cell shows for a field in any row of the view: Field::displayText() as
    // it reads on that row, a currency from its stored count.
    QString displayTextAt(int row, int fieldIndex) const;

    // Editing. edit() on an empty view inserts; insert() opens a new row at the current place,
    // append() at the end. Both run BeforeInsert (may veto with EAbort) and AfterInsert.
    void edit();
    void insert();
    void append();
    // Runs BeforePost, then writes the row to the file at once (own transaction). On failure the
    // row stays in edit or insert mode with its values.
    void post();
    void cancel();
    // Runs BeforeDelete (may veto), deletes the current row (own transaction).
    void deleteRecord();
    // Ends a pending edit: a changed row is posted, an unchanged one dropped.
    void checkBrowseMode();
    bool modified() const { return m_modified; }

    // Filter: a condition text such as "[ArtRechnung]=3 and [Zahlungseingang]>=37742".
    // Switching the filter on or off re-reads the rows, also for an unchanged text, after ending
    // a pending edit, and stands on the first row. While closed, both are only stored.
    void setFilter(const QString &text);
    const QString &filter() const { return m_filter; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }

    // Switches the filter off, sets the text and switches it on again, reading the rows once
    // instead of twice: the same outcome as the three steps, without reading the whole table
    // in between.
    void applyFilter(const QString &text);

    // Re-reads the rows (after ending a pending edit), keeping the current key where it still
    // exists.
    void refresh();

    // Sums formed in the store, without reading the rows: for each value of groupField among
    // the rows of the filter (when it is switched on), the sum of the currency field amountField
    // with every amount first rounded to whole cents, half away from zero, as a report line
    // shows it. The values come as the table's fields would hand them out (the empty value
    // first, then ascending); the master link plays no part. Also on a closed table; needs the
    // connection. A sum beyond the count's range fails as Money's sums do. A table that holds the
    // rows of its whole filter for its master's moves sums those rows, so that the sums are of
    // the bookings its walk shows.
    struct CentSum
    {
        QVariant group;
        Money sum; // whole cents
    };
    std::vector<CentSum> centSumsBy(const QString &groupField, const QString &amountField);

    // Master-detail link: "detail -> master", e.g. "ID -> ArtRechnung". The view holds the rows
    // whose detail field equals the master's current value and follows the master's moves.
    void setMasterSource(DataSource *master);
    void setMasterFields(const QString &link);
    DataSource *masterSource() const;
    const QString &masterFields() const { return m_masterFields; }
    // For a read-only table that follows a master through a long walk (a report): the rows of
    // the filter are read once after each open, change of the filter or refresh, and the rows
    // of each master value are picked from them instead of a query per move. Rows written by
    // another program meanwhile show at the next open.
    void setHoldMasterRows(bool on);
    bool holdMasterRows() const;

    // Events. A before-event vetoes by throwing EAbort.
    std::function<void(Table &)> beforeInsert;
    std::function<void(Table &)> afterInsert;
    std::function<void(Table &)> beforePost;
    std::function<void(Table &)> beforeDelete;
    std::function<void(Table &)> onCalcFields;

    // Data sources on this table (managed by DataSource).
    void attachSource(DataSource *source);
    void detachSource(DataSource *source);

private:
    friend class Field;
    friend class Database;
    struct Private;
    QVariant currentValue(const Field *field) const;
    // The stored form of a field's value in a row (a lookup's result as it hands it out).
    QVariant storedAt(int row, const Field *field) const;
    void setCurrentValue(Field *field, const QVariant &value);

    Database *m_database = nullptr;
    QString m_tableName;
    QString m_indexName;
    QString m_filter;
    QString m_masterFields;
    bool m_filtered = false;
    bool m_readOnly = false;
    bool m_modified = false;
    DataSetState m_state = DataSetState::Inactive;
    std::vector<std::unique_ptr<Field>> m_fields;
    std::unique_ptr<Private> d;
};
