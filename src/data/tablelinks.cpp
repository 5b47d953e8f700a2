// The links of a table to others: the master it follows and the tables its lookup fields read.
#include "data/table_p.h"

#include <cmath>

// Gives null while there is no master or it is closed. A name the master does not have is cached
// as null too, and stays so until parseMasterFields() or masterChanged(true) clears
// masterFieldFound.
Field *Table::Private::masterField() const
{
    Table *masterTable = master ? master->dataSet() : nullptr;
    if (!masterTable || !masterTable->active())
        return nullptr;
    // Found by name once per opening of the master: a walk asks for it at every row.
    if (!masterFieldFound || masterFieldTable != masterTable) {
        masterFieldCache = masterTable->findField(masterFieldName);
        masterFieldTable = masterTable;
        masterFieldFound = true;
    }
    return masterFieldCache;
}

// Splits the link text and resolves its detail side to a position in columns, so the columns must
// have been read before. Without a master or a link text, masterDetailColumn stays -1 and the
// names stay empty.
void Table::Private::parseMasterFields()
{
    masterDetailName.clear();
    masterFieldName.clear();
    masterFieldFound = false;
    masterDetailColumn = -1;
    if (!master || q->m_masterFields.trimmed().isEmpty())
        return;
    const qsizetype arrow = q->m_masterFields.indexOf(QLatin1String("->"));
    if (arrow < 0)
        fail(QStringLiteral("Ungültige Master-Verknüpfung \"%1\"").arg(q->m_masterFields));
    // With "KundeNr -> Nr" the arrow is found at 8: left(8) trims to the detail column "KundeNr",
    // mid(10) to the master field "Nr".
    masterDetailName = q->m_masterFields.left(arrow).trimmed();
    masterFieldName = q->m_masterFields.mid(arrow + 2).trimmed();
    const StoredColumn *column = findColumn(masterDetailName);
    if (!column)
        fail(QStringLiteral("Feld \"%1\" nicht gefunden in Tabelle \"%2\"").arg(masterDetailName, q->m_tableName));
    // findColumn() returns a pointer into columns, so the difference is the position. It is
    // compared with the entries of fieldColumn in masterDetailField().
    masterDetailColumn = int(column - columns.data());
}

QVariant Table::Private::currentMasterValue() const
{
    Field *field = masterField();
    if (!field)
        return QVariant();
    return field->dataSet()->currentValue(field);
}

// Turns a flag into the number 1 or 0 and passes other values through. heldKey() relies on it for
// text columns, where true has to become "1" and not "true".
QVariant Table::Private::boundMasterValue(const QVariant &value)
{
    return value.typeId() == QMetaType::Bool ? QVariant(qint64(value.toBool() ? 1 : 0)) : value;
}

// Hashes the kind and the one member that goes with it. Keys that compare equal must hash equal,
// so a new kind needs its own case here.
size_t qHash(const HeldKey &key, size_t seed)
{
    switch (key.kind) {
    case HeldKey::Kind::Whole:
        return qHashMulti(seed, int(key.kind), key.whole);
    case HeldKey::Kind::Real:
        return qHashMulti(seed, int(key.kind), key.real);
    case HeldKey::Kind::Text:
        break;
    }
    return qHashMulti(seed, int(key.kind), key.text);
}

namespace {

bool numberKey(double value, HeldKey &key)
{
    if (!std::isfinite(value))
        return false;
    // 2^63 is exact as a double; every whole double below it in size fits 64 bits.
    constexpr double Limit = 9223372036854775808.0;
    // The lower bound is included and the upper one is not: -2^63 fits a qint64, 2^63 does not,
    // and converting a double out of range is undefined.
    if (value == std::trunc(value) && value >= -Limit && value < Limit) {
        key.kind = HeldKey::Kind::Whole;
        key.whole = qint64(value); // -0.0 and 0.0 meet here
        return true;
    }
    key.kind = HeldKey::Kind::Real;
    key.real = value;
    return true;
}

} // namespace

// Makes the form under which a detail row and a master value meet in heldRows. False means the
// value can match nothing: it is null, not finite, or a text that is no number on a number column.
bool Table::Private::heldKey(const QVariant &value, bool textColumn, HeldKey &key)
{
    // The caller reuses one key for many rows, so nothing of the last row may remain. Branches
    // that set only whole also rely on the kind a fresh key has.
    key = HeldKey();
    if (!value.isValid())
        return false;
    // On a text column the comparison is one of texts: the number 7 becomes "7", and a stored "07"
    // remains a different key.
    if (textColumn) {
        key.kind = HeldKey::Kind::Text;
        key.text = boundMasterValue(value).toString();
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        key.whole = value.toBool() ? 1 : 0;
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        return numberKey(value.toDouble(), key);
    case QMetaType::QString: {
        // A number in a text meets the number, as the store's comparison on a number column
        // reads it; any other text meets no row.
        const QString text = value.toString();
        bool ok = false;
        // "12" is taken here as whole; "12.0" fails here, reads as a double below and ends as
        // whole 12 as well; "abc" fails both and gives no key.
        key.whole = text.toLongLong(&ok);
        if (ok)
            return true;
        const double real = text.toDouble(&ok);
        return ok && numberKey(real, key);
    }
    default:
        key.whole = value.toLongLong();
        return true;
    }
}

