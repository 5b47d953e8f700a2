// The schema binding: the declared columns of the table and the fields bound to them.
#include "data/table_p.h"

namespace {

// What a declared column type of the schema says the column holds.
StoredColumn columnFromDeclaration(const QString &name, const QString &declared, bool primaryKey)
{
    StoredColumn column;
    column.name = name;
    const QString type = declared.trimmed().toUpper();
    // The order of the tests decides: these first three words count anywhere in the type, so
    // "DATETIME" is a date, while the number types below must stand at the start.
    if (type.contains(QLatin1String("CURRENCY"))) {
        column.type = FieldType::Currency;
    } else if (type.contains(QLatin1String("DATE"))) {
        column.type = FieldType::Date;
    } else if (type.contains(QLatin1String("BOOL"))) {
        column.type = FieldType::Boolean;
    } else if (type.startsWith(QLatin1String("INT"))) {
        // An integer key column becomes AutoInc, which writeRow() leaves out of its INSERT and
        // UPDATE, so that the store assigns the key.
        column.type = primaryKey ? FieldType::AutoInc : FieldType::Integer;
    } else if (type.startsWith(QLatin1String("REAL")) || type.startsWith(QLatin1String("FLOAT"))
               || type.startsWith(QLatin1String("DOUBLE"))) {
        column.type = FieldType::Float;
    } else {
        column.type = FieldType::String;
        const qsizetype open = type.indexOf(QLatin1Char('('));
        const qsizetype close = type.indexOf(QLatin1Char(')'), open + 1);
        bool ok = false;
        // "VARCHAR(40)" gives 40. "VARCHAR" has no brackets and "DECIMAL(10,2)" holds no single
        // number, so both get 255.
        const int size = open >= 0 && close > open ? type.mid(open + 1, close - open - 1).trimmed().toInt(&ok) : 0;
        column.size = ok && size > 0 ? size : 255;
    }
    return column;
}

// Integer and AutoInc hold the same values, so a field declared as one may be bound to a column
// read as the other.
bool sameKindOfValue(FieldType a, FieldType b)
{
    auto integer = [](FieldType t) { return t == FieldType::Integer || t == FieldType::AutoInc; };
    return a == b || (integer(a) && integer(b));
}

} // namespace

