// The table component: rows of one table held in memory, edited in place, written at once.
#include "data/table.h"

#include "base/exceptions.h"
#include "data/database.h"
#include "data/datasource.h"
#include "data/filterexpression.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <sqlite3.h>

namespace {

struct Column
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
};

struct Row
{
    qint64 rowid = 0; // 0 for a new row not yet written
    std::vector<QVariant> values; // by field index, stored form
};

QString quoted(const QString &identifier)
{
    QString text = identifier;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// What a declared column type of the schema says the column holds.
Column columnFromDeclaration(const QString &name, const QString &declared, bool primaryKey)
{
    Column column;
    column.name = name;
    const QString type = declared.trimmed().toUpper();
    if (type.contains(QLatin1String("CURRENCY"))) {
        column.type = FieldType::Currency;
    } else if (type.contains(QLatin1String("DATE"))) {
        column.type = FieldType::Date;
    } else if (type.contains(QLatin1String("BOOL"))) {
        column.type = FieldType::Boolean;
    } else if (type.startsWith(QLatin1String("INT"))) {
        column.type = primaryKey ? FieldType::AutoInc : FieldType::Integer;
    } else if (type.startsWith(QLatin1String("REAL")) || type.startsWith(QLatin1String("FLOAT"))
               || type.startsWith(QLatin1String("DOUBLE"))) {
        column.type = FieldType::Float;
    } else {
        column.type = FieldType::String;
        const qsizetype open = type.indexOf(QLatin1Char('('));
        const qsizetype close = type.indexOf(QLatin1Char(')'), open + 1);
        bool ok = false;
        const int size = open >= 0 && close > open ? type.mid(open + 1, close - open - 1).trimmed().toInt(&ok) : 0;
        column.size = ok && size > 0 ? size : 255;
    }
    return column;
}

bool sameKindOfValue(FieldType a, FieldType b)
{
    auto integer = [](FieldType t) { return t == FieldType::Integer || t == FieldType::AutoInc; };
    return a == b || (integer(a) && integer(b));
}

QVariant readColumn(sqlite3_stmt *stmt, int column, FieldType type)
{
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return QVariant();
    switch (type) {
    case FieldType::String: {
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    case FieldType::AutoInc:
    case FieldType::Integer:
        return QVariant(qint32(sqlite3_column_int64(stmt, column)));
    case FieldType::Currency:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case FieldType::Float:
    case FieldType::Date:
        return QVariant(sqlite3_column_double(stmt, column));
    case FieldType::Boolean:
        return QVariant(sqlite3_column_int64(stmt, column) != 0);
    }
    return QVariant();
}

void bindStored(sqlite3_stmt *stmt, int index, const QVariant &value, FieldType type)
{
    if (!value.isValid()) {
        // A Yes/No value is never empty in the store: an unset flag is written as No.
        if (type == FieldType::Boolean)
            sqlite3_bind_int(stmt, index, 0);
        else
            sqlite3_bind_null(stmt, index);
        return;
    }
    switch (type) {
    case FieldType::String: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case FieldType::Float:
    case FieldType::Date:
        sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case FieldType::Boolean:
        sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
        break;
    default:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    }
}

// A value as bound into a statement: qint64, double or QString.
void bindPlain(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
        sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        if (value.isValid())
            sqlite3_bind_int64(stmt, index, value.toLongLong());
        else
            sqlite3_bind_null(stmt, index);
        break;
    }
}

struct SqlCondition
{
    QString sql;                  // "a >= ?" pieces joined by AND, empty for none
    std::vector<QVariant> values; // bound in order
};

} // namespace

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
    std::vector<Column> columns;
    std::vector<int> fieldColumn; // by field index: index into columns, -1 when not stored
    std::vector<int> storedFields; // field indexes of the stored fields, in field order
    bool dynamicFields = false;
    bool hasCalcFields = false;

    std::vector<Row> rows;
    int cur = -1;
    bool eof = true;
    bool bof = true;
    Row saved;              // the row as it was before edit()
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

    // One read of the whole filter, from which the rows of each master value are picked.
    bool holdMasterRows = false;
    bool heldRowsValid = false;
    std::vector<Row> heldRows;
    QString heldFilterSql;
    std::vector<QVariant> heldFilterValues;

    QString compiledFilterText;
    bool compiledFilterValid = false;
    SqlCondition compiledFilter;

    std::map<QString, sqlite3_stmt *> statements;
    std::vector<LookupCache> lookupCaches;

    sqlite3 *db() const { return q->m_database ? q->m_database->handle() : nullptr; }

    [[noreturn]] void fail(const QString &message) const { throw EDatabaseError(message); }

    QString sqliteMessage() const { return db() ? QString::fromUtf8(sqlite3_errmsg(db())) : QString(); }

    sqlite3_stmt *statement(const QString &sql)
    {
        auto it = statements.find(sql);
        if (it != statements.end()) {
            sqlite3_reset(it->second);
            sqlite3_clear_bindings(it->second);
            return it->second;
        }
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db(), sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            const QString message = sqliteMessage();
            sqlite3_finalize(stmt);
            fail(QStringLiteral("Fehler in Tabelle \"%1\": %2").arg(q->m_tableName, message));
        }
        statements.emplace(sql, stmt);
        return stmt;
    }

    void finalizeStatements()
    {
        for (auto &entry : statements)
            sqlite3_finalize(entry.second);
        statements.clear();
    }

    // Runs a statement that returns no rows; throws with SQLite's message.
    void run(const QString &sql, const std::vector<std::pair<QVariant, FieldType>> &values = {})
    {
        sqlite3_stmt *stmt = statement(sql);
        for (size_t i = 0; i < values.size(); ++i)
            bindStored(stmt, int(i + 1), values[i].first, values[i].second);
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            const QString message = sqliteMessage();
            sqlite3_reset(stmt);
            fail(QStringLiteral("Fehler beim Schreiben in Tabelle \"%1\": %2").arg(q->m_tableName, message));
        }
        sqlite3_reset(stmt);
    }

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

    const Column *findColumn(const QString &name) const
    {
        for (const Column &column : columns)
            if (column.name.compare(name, Qt::CaseInsensitive) == 0)
                return &column;
        return nullptr;
    }

    // Reads the declared columns and binds the fields to them (building them when none is declared).
    void bindFields()
    {
        columns.clear();
        sqlite3_stmt *stmt = nullptr;
        const QString sql = QStringLiteral("PRAGMA table_info(%1)").arg(quoted(q->m_tableName));
        if (sqlite3_prepare_v2(db(), sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            const QString message = sqliteMessage();
            sqlite3_finalize(stmt);
            fail(QStringLiteral("Die Tabelle \"%1\" kann nicht geöffnet werden: %2").arg(q->m_tableName, message));
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
            const char *decl = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2));
            const bool pk = sqlite3_column_int(stmt, 5) != 0;
            columns.push_back(columnFromDeclaration(name, decl ? QString::fromUtf8(decl) : QString(), pk));
        }
        sqlite3_finalize(stmt);
        if (columns.empty())
            fail(QStringLiteral("Die Tabelle \"%1\" ist in der Datenbank \"%2\" nicht vorhanden")
                     .arg(q->m_tableName, q->m_database->openedPath()));

        auto &fields = q->m_fields;
        const bool anyStored = std::any_of(fields.begin(), fields.end(), [](const std::unique_ptr<Field> &f) {
            return f->fieldKind() == FieldKind::Data;
        });
        if (dynamicFields) {
            // Fields built at an earlier open stay (views may hold them) while the columns agree.
            bool same = true;
            size_t c = 0;
            for (const auto &f : fields) {
                if (f->fieldKind() != FieldKind::Data)
                    continue;
                if (c >= columns.size() || f->fieldName() != columns[c].name || f->dataType() != columns[c].type)
                    same = false;
                ++c;
            }
            if (!same || c != columns.size()) {
                fields.erase(std::remove_if(fields.begin(), fields.end(),
                                            [](const std::unique_ptr<Field> &f) { return f->fieldKind() == FieldKind::Data; }),
                             fields.end());
                buildFieldsFromColumns();
            }
        } else if (!anyStored) {
            buildFieldsFromColumns();
            dynamicFields = true;
        }

        fieldColumn.assign(fields.size(), -1);
        storedFields.clear();
        hasCalcFields = false;
        for (size_t i = 0; i < fields.size(); ++i) {
            Field *field = fields[i].get();
            field->m_index = int(i);
            if (field->fieldKind() == FieldKind::Calculated)
                hasCalcFields = true;
            if (field->fieldKind() != FieldKind::Data)
                continue;
            const Column *column = findColumn(field->fieldName());
            if (!column)
                fail(QStringLiteral("Feld \"%1\" nicht gefunden in Tabelle \"%2\"").arg(field->fieldName(), q->m_tableName));
            if (!sameKindOfValue(column->type, field->dataType()))
                fail(QStringLiteral("Typenkonflikt für Feld \"%1\" in Tabelle \"%2\"").arg(field->fieldName(), q->m_tableName));
            fieldColumn[i] = int(column - columns.data());
            storedFields.push_back(int(i));
        }
        lookupCaches.assign(fields.size(), LookupCache());
    }

    void buildFieldsFromColumns()
    {
        auto &fields = q->m_fields;
        std::vector<std::unique_ptr<Field>> built;
        for (const Column &column : columns)
            built.push_back(std::make_unique<Field>(q, column.name, column.type, column.size, FieldKind::Data));
        // Built fields come first, lookup and calculated ones declared before stay after them.
        for (auto &f : fields)
            built.push_back(std::move(f));
        fields = std::move(built);
    }

    QString selectList() const
    {
        QString list = QStringLiteral("rowid");
        for (int f : storedFields)
            list += QStringLiteral(", ") + quoted(columns[size_t(fieldColumn[size_t(f)])].name);
        return list;
    }

    Row readRow(sqlite3_stmt *stmt) const
    {
        Row row;
        row.rowid = sqlite3_column_int64(stmt, 0);
        row.values.resize(q->m_fields.size());
        int c = 1;
        for (int f : storedFields)
            row.values[size_t(f)] = readColumn(stmt, c++, q->m_fields[size_t(f)]->dataType());
        return row;
    }

    const SqlCondition &filterCondition()
    {
        if (!compiledFilterValid || compiledFilterText != q->m_filter) {
            compiledFilter = compileFilter(q->m_filter);
            compiledFilterText = q->m_filter;
            compiledFilterValid = true;
        }
        return compiledFilter;
    }

    SqlCondition compileFilter(const QString &text) const
    {
        SqlCondition condition;
        const FilterCondition parsed = ParseFilter(text);
        for (const FilterTerm &term : parsed.terms) {
            const Column *column = findColumn(term.field);
            if (!column)
                fail(QStringLiteral("Ungültiger Filterausdruck \"%1\": Feld [%2] gibt es in Tabelle \"%3\" nicht")
                         .arg(text, term.field, q->m_tableName));
            const char *op = term.op == FilterTerm::Op::Equal ? " = ?" : term.op == FilterTerm::Op::GreaterOrEqual ? " >= ?" : " <= ?";
            const bool truthValue = term.value.typeId() == QMetaType::Bool;
            QString left = quoted(column->name);
            QVariant bound;
            switch (column->type) {
            case FieldType::Boolean:
                // Rows written by other programs may hold an empty flag: it counts as No.
                left = QStringLiteral("COALESCE(%1, 0)").arg(left);
                bound = truthValue ? QVariant(qint64(term.value.toBool() ? 1 : 0)) : term.value;
                break;
            case FieldType::String:
                fail(QStringLiteral("Ungültiger Filterausdruck \"%1\": Feld [%2] ist ein Textfeld").arg(text, term.field));
            case FieldType::Currency:
                if (truthValue)
                    fail(QStringLiteral("Ungültiger Filterausdruck \"%1\": Typenkonflikt bei Feld [%2]").arg(text, term.field));
                // Compared on both sides: the negative limit has no positive counterpart.
                if (term.value.toLongLong() > std::numeric_limits<qint64>::max() / 10000
                    || term.value.toLongLong() < std::numeric_limits<qint64>::min() / 10000)
                    fail(QStringLiteral("Ungültiger Filterausdruck \"%1\": Zahl zu groß").arg(text));
                bound = QVariant(qint64(term.value.toLongLong() * 10000));
                break;
            default:
                if (truthValue)
                    fail(QStringLiteral("Ungültiger Filterausdruck \"%1\": Typenkonflikt bei Feld [%2]").arg(text, term.field));
                bound = term.value;
                break;
            }
            if (!condition.sql.isEmpty())
                condition.sql += QStringLiteral(" AND ");
            condition.sql += left + QLatin1String(op);
            condition.values.push_back(bound);
        }
        return condition;
    }

    Field *masterField() const
    {
        Table *masterTable = master ? master->dataSet() : nullptr;
        return masterTable && masterTable->active() ? masterTable->findField(masterFieldName) : nullptr;
    }

    void parseMasterFields()
    {
        masterDetailName.clear();
        masterFieldName.clear();
        masterDetailColumn = -1;
        if (!master || q->m_masterFields.trimmed().isEmpty())
            return;
        const qsizetype arrow = q->m_masterFields.indexOf(QLatin1String("->"));
        if (arrow < 0)
            fail(QStringLiteral("Ungültige Master-Verknüpfung \"%1\"").arg(q->m_masterFields));
        masterDetailName = q->m_masterFields.left(arrow).trimmed();
        masterFieldName = q->m_masterFields.mid(arrow + 2).trimmed();
        const Column *column = findColumn(masterDetailName);
        if (!column)
            fail(QStringLiteral("Feld \"%1\" nicht gefunden in Tabelle \"%2\"").arg(masterDetailName, q->m_tableName));
        masterDetailColumn = int(column - columns.data());
    }

    bool linkedToMaster() const { return master && masterDetailColumn >= 0; }

    QVariant currentMasterValue() const
    {
        Field *field = masterField();
        if (!field)
            return QVariant();
        return field->dataSet()->currentValue(field);
    }

    // Reads the rows of the filter and the master link, in key order. The rows are read into a
    // set of their own and take the place of the old ones only when the read succeeded: a read
    // that fails (a store locked by another program) leaves the view, its current row and the
    // master value it follows as they were.
    void readRows()
    {
        SqlCondition where;
        if (q->m_filtered)
            where = filterCondition();
        std::vector<Row> fresh;
        QVariant masterValue;
        if (linkedToMaster()) {
            masterValue = currentMasterValue();
            if (!masterValue.isValid()) {
                takeRows(std::move(fresh), masterValue);
                return;
            }
            if (holdMasterRows && q->m_readOnly && masterDetailField() >= 0) {
                takeRows(heldRowsFor(where, masterValue), masterValue);
                return;
            }
            const Column &column = columns[size_t(masterDetailColumn)];
            if (!where.sql.isEmpty())
                where.sql += QStringLiteral(" AND ");
            where.sql += quoted(column.name) + QStringLiteral(" = ?");
            where.values.push_back(boundMasterValue(masterValue));
        }
        selectRows(where, fresh);
        takeRows(std::move(fresh), masterValue);
    }

    static QVariant boundMasterValue(const QVariant &value)
    {
        return value.typeId() == QMetaType::Bool ? QVariant(qint64(value.toBool() ? 1 : 0)) : value;
    }

    void selectRows(const SqlCondition &where, std::vector<Row> &into)
    {
        QString sql = QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM ") + quoted(q->m_tableName);
        if (!where.sql.isEmpty())
            sql += QStringLiteral(" WHERE ") + where.sql;
        sql += QStringLiteral(" ORDER BY rowid");
        sqlite3_stmt *stmt = statement(sql);
        for (size_t i = 0; i < where.values.size(); ++i)
            bindPlain(stmt, int(i + 1), where.values[i]);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            into.push_back(readRow(stmt));
        if (rc != SQLITE_DONE) {
            const QString message = sqliteMessage();
            sqlite3_reset(stmt);
            fail(QStringLiteral("Fehler beim Lesen der Tabelle \"%1\": %2").arg(q->m_tableName, message));
        }
        sqlite3_reset(stmt);
    }

    // The rows of one master value picked from a single read of every row of the filter, made
    // at the first move after the open or a change of the filter: a small table that follows
    // each row of a long report walk costs one read, not one query per row.
    std::vector<Row> heldRowsFor(const SqlCondition &where, const QVariant &masterValue)
    {
        if (!heldRowsValid || heldFilterSql != where.sql || heldFilterValues != where.values) {
            std::vector<Row> all;
            selectRows(where, all);
            heldRows = std::move(all);
            heldFilterSql = where.sql;
            heldFilterValues = where.values;
            heldRowsValid = true;
        }
        std::vector<Row> picked;
        const int field = masterDetailField();
        const QVariant wanted = boundMasterValue(masterValue);
        for (const Row &row : heldRows) {
            const QVariant &value = row.values[size_t(field)];
            if (value.isValid() && boundMasterValue(value).toString() == wanted.toString())
                picked.push_back(row);
        }
        return picked;
    }

    int masterDetailField() const
    {
        for (int f : storedFields)
            if (fieldColumn[size_t(f)] == masterDetailColumn)
                return f;
        return -1;
    }

    void dropHeldRows()
    {
        heldRowsValid = false;
        std::vector<Row>().swap(heldRows);
    }

    void takeRows(std::vector<Row> &&fresh, const QVariant &masterValue)
    {
        rows.swap(fresh);
        // The old rows go now, not when the next read replaces them.
        std::vector<Row>().swap(fresh);
        ++generation;
        if (linkedToMaster()) {
            lastMasterValue = masterValue;
            masterValueRead = true;
        }
        finishRead();
    }

    void finishRead()
    {
        for (int i = 0; i < int(rows.size()); ++i)
            calculate(i);
        cur = rows.empty() ? -1 : 0;
        bof = true;
        eof = rows.empty();
    }

    // Fills the calculated fields of a row through the handler.
    void calculate(int row)
    {
        if (!hasCalcFields || !q->onCalcFields || row < 0 || row >= int(rows.size()))
            return;
        for (size_t i = 0; i < q->m_fields.size(); ++i)
            if (q->m_fields[i]->fieldKind() == FieldKind::Calculated)
                rows[size_t(row)].values[i] = QVariant();
        const DataSetState state = q->m_state;
        const int savedCalcRow = calcRow;
        q->m_state = DataSetState::CalcFields;
        calcRow = row;
        try {
            q->onCalcFields(*q);
        } catch (...) {
            q->m_state = state;
            calcRow = savedCalcRow;
            throw;
        }
        q->m_state = state;
        calcRow = savedCalcRow;
    }

    // The row made current by a move is fetched afresh, so its calculated fields are computed again.
    void arrived()
    {
        if (q->m_state == DataSetState::Browse && cur >= 0)
            calculate(cur);
    }

    void masterChanged(bool always)
    {
        if (!q->active() || !linkedToMaster())
            return;
        const QVariant value = currentMasterValue();
        if (!always && masterValueRead && value == lastMasterValue && value.isValid() == lastMasterValue.isValid())
            return;
        q->checkBrowseMode();
        readRows();
        notifyDataSetChanged();
    }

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
    QVariant lookupValue(const Field *field, int row)
    {
        Table *source = field->lookupDataSet();
        if (!source || !source->active() || row < 0 || row >= int(rows.size()))
            return QVariant();
        Field *keyField = q->findField(field->keyFields());
        Field *sourceKey = source->findField(field->lookupKeyFields());
        Field *sourceResult = source->findField(field->lookupResultField());
        if (!keyField || !sourceKey || !sourceResult || keyField->fieldKind() == FieldKind::Lookup)
            return QVariant();
        const QVariant key = rows[size_t(row)].values[size_t(keyField->index())];
        if (!key.isValid())
            return QVariant();
        LookupCache &cache = lookupCaches[size_t(field->index())];
        if (cache.source != source || cache.generation != source->d->generation) {
            cache.source = source;
            cache.generation = source->d->generation;
            cache.results.clear();
            // The first row of a key wins, as a search from the top would find it.
            const auto &sourceRows = source->d->rows;
            for (auto it = sourceRows.rbegin(); it != sourceRows.rend(); ++it) {
                const QVariant k = it->values[size_t(sourceKey->index())];
                if (k.isValid())
                    cache.results.insert(k.toLongLong(), it->values[size_t(sourceResult->index())]);
            }
        }
        const QVariant result = cache.results.value(key.toLongLong());
        if (sourceResult->dataType() == FieldType::Currency && result.isValid())
            return QVariant(result.toLongLong() / 10000.0);
        return result;
    }

    void beginInsert(bool atEnd)
    {
        requireActive();
        requireWritable();
        q->checkBrowseMode();
        if (q->beforeInsert)
            q->beforeInsert(*q);
        const int position = atEnd || cur < 0 ? int(rows.size()) : cur;
        cursorBeforeInsert = cur;
        Row row;
        row.values.resize(q->m_fields.size());
        rows.insert(rows.begin() + position, std::move(row));
        cur = position;
        bof = eof = false;
        ++generation;
        q->m_state = DataSetState::Insert;
        q->m_modified = false;
        notifyDataSetChanged();
        notifyStateChanged();
        if (q->afterInsert)
            q->afterInsert(*q);
    }

    void requireActive() const
    {
        if (!q->active())
            fail(QStringLiteral("Die Tabelle \"%1\" ist nicht geöffnet").arg(q->m_tableName));
    }

    void requireWritable() const
    {
        if (q->m_readOnly)
            fail(QStringLiteral("Die Tabelle \"%1\" ist schreibgeschützt").arg(q->m_tableName));
    }

    bool rowExists(qint64 rowid)
    {
        sqlite3_stmt *stmt = statement(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(quoted(q->m_tableName)));
        sqlite3_bind_int64(stmt, 1, rowid);
        const bool found = sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_reset(stmt);
        return found;
    }

    void writeRow()
    {
        Row &row = rows[size_t(cur)];
        const auto &fields = q->m_fields;
        if (q->m_state == DataSetState::Insert) {
            QString names, marks;
            std::vector<std::pair<QVariant, FieldType>> values;
            for (int f : storedFields) {
                const Field *field = fields[size_t(f)].get();
                if (field->dataType() == FieldType::AutoInc)
                    continue;
                if (!names.isEmpty()) {
                    names += QStringLiteral(", ");
                    marks += QStringLiteral(", ");
                }
                names += quoted(columns[size_t(fieldColumn[size_t(f)])].name);
                marks += QLatin1Char('?');
                values.emplace_back(row.values[size_t(f)], field->dataType());
            }
            const QString sql = names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(q->m_tableName))
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoted(q->m_tableName), names, marks);
            qint64 rowid = 0;
            inTransaction([&] {
                run(sql, values);
                rowid = sqlite3_last_insert_rowid(db());
            });
            // Read the row back for the key and whatever the store filled in.
            sqlite3_stmt *stmt = statement(QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM ")
                                           + quoted(q->m_tableName) + QStringLiteral(" WHERE rowid = ?"));
            sqlite3_bind_int64(stmt, 1, rowid);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                Row fresh = readRow(stmt);
                for (size_t i = 0; i < fields.size(); ++i)
                    if (fields[i]->fieldKind() == FieldKind::Data)
                        row.values[i] = fresh.values[i];
            }
            sqlite3_reset(stmt);
            row.rowid = rowid;
        } else {
            QString assignments;
            std::vector<std::pair<QVariant, FieldType>> values;
            for (int f : storedFields) {
                const Field *field = fields[size_t(f)].get();
                if (field->dataType() == FieldType::AutoInc)
                    continue;
                const QVariant &now = row.values[size_t(f)];
                const QVariant &before = saved.values[size_t(f)];
                // Only what was changed is written, so a change by another program to the
                // other columns of the row survives.
                if (now.isValid() == before.isValid() && now == before)
                    continue;
                if (!assignments.isEmpty())
                    assignments += QStringLiteral(", ");
                assignments += quoted(columns[size_t(fieldColumn[size_t(f)])].name) + QStringLiteral(" = ?");
                values.emplace_back(now, field->dataType());
            }
            if (assignments.isEmpty())
                return;
            values.emplace_back(QVariant(qlonglong(row.rowid)), FieldType::Integer);
            // Optimistic locking: the row is written only while every column being changed still
            // holds what was read, so a change another program made in between is never
            // overwritten unseen. Columns this edit leaves alone are not compared: edits of
            // different fields of one row merge.
            QString unchanged;
            for (int f : storedFields) {
                const Field *field = fields[size_t(f)].get();
                if (field->dataType() == FieldType::AutoInc)
                    continue;
                const QVariant &now = row.values[size_t(f)];
                const QVariant &before = saved.values[size_t(f)];
                if (now.isValid() == before.isValid() && now == before)
                    continue;
                const QString column = quoted(columns[size_t(fieldColumn[size_t(f)])].name);
                if (field->dataType() == FieldType::Boolean) {
                    // Read as No when empty, as Yes for any other number than 0.
                    unchanged += QStringLiteral(" AND (COALESCE(%1, 0) <> 0) = ?").arg(column);
                    values.emplace_back(QVariant(qint64(before.toBool() ? 1 : 0)), FieldType::Integer);
                } else {
                    unchanged += QStringLiteral(" AND %1 IS ?").arg(column);
                    values.emplace_back(before, field->dataType());
                }
            }
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                    .arg(quoted(q->m_tableName), assignments, unchanged);
            inTransaction([&] {
                run(sql, values);
                if (sqlite3_changes(db()) != 0)
                    return;
                if (!rowExists(row.rowid))
                    fail(QStringLiteral("Der Datensatz in Tabelle \"%1\" wurde von einem anderen Benutzer gelöscht")
                             .arg(q->m_tableName));
                fail(QStringLiteral("Der Datensatz in Tabelle \"%1\" wurde seit dem Lesen von einem anderen Benutzer "
                                    "geändert. Die Änderung wurde nicht gespeichert")
                         .arg(q->m_tableName));
            });
        }
    }
};

