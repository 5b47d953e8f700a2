// The private part of the table component, shared by its source files: the columns of the
// schema, the rows in memory, the prepared statements and the master and lookup links.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <vector>

#include "base/exceptions.h"
#include "data/database.h"
#include "data/datasource.h"
#include "data/field.h"
#include "data/sqlstatement.h"
#include "data/storeerrors.h"
#include "data/table.h"

struct StoredColumn
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
};

struct StoredRow
{
    qint64 rowid = 0; // 0 for a new row not yet written
    std::vector<QVariant> values; // by field index, stored form
    // The fields whose value as the store holds it does not follow from the stored form (a value
    // of another storage class, written by another program), with that value. Almost always empty.
    std::vector<std::pair<int, StoreValue>> asRead;
};

// The value a detail row is held under for its master: whole numbers of every width, Yes/No
// as 0/1 and whole-valued reals as one whole number, other reals as reals, texts as texts, so
// that a master value meets the rows the query on the link column would give.
struct HeldKey
{
    enum class Kind { Whole, Real, Text };
    Kind kind = Kind::Whole;
    qint64 whole = 0;
    double real = 0;
    QString text;

    bool operator==(const HeldKey &other) const
    {
        return kind == other.kind && whole == other.whole && real == other.real && text == other.text;
    }
};

size_t qHash(const HeldKey &key, size_t seed = 0);

struct SqlCondition
{
    QString sql;                  // "a >= ?" pieces joined by AND, empty for none
    std::vector<QVariant> values; // bound in order

    // The pieces one by one, in the order of sql: the column a piece compares when it compares
    // the bare column (one an index can serve), empty when it compares an expression.
    struct Piece
    {
        QString column;
        QString sql;
    };
    std::vector<Piece> pieces;

    void add(const QString &column, const QString &piece, const QVariant &value)
    {
        if (!sql.isEmpty())
            sql += QStringLiteral(" AND ");
        sql += piece;
        values.push_back(value);
        pieces.push_back({column, piece});
    }
};

// The rows of a condition as a FROM clause: the text from "FROM" on and its values in the order
// they are bound.
struct SqlSelection
{
    QString from;
    std::vector<QVariant> values;
};

// An identifier in double quotes, inner quotes doubled.
QString quoted(const QString &identifier);

struct Table::Private
{
    // Hears the master table's moves and re-reads the detail rows.
    class MasterLink : public DataLink
    {
    public:
        explicit MasterLink(Table *detail) : m_detail(detail) {}
        void activeChanged() override { m_detail->d->masterChanged(true); }
        void dataSetChanged() override { m_detail->d->masterChanged(true); }
        void dataSetScrolled() override { m_detail->d->masterChanged(false); }
        void recordChanged(Field *field) override
        {
            if (!field || field == m_detail->d->masterField())
                m_detail->d->masterChanged(false);
        }

    private:
        Table *m_detail;
    };

    struct LookupCache
    {
        const Table *source = nullptr;
        quint64 generation = ~quint64(0);
        QHash<qint64, QVariant> results;
    };

    explicit Private(Table *table) : q(table), masterLink(table) {}

    Table *q;
    std::vector<StoredColumn> columns;
    // The columns of each of the table's indexes that serve any row (no partial index), in
    // their order; an index over an expression ends before it.
    std::vector<std::vector<QString>> indexes;
    // What the indexes were read for: the connection and the table name. They are read once
    // per connection; an index another program adds or drops meanwhile changes only how fast a
    // read is, never its rows.
    quint64 indexesConnection = 0;
    QString indexesTable;
    std::vector<int> fieldColumn; // by field index: index into columns, -1 when not stored
    std::vector<int> storedFields; // field indexes of the stored fields, in field order
    bool dynamicFields = false;
    bool hasCalcFields = false;