// Identifiers cannot be bound as parameters, so they go into the SQL text quoted, with inner
// quotes doubled: a"b becomes "a""b".
QString quoted(const QString &identifier)
{
    QString text = identifier;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The result points into columns and is invalid once readColumns() fills them again.
const StoredColumn *Table::Private::findColumn(const QString &name) const
{
    for (const StoredColumn &column : columns)
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

void Table::Private::readColumns()
{
    columns.clear();
    SqlStatement info(db(), QStringLiteral("PRAGMA table_info(%1)").arg(quoted(q->m_tableName)));
    if (!info.isValid())
        fail(QStringLiteral("Die Tabelle \"%1\" kann nicht geöffnet werden: %2").arg(q->m_tableName, sqliteMessage()));
    while (info.step() == SQLITE_ROW) {
        const QString name = info.columnText(1);
        // Result column 5 is the position within the primary key, counted from 1; 0 means the
        // column is not part of it.
        const bool pk = sqlite3_column_int(info.handle(), 5) != 0;
        columns.push_back(columnFromDeclaration(name, info.columnText(2), pk));
    }
    info.finalize();
    if (columns.empty())
        fail(QStringLiteral("Die Tabelle \"%1\" ist in der Datenbank \"%2\" nicht vorhanden")
                 .arg(q->m_tableName, q->m_database->openedPath()));
    readIndexes();
}

// The list is kept per connection and table name, so an index created later on the same connection
// is not noticed while both stay the same. The list only steers how selection() phrases its query.
void Table::Private::readIndexes()
{
    const quint64 connection = q->m_database->connectionNumber();
    if (indexesConnection == connection && indexesTable == q->m_tableName)
        return;
    indexes.clear();
    // The mark is taken away until the list is complete; otherwise a failure half way could leave
    // an emptied list that passes for the one of the former table.
    indexesConnection = 0;
    SqlStatement list(db(), QStringLiteral("PRAGMA index_list(%1)").arg(quoted(q->m_tableName)));
    if (!list.isValid())
        fail(QStringLiteral("Die Tabelle \"%1\" kann nicht geöffnet werden: %2").arg(q->m_tableName, sqliteMessage()));
    QStringList names;
    while (list.step() == SQLITE_ROW)
        if (sqlite3_column_int(list.handle(), 4) == 0) // not partial
            names << list.columnText(1);
    // The names are collected first, so this statement is closed before the one for each index is
    // opened.
    list.finalize();
    for (const QString &name : names) {
        SqlStatement info(db(), QStringLiteral("PRAGMA index_info(%1)").arg(quoted(name)));
        if (!info.isValid())
            fail(QStringLiteral("Die Tabelle \"%1\" kann nicht geöffnet werden: %2").arg(q->m_tableName, sqliteMessage()));
        std::vector<QString> indexColumns;
        while (info.step() == SQLITE_ROW) {
            // Only the columns before the first expression are kept: an index on (a, lower(b), c)
            // counts as one on a.
            if (sqlite3_column_int(info.handle(), 1) < 0) // an expression or the rowid
                break;
            indexColumns.push_back(info.columnText(2));
        }
        // An index that begins with an expression is left out, as selection() takes front() of
        // each list without asking whether it is empty.
        if (!indexColumns.empty())
            indexes.push_back(std::move(indexColumns));
    }
    indexesConnection = connection;
    indexesTable = q->m_tableName;
}

namespace {
// From this many rows on, a selection is read through the list of its rowids.
constexpr int LargeSelectionRows = 2048;
} // namespace

// Tells whether at least LargeSelectionRows rows match. The LIMIT stops the inner query there, so
// the probe does not count a large table to its end. The values must be in the order of the
// placeholders in pieces.
bool Table::Private::largeSelection(const QString &pieces, const std::vector<QVariant> &values)
{
    const QString sql = QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE %2 LIMIT %3)")
                            .arg(quoted(q->m_tableName), pieces)
                            .arg(LargeSelectionRows);
    auto count = [&values](sqlite3_stmt *probe) {
        for (size_t i = 0; i < values.size(); ++i)
            BindPlain(probe, int(i + 1), values[i]);
        const bool large = sqlite3_step(probe) == SQLITE_ROW && sqlite3_column_int(probe, 0) >= LargeSelectionRows;
        // The reset ends the read, and it lets a kept statement be bound and run again.
        sqlite3_reset(probe);
        return large;
    };
    // An open table keeps the probe with its other statements; a closed one keeps no statement
    // open on the connection.
    if (q->active())
        return count(statement(sql));
    SqlStatement probe(db(), sql);
    // A probe that cannot be prepared counts as a small selection, so selection() falls back to
    // the plain condition.
    return probe.isValid() && count(probe.handle());
}

// Builds the FROM part for a condition, with the values in the order of their placeholders; the
// caller puts its own select list in front and binds by position. It relies on pieces[i] and
// values[i] belonging together.
SqlSelection Table::Private::selection(const SqlCondition &where)
{
    const QString table = quoted(q->m_tableName);
    SqlSelection result{QStringLiteral("FROM ") + table, {}};
    if (where.sql.isEmpty())
        return result;
    // The index that serves the most pieces, among those whose first column a piece compares:
    // only such an index can be searched.
    std::vector<bool> best;
    int bestCount = 0;
    for (const std::vector<QString> &index : indexes) {
        auto inIndex = [&index](const QString &column) {
            return !column.isEmpty() && std::any_of(index.begin(), index.end(), [&column](const QString &c) {
                return c.compare(column, Qt::CaseInsensitive) == 0;
            });
        };
        bool searchable = false;
        std::vector<bool> served(where.pieces.size(), false);
        int count = 0;
        for (size_t i = 0; i < where.pieces.size(); ++i) {
            if (!inIndex(where.pieces[i].column))
                continue;
            served[i] = true;
            ++count;
            searchable = searchable || where.pieces[i].column.compare(index.front(), Qt::CaseInsensitive) == 0;
        }
        // With pieces on A and B, an index on (A, B) serves two and beats one on (A). An index on
        // (C, A) is passed over, since no piece compares C. Between equal counts the first index
        // stays.
        if (searchable && count > bestCount) {
            best = std::move(served);
            bestCount = count;
        }
    }
    QString inner, outer;
    std::vector<QVariant> innerValues, outerValues;
    // Pieces the chosen index serves go inside the rowid subquery, the others outside, each
    // together with its value. Without a usable index best is empty, so the loop must not run.
    for (size_t i = 0; bestCount > 0 && i < where.pieces.size(); ++i) {
        QString &text = best[i] ? inner : outer;
        if (!text.isEmpty())
            text += QStringLiteral(" AND ");
        text += where.pieces[i].sql;
        (best[i] ? innerValues : outerValues).push_back(where.values[i]);
    }
    // The probe runs only when an index was found, so a condition without one costs no extra
    // query.
    if (bestCount == 0 || !largeSelection(inner, innerValues)) {
        // No index to search (the table is read in rowid order anyway), or few rows.
        result.from += QStringLiteral(" WHERE ") + where.sql;
        result.values = where.values;
        return result;
    }
    // The inner condition stands first in the SQL text, so its values must come first too. If A
    // and C are served and B is not, the order becomes A, C, B.
    result.values = std::move(innerValues);
    result.from += QStringLiteral(" WHERE rowid IN (SELECT rowid FROM ") + table + QStringLiteral(" WHERE ") + inner
        + QLatin1Char(')');
    if (!outer.isEmpty())
        result.from += QStringLiteral(" AND ") + outer;
    result.values.insert(result.values.end(), outerValues.begin(), outerValues.end());
    return result;
}

// Reads the columns, makes sure there are fields, then binds each stored field to its column.
// fieldColumn holds a column position per field, or -1 for lookup and calculated ones;
// storedFields gives the order that selectList() and readRow() share.
void Table::Private::bindFields()
{
    readColumns();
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
            // Stored fields are matched with the columns in order, by exact name and type. A
            // surplus field is caught by the bound on c, a surplus column by the test of c after
            // the loop.
            if (c >= columns.size() || f->fieldName() != columns[c].name || f->dataType() != columns[c].type)
                same = false;
            ++c;
        }
        if (!same || c != columns.size()) {
            // Only stored fields are destroyed; lookup and calculated ones remain the same
            // objects, so pointers to them stay good.
            fields.erase(std::remove_if(fields.begin(), fields.end(),
                                        [](const std::unique_ptr<Field> &f) { return f->fieldKind() == FieldKind::Data; }),
                         fields.end());
            buildFieldsFromColumns();
        }
    } else if (!anyStored) {
        buildFieldsFromColumns();
        dynamicFields = true;
    }

    // This can only follow once the set of fields is final, because these lists are addressed by
    // field index.
    fieldColumn.assign(fields.size(), -1);
    storedFields.clear();
    hasCalcFields = false;
    for (size_t i = 0; i < fields.size(); ++i) {
        Field *field = fields[i].get();
        // Rebuilding can shift positions, so each field is numbered anew; rows and lookup caches
        // are addressed by this index.
        field->m_index = int(i);
        if (field->fieldKind() == FieldKind::Calculated)
            hasCalcFields = true;
        if (field->fieldKind() != FieldKind::Data)
            continue;
        const StoredColumn *column = findColumn(field->fieldName());
        if (!column)
            fail(QStringLiteral("Feld \"%1\" nicht gefunden in Tabelle \"%2\"").arg(field->fieldName(), q->m_tableName));
        if (!sameKindOfValue(column->type, field->dataType()))
            fail(QStringLiteral("Typenkonflikt für Feld \"%1\" in Tabelle \"%2\"").arg(field->fieldName(), q->m_tableName));
        fieldColumn[i] = int(column - columns.data());
        storedFields.push_back(int(i));
    }
    // Results cached under the former indexes could belong to other fields now, so every field
    // starts with an empty cache.
    lookupCaches.assign(fields.size(), LookupCache());
}