Table::Table(Database *database, QString tableName)
    : m_tableName(std::move(tableName)), d(std::make_unique<Private>(this))
{
    setDatabase(database);
}

Table::~Table()
{
    // No notice reaches views of a table being destroyed; their sources are let go of it.
    const std::vector<DataSource *> sources = d->sources;
    d->sources.clear();
    close();
    for (DataSource *source : sources)
        source->setDataSet(nullptr);
    d->masterLink.setDataSource(nullptr);
    if (m_database)
        m_database->unregisterTable(this);
}

void Table::setDatabase(Database *database)
{
    if (database == m_database)
        return;
    if (active())
        throw EDatabaseError(QStringLiteral("Die Datenbank einer geöffneten Tabelle kann nicht geändert werden"));
    if (m_database)
        m_database->unregisterTable(this);
    m_database = database;
    if (m_database)
        m_database->registerTable(this);
}

Field *Table::addField(const QString &name, FieldType type, int size)
{
    if (active())
        throw EDatabaseError(QStringLiteral("Felder können nur bei geschlossener Tabelle hinzugefügt werden"));
    if (d->dynamicFields) {
        // Declaring a field turns the fields built at an earlier open into declared ones.
        m_fields.erase(std::remove_if(m_fields.begin(), m_fields.end(),
                                      [](const std::unique_ptr<Field> &f) { return f->fieldKind() == FieldKind::Data; }),
                       m_fields.end());
        d->dynamicFields = false;
    }
    if (type == FieldType::String && size <= 0)
        size = 50;
    m_fields.push_back(std::make_unique<Field>(this, name, type, size, FieldKind::Data));
    m_fields.back()->m_index = int(m_fields.size() - 1);
    return m_fields.back().get();
}