    std::vector<StoredRow> rows;
    int cur = -1;
    bool eof = true;
    bool bof = true;
    StoredRow saved;              // the row as it was before edit()
    // Why the store refused the last post of the row being edited: a move off a row another
    // program deleted drops it, and cancelling shows the row as the store holds it now.
    enum class Refusal { None, Changed, Deleted } refusal = Refusal::None;
    int cursorBeforeInsert = -1;
    int calcRow = -1;
    quint64 generation = 0; // changes whenever the rows in memory change

    std::vector<DataSource *> sources;
    DataSource *master = nullptr;
    MasterLink masterLink;
    QString masterDetailName, masterFieldName;
    int masterDetailColumn = -1;
    QVariant lastMasterValue;
    bool masterValueRead = false;
    mutable bool masterFieldFound = false;
    mutable Field *masterFieldCache = nullptr;
    mutable const Table *masterFieldTable = nullptr;

    // One read of the whole filter, grouped by the master value each row belongs to.
    bool holdMasterRows = false;
    bool heldRowsValid = false;
    QHash<HeldKey, std::vector<StoredRow>> heldRows;
    std::vector<StoredRow> heldWithoutKey; // rows of the filter whose link value meets no master
    QString heldFilterSql;
    std::vector<QVariant> heldFilterValues;

    QString compiledFilterText;
    bool compiledFilterValid = false;
    SqlCondition compiledFilter;

    std::map<QString, SqlStatement> statements; // prepared once per text
    std::vector<LookupCache> lookupCaches;

    sqlite3 *db() const { return q->m_database ? q->m_database->handle() : nullptr; }

    [[noreturn]] void fail(const QString &message) const { throw EDatabaseError(message); }

    // What the store's failure means for the user, in German with SQLite's own words in
    // brackets. A page found damaged keeps every later write from the store until it is opened
    // again.
    QString sqliteMessage() const
    {
        if (!db())
            return QString();
        const int code = sqlite3_errcode(db());
        if (IsDamagedStoreCode(code))
            q->m_database->markDamaged();
        return StoreErrorText(code, QString::fromUtf8(sqlite3_errmsg(db())));
    }

    // Refuses a write into a store found damaged since it was opened.
    void requireUndamaged() const;

    sqlite3_stmt *statement(const QString &sql);

    void finalizeStatements();

    // Runs a statement that returns no rows; throws with SQLite's message.
    void run(const QString &sql, const std::vector<std::pair<QVariant, FieldType>> &values = {});
    void run(const QString &sql, const std::function<void(sqlite3_stmt *)> &bind);