// With three columns and one declared lookup field, the columns get positions 0 to 2 and the
// lookup field 3. The indexes themselves are set afterwards by bindFields().
void Table::Private::buildFieldsFromColumns()
{
    auto &fields = q->m_fields;
    std::vector<std::unique_ptr<Field>> built;
    for (const StoredColumn &column : columns)
        built.push_back(std::make_unique<Field>(q, column.name, column.type, column.size, FieldKind::Data));
    // Built fields come first, lookup and calculated ones declared before stay after them.
    for (auto &f : fields)
        built.push_back(std::move(f));
    fields = std::move(built);
}

// The rowid is result column 0 and the stored fields follow from 1. readRow() counts on exactly
// this order, so the two must change together.
QString Table::Private::selectList() const
{
    QString list = QStringLiteral("rowid");
    for (int f : storedFields)
        list += QStringLiteral(", ") + quoted(columns[size_t(fieldColumn[size_t(f)])].name);
    return list;
}

StoredRow Table::Private::readRow(sqlite3_stmt *stmt) const
{
    StoredRow row;
    row.rowid = sqlite3_column_int64(stmt, 0);
    // There is a slot for each field, stored or not, so a field index works directly; lookup and
    // calculated slots stay invalid here.
    row.values.resize(q->m_fields.size());
    int c = 1;
    for (int f : storedFields) {
        bool exact = true;
        row.values[size_t(f)] = ReadColumn(stmt, c, q->m_fields[size_t(f)]->dataType(), &exact);
        // When the field's type does not carry the stored value exactly, the raw value is kept
        // beside it. writeRow() compares with that one, so an untouched row is not mistaken for
        // one changed elsewhere.
        if (!exact)
            row.asRead.emplace_back(f, ReadStoreValue(stmt, c));
        ++c;
    }
    return row;
}