Field *Table::addLookupField(const QString &name, Table *lookupDataSet, const QString &keyFields,
                             const QString &lookupKeyFields, const QString &lookupResultField, int size)
{
    if (active())
        throw EDatabaseError(QStringLiteral("Felder können nur bei geschlossener Tabelle hinzugefügt werden"));
    m_fields.push_back(std::make_unique<Field>(this, name, FieldType::String, size, FieldKind::Lookup));
    Field *field = m_fields.back().get();
    field->m_index = int(m_fields.size() - 1);
    field->setLookup(lookupDataSet, keyFields, lookupKeyFields, lookupResultField);
    return field;
}

Field *Table::addCalculatedField(const QString &name, FieldType type, int size)
{
    if (active())
        throw EDatabaseError(QStringLiteral("Felder können nur bei geschlossener Tabelle hinzugefügt werden"));
    m_fields.push_back(std::make_unique<Field>(this, name, type, size, FieldKind::Calculated));
    m_fields.back()->m_index = int(m_fields.size() - 1);
    return m_fields.back().get();
}

void Table::open()
{
    if (active())
        return;
    if (!m_database || !m_database->connected())
        throw EDatabaseError(QStringLiteral("Die Tabelle \"%1\" kann nicht geöffnet werden: keine Verbindung zur Datenbank")
                                 .arg(m_tableName));
    try {
        d->bindFields();
        d->parseMasterFields();
        d->compiledFilterValid = false;
        d->dropHeldRows();
        m_state = DataSetState::Browse;
        m_modified = false;
        d->masterValueRead = false;
        d->readRows();
    } catch (...) {
        m_state = DataSetState::Inactive;
        d->rows.clear();
        d->cur = -1;
        d->finalizeStatements();
        throw;
    }
    d->notifyActiveChanged();
    d->notifyStateChanged();
}