    // Runs work inside its own transaction, rolled back when it throws.
    template<typename F>
    void inTransaction(F work)
    {
        run(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            work();
            run(QStringLiteral("COMMIT"));
        } catch (...) {
            if (!sqlite3_get_autocommit(db()))
                sqlite3_exec(db(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    int currentRow() const { return q->m_state == DataSetState::CalcFields ? calcRow : cur; }

    const StoredColumn *findColumn(const QString &name) const;

    // Reads the declared columns of the table and its indexes.
    void readColumns();
    void readIndexes();

    // The rows of a condition, read in rowid order. Where an index serves some of the pieces,
    // the index gives the rowids first and the rows are then read in rowid order, the other
    // pieces checked on the way: reading a large part of a table through an index alone would
    // jump from page to page at random, and sorting its whole rows would cost more again. A few
    // hundred rows read as well straight through the index, without the list of rowids.
    SqlSelection selection(const SqlCondition &where);

    // Whether the pieces an index serves pick at least LargeSelectionRows rows: a probe that
    // counts no further through the index.
    bool largeSelection(const QString &pieces, const std::vector<QVariant> &values);

    // Reads the declared columns and binds the fields to them (building them when none is declared).
    void bindFields();

    void buildFieldsFromColumns();

    QString selectList() const;

    StoredRow readRow(sqlite3_stmt *stmt) const;

    const SqlCondition &filterCondition();

    SqlCondition compileFilter(const QString &text) const;

    Field *masterField() const;

    void parseMasterFields();

    bool linkedToMaster() const { return master && masterDetailColumn >= 0; }

    QVariant currentMasterValue() const;

    // Reads the rows of the filter and the master link, in key order. The rows are read into a
    // set of their own and take the place of the old ones only when the read succeeded: a read
    // that fails (a store locked by another program) leaves the view, its current row and the
    // master value it follows as they were.
    void readRows();

    static QVariant boundMasterValue(const QVariant &value);

    void selectRows(const SqlCondition &where, std::vector<StoredRow> &into);

    // The rows of one master value picked from a single read of every row of the filter, made
    // at the first move after the open or a change of the filter: a small table that follows
    // each row of a long report walk costs one read, not one query per row.
    // Nothing for a master value that has no rows.
    const std::vector<StoredRow> *heldRowsFor(const SqlCondition &where, const QVariant &masterValue);

    // The key of a master or detail value as the link column compares it: a text column
    // compares texts, any other column numbers, where a text counts when it is a number. False
    // for a value no row can match (the empty value, a text that is no number).
    static bool heldKey(const QVariant &value, bool textColumn, HeldKey &key);

    int masterDetailField() const;

    // The field bound to a column, -1 for none.
    int fieldOfColumn(const StoredColumn *column) const;

    // The sums of centSumsBy formed from the held rows, when they are those of the condition:
    // the same rows as the store would sum, read in the same read. Nothing when no rows of the
    // condition are held or the fields cannot tell the values.
    std::optional<std::vector<Table::CentSum>> heldCentSums(const SqlCondition &where, const StoredColumn *group,
                                                            const StoredColumn *amount) const;

    void dropHeldRows();

    void takeRows(std::vector<StoredRow> &&fresh, const QVariant &masterValue);
    // The held rows of a master value as the view's rows, copied into the room the rows before
    // them took: a walk that follows its master does not allocate for every move.
    void takeHeldRows(const std::vector<StoredRow> *held, const QVariant &masterValue);

    void finishRead();

    // Fills the calculated fields of a row through the handler.
    void calculate(int row);

    // The row made current by a move is fetched afresh, so its calculated fields are computed again.
    void arrived();

    void masterChanged(bool always);

    template<typename F>
    void forEachSource(F call)
    {
        const std::vector<DataSource *> copy = sources;
        for (DataSource *source : copy)
            if (std::find(sources.begin(), sources.end(), source) != sources.end())
                call(source);
    }

    void notifyDataSetChanged() { forEachSource([](DataSource *s) { s->notifyDataSetChanged(); }); }
    void notifyScrolled() { forEachSource([](DataSource *s) { s->notifyScrolled(); }); }
    void notifyStateChanged() { forEachSource([](DataSource *s) { s->notifyStateChanged(); }); }
    void notifyActiveChanged() { forEachSource([](DataSource *s) { s->notifyActiveChanged(); }); }
    void notifyRecordChanged(Field *field) { forEachSource([field](DataSource *s) { s->notifyRecordChanged(field); }); }
    void notifyUpdateData() { forEachSource([](DataSource *s) { s->notifyUpdateData(); }); }

    // The value of a lookup field for a row of this table.
    QVariant lookupValue(const Field *field, int row);

    void beginInsert(bool atEnd);

    void requireActive() const;

    void requireWritable() const;

    bool rowExists(qint64 rowid);

    // The field's value exactly as the store held it when the row was read.
    static StoreValue asRead(const StoredRow &row, int field, FieldType type);

    // Reads the row's stored fields again from the store; false when it is no longer there.
    bool rereadRow(StoredRow &row);

    // After a refused post: the row being edited as the store holds it now, or out of the view
    // when another program deleted it. True when it left the view.
    bool showStoredRow();

    // Ends a pending edit before a move; true when that took the current row out of the view
    // (a row another program deleted), so that the row after it now stands at the cursor.
    bool settleBeforeMove();

    void writeRow();
};