// Reads the rows of the filter once, groups them by detail key and answers later master values
// from the groups. The table must be linked, since masterDetailColumn is used as an index. The
// returned pointer leads into heldRows and ends with the next regrouping or dropHeldRows(); null
// means no rows.
const std::vector<StoredRow> *Table::Private::heldRowsFor(const SqlCondition &where, const QVariant &masterValue)
{
    const int field = masterDetailField();
    const bool textColumn = columns[size_t(masterDetailColumn)].type == FieldType::String;
    // The master value is not part of this test: a move of the master alone needs no query, a
    // changed filter text or bound value does.
    if (!heldRowsValid || heldFilterSql != where.sql || heldFilterValues != where.values) {
        std::vector<StoredRow> all;
        selectRows(where, all);
        QHash<HeldKey, std::vector<StoredRow>> groups;
        std::vector<StoredRow> withoutKey;
        HeldKey key;
        for (StoredRow &row : all) {
            if (heldKey(row.values[size_t(field)], textColumn, key))
                groups[key].push_back(std::move(row));
            else
                withoutKey.push_back(std::move(row));
        }
        // The members change only after reading and grouping are done, so an exception from
        // selectRows() leaves the former groups with the filter they belong to.
        heldRows = std::move(groups);
        heldWithoutKey = std::move(withoutKey);
        heldFilterSql = where.sql;
        heldFilterValues = where.values;
        heldRowsValid = true;
    }
    HeldKey wanted;
    if (!heldKey(masterValue, textColumn, wanted))
        return nullptr;
    const auto group = heldRows.constFind(wanted);
    return group == heldRows.cend() ? nullptr : &*group;
}

int Table::Private::masterDetailField() const
{
    for (int f : storedFields)
        if (fieldColumn[size_t(f)] == masterDetailColumn)
            return f;
    return -1;
}

// The swap with an empty vector gives its memory back, which clear() would not do.
void Table::Private::dropHeldRows()
{
    heldRowsValid = false;
    heldRows = {};
    std::vector<StoredRow>().swap(heldWithoutKey);
}

// With always false, the rows are read again only when the master value differs from the one last
// used.
void Table::Private::masterChanged(bool always)
{
    // The master opened, closed or read its rows again: its fields may be others now.
    if (always)
        masterFieldFound = false;
    if (!q->active() || !linkedToMaster())
        return;
    const QVariant value = currentMasterValue();
    // Validity is compared besides the value, so a step between no value and some value counts as
    // a change whatever the comparison of the variants says.
    if (!always && masterValueRead && value == lastMasterValue && value.isValid() == lastMasterValue.isValid())
        return;
    // A pending edit is posted or cancelled first, because it refers to rows[cur], and the rows
    // are about to be replaced.
    q->checkBrowseMode();
    readRows();
    notifyDataSetChanged();
}

// Joins through the rows the source has loaded, not by a query. A closed source, a missing field,
// a null key or a key without a match gives an invalid value.
QVariant Table::Private::lookupValue(const Field *field, int row)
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
    // Inserting, posting, cancelling or deleting in the source raises its generation, which makes
    // the results kept here stale.
    if (cache.source != source || cache.generation != source->d->generation) {
        cache.source = source;
        cache.generation = source->d->generation;
        cache.results.clear();
        // The first row of a key wins, as a search from the top would find it.
        const auto &sourceRows = source->d->rows;
        // insert() replaces an earlier entry, so going backwards leaves the topmost row: with key
        // 5 in rows 2 and 7, row 7 goes in first and row 2 replaces it.
        for (auto it = sourceRows.rbegin(); it != sourceRows.rend(); ++it) {
            const QVariant k = it->values[size_t(sourceKey->index())];
            if (k.isValid())
                cache.results.insert(k.toLongLong(), it->values[size_t(sourceResult->index())]);
        }
    }
    const QVariant result = cache.results.value(key.toLongLong());
    // A lookup field is a text field: a currency result comes as the program's floating value,
    // as Field::value() hands it out.
    if (sourceResult->dataType() == FieldType::Currency && result.isValid())
        return QVariant(result.toLongLong() / 10000.0);
    return result;
}

void Table::setMasterSource(DataSource *master)
{
    if (master == d->master)
        return;
    d->master = master;
    d->masterLink.setDataSource(master);
    if (active()) {
        // The link is parsed before masterChanged(), which needs the new detail column and master
        // field. On a closed table only the source is stored here.
        d->parseMasterFields();
        d->masterChanged(true);
    }
}

// Setting the same text again on an open table still parses and reads again. On a closed table a
// malformed link is not noticed here.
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
    // Dropped in both directions: switching on starts with a fresh read, switching off frees the
    // rows.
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