void Table::close()
{
    if (!active())
        return;
    m_state = DataSetState::Inactive;
    m_modified = false;
    std::vector<Row>().swap(d->rows);
    d->dropHeldRows();
    d->cur = -1;
    d->eof = d->bof = true;
    ++d->generation;
    d->finalizeStatements();
    d->notifyActiveChanged();
    d->notifyStateChanged();
}

void Table::first()
{
    d->requireActive();
    checkBrowseMode();
    d->cur = d->rows.empty() ? -1 : 0;
    d->bof = true;
    d->eof = d->rows.empty();
    d->arrived();
    d->notifyScrolled();
}

void Table::next()
{
    d->requireActive();
    checkBrowseMode();
    if (d->cur + 1 < int(d->rows.size())) {
        ++d->cur;
        d->bof = false;
        d->eof = false;
        d->arrived();
        d->notifyScrolled();
    } else {
        d->eof = true;
    }
}

void Table::prior()
{
    d->requireActive();
    checkBrowseMode();
    if (d->cur > 0) {
        --d->cur;
        d->bof = false;
        d->eof = false;
        d->arrived();
        d->notifyScrolled();
    } else {
        d->bof = true;
    }
}

void Table::last()
{
    d->requireActive();
    checkBrowseMode();
    d->cur = int(d->rows.size()) - 1;
    d->eof = true;
    d->bof = d->rows.empty();
    d->arrived();
    d->notifyScrolled();
}

void Table::moveTo(int row)
{
    d->requireActive();
    checkBrowseMode();
    if (d->rows.empty())
        return;
    row = std::clamp(row, 0, int(d->rows.size()) - 1);
    const bool moved = row != d->cur;
    d->cur = row;
    d->bof = false;
    d->eof = false;
    if (moved) {
        d->arrived();
        d->notifyScrolled();
    }
}

bool Table::eof() const
{
    return !active() || d->eof || d->rows.empty();
}

bool Table::bof() const
{
    return !active() || d->bof || d->rows.empty();
}

bool Table::isEmpty() const
{
    return d->rows.empty();
}

int Table::recordCount() const
{
    return int(d->rows.size());
}

int Table::recNo() const
{
    return d->cur;
}

Field *Table::findField(const QString &name) const
{
    for (const auto &field : m_fields)
        if (field->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

Field *Table::fieldByName(const QString &name) const
{
    Field *field = findField(name);
    if (!field)
        throw EDatabaseError(QStringLiteral("Feld \"%1\" nicht gefunden in Tabelle \"%2\"").arg(name, m_tableName));
    return field;
}

QVariant Table::valueAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= int(d->rows.size()) || fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        return QVariant();
    const Field *field = m_fields[size_t(fieldIndex)].get();
    if (field->fieldKind() == FieldKind::Lookup)
        return d->lookupValue(field, row);
    const QVariant &stored = d->rows[size_t(row)].values[size_t(fieldIndex)];
    if (field->dataType() == FieldType::Currency && stored.isValid())
        return QVariant(stored.toLongLong() / 10000.0);
    return stored;
}

QVariant Table::currentValue(const Field *field) const
{
    const int row = d->currentRow();
    if (row < 0 || row >= int(d->rows.size()) || field->index() < 0)
        return QVariant();
    if (field->fieldKind() == FieldKind::Lookup)
        return d->lookupValue(field, row);
    return d->rows[size_t(row)].values[size_t(field->index())];
}

void Table::setCurrentValue(Field *field, const QVariant &value)
{
    d->requireActive();
    if (m_state == DataSetState::CalcFields) {
        if (field->fieldKind() != FieldKind::Calculated)
            throw EDatabaseError(QStringLiteral("Das Feld \"%1\" kann beim Berechnen nicht geändert werden").arg(field->fieldName()));
        d->rows[size_t(d->calcRow)].values[size_t(field->index())] = value;
        return;
    }
    if (field->fieldKind() == FieldKind::Lookup) {
        // Choosing a name sets the key of the first row that bears it.
        Field *keyField = fieldByName(field->keyFields());
        Table *source = field->lookupDataSet();
        QVariant key;
        if (value.isValid() && source && source->active()) {
            Field *sourceKey = source->fieldByName(field->lookupKeyFields());
            Field *sourceResult = source->fieldByName(field->lookupResultField());
            const QString text = value.toString();
            for (int r = 0; r < source->recordCount(); ++r) {
                if (source->valueAt(r, sourceResult->index()).toString() == text) {
                    key = source->valueAt(r, sourceKey->index());
                    break;
                }
            }
        }
        keyField->setValue(key);
        return;
    }
    if (field->readOnly())
        throw EDatabaseError(QStringLiteral("Das Feld \"%1\" kann nicht geändert werden").arg(field->fieldName()));
    d->requireWritable();
    if (m_state == DataSetState::Browse)
        edit();
    d->rows[size_t(d->cur)].values[size_t(field->index())] = value;
    m_modified = true;
    ++d->generation;
    d->notifyRecordChanged(field);
}

void Table::edit()
{
    d->requireActive();
    if (editing())
        return;
    d->requireWritable();
    if (d->rows.empty()) {
        insert();
        return;
    }
    d->saved = d->rows[size_t(d->cur)];
    m_state = DataSetState::Edit;
    m_modified = false;
    d->notifyStateChanged();
}

void Table::insert()
{
    d->beginInsert(false);
}

void Table::append()
{
    d->beginInsert(true);
}

void Table::post()
{
    d->requireActive();
    if (!editing())
        return;
    d->notifyUpdateData();
    if (beforePost)
        beforePost(*this);
    d->writeRow();
    m_state = DataSetState::Browse;
    m_modified = false;
    ++d->generation;
    d->calculate(d->cur);
    d->notifyDataSetChanged();
    d->notifyStateChanged();
}

void Table::cancel()
{
    if (m_state == DataSetState::Insert) {
        d->rows.erase(d->rows.begin() + d->cur);
        const int count = int(d->rows.size());
        d->cur = count == 0 ? -1 : std::clamp(d->cursorBeforeInsert, 0, count - 1);
        d->eof = d->bof = count == 0;
    } else if (m_state == DataSetState::Edit) {
        d->rows[size_t(d->cur)] = d->saved;
    } else {
        return;
    }
    m_state = DataSetState::Browse;
    m_modified = false;
    ++d->generation;
    d->notifyDataSetChanged();
    d->notifyStateChanged();
}

void Table::deleteRecord()
{
    d->requireActive();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (d->rows.empty())
        throw EDatabaseError(QStringLiteral("Die Tabelle \"%1\" enthält keinen Datensatz zum Löschen").arg(m_tableName));
    d->requireWritable();
    if (beforeDelete)
        beforeDelete(*this);
    const bool wasEditing = m_state == DataSetState::Edit;
    if (wasEditing) {
        d->rows[size_t(d->cur)] = d->saved;
        m_state = DataSetState::Browse;
        m_modified = false;
    }
    const qint64 rowid = d->rows[size_t(d->cur)].rowid;
    d->inTransaction([&] {
        d->run(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(m_tableName)),
               {{QVariant(qlonglong(rowid)), FieldType::Integer}});
    });
    d->rows.erase(d->rows.begin() + d->cur);
    const int count = int(d->rows.size());
    d->cur = std::min(d->cur, count - 1);
    d->eof = d->bof = count == 0;
    ++d->generation;
    d->arrived();
    d->notifyDataSetChanged();
    if (wasEditing)
        d->notifyStateChanged();
}

void Table::checkBrowseMode()
{
    if (!editing())
        return;
    d->notifyUpdateData();
    if (m_modified)
        post();
    else
        cancel();
}

void Table::setFilter(const QString &text)
{
    const QString previous = m_filter;
    m_filter = text;
    if (!active() || !m_filtered)
        return;
    try {
        checkBrowseMode();
        d->compileFilter(text); // a bad text fails before the rows are touched
        d->dropHeldRows();     // a filter applied again reads again, also for an unchanged text
        d->readRows();
    } catch (...) {
        m_filter = previous;
        throw;
    }
    d->notifyDataSetChanged();
}

void Table::setFiltered(bool on)
{
    const bool previous = m_filtered;
    m_filtered = on;
    if (!active())
        return;
    try {
        checkBrowseMode();
        if (on)
            d->compileFilter(m_filter);
        d->dropHeldRows();
        d->readRows();
    } catch (...) {
        m_filtered = previous;
        throw;
    }
    d->notifyDataSetChanged();
}

void Table::applyFilter(const QString &text)
{
    if (!active()) {
        m_filter = text;
        m_filtered = true;
        return;
    }
    const QString previousText = m_filter;
    const bool previousOn = m_filtered;
    checkBrowseMode();
    try {
        d->compileFilter(text); // a bad text fails before the rows are touched
        m_filter = text;
        m_filtered = true;
        d->dropHeldRows();
        d->readRows();
    } catch (...) {
        m_filter = previousText;
        m_filtered = previousOn;
        throw;
    }
    d->notifyDataSetChanged();
}

void Table::refresh()
{
    d->requireActive();
    checkBrowseMode();
    const qint64 key = d->cur >= 0 ? d->rows[size_t(d->cur)].rowid : 0;
    const int index = d->cur;
    d->dropHeldRows();
    d->readRows();
    if (!d->rows.empty()) {
        auto it = std::find_if(d->rows.begin(), d->rows.end(), [key](const Row &r) { return r.rowid == key; });
        d->cur = it != d->rows.end() ? int(it - d->rows.begin()) : std::clamp(index, 0, int(d->rows.size()) - 1);
        d->bof = d->cur == 0;
        d->eof = false;
    }
    d->notifyDataSetChanged();
}

void Table::setMasterSource(DataSource *master)
{
    if (master == d->master)
        return;
    d->master = master;
    d->masterLink.setDataSource(master);
    if (active()) {
        d->parseMasterFields();
        d->masterChanged(true);
    }
}

void Table::setMasterFields(const QString &link)
{
    m_masterFields = link;
    if (active()) {
        d->parseMasterFields();
        d->masterChanged(true);
    }
}

DataSource *Table::masterSource() const
{
    return d->master;
}

void Table::setHoldMasterRows(bool on)
{
    d->holdMasterRows = on;
    d->dropHeldRows();
}

bool Table::holdMasterRows() const
{
    return d->holdMasterRows;
}

void Table::attachSource(DataSource *source)
{
    if (std::find(d->sources.begin(), d->sources.end(), source) == d->sources.end())
        d->sources.push_back(source);
}

void Table::detachSource(DataSource *source)
{
    d->sources.erase(std::remove(d->sources.begin(), d->sources.end(), source), d->sources.end());
}
