// The table component: rows of one table held in memory, edited in place, written at once.
#include "data/table_p.h"

#include "data/filterexpression.h"

#include <cmath>
#include <utility>
#include <cstdlib>
#include <limits>

// Gives the cached statement for this exact SQL text, preparing it at first use. The same text
// shares one handle, so a caller must be done with it before asking again: the second request
// rewinds it.
sqlite3_stmt *Table::Private::statement(const QString &sql)
{
    auto it = statements.find(sql);
    if (it != statements.end()) {
        it->second.rewind();
        return it->second.handle();
    }
    SqlStatement prepared(db(), sql);
    if (!prepared.isValid())
        fail(QStringLiteral("Fehler in Tabelle \"%1\": %2").arg(q->m_tableName, sqliteMessage()));
    return statements.emplace(sql, std::move(prepared)).first->second.handle();
}

void Table::Private::finalizeStatements()
{
    statements.clear();
}

// The order of values must be that of the question marks: values[0] is bound to parameter 1, since
// SQLite counts from 1.
void Table::Private::run(const QString &sql, const std::vector<std::pair<QVariant, FieldType>> &values)
{
    run(sql, [&values](sqlite3_stmt *stmt) {
        for (size_t i = 0; i < values.size(); ++i)
            BindStored(stmt, int(i + 1), values[i].first, values[i].second);
    });
}

void Table::Private::run(const QString &sql, const std::function<void(sqlite3_stmt *)> &bind)
{
    sqlite3_stmt *stmt = statement(sql);
    bind(stmt);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const QString message = sqliteMessage();
        sqlite3_reset(stmt);
        fail(QStringLiteral("Fehler beim Schreiben in Tabelle \"%1\": %2").arg(q->m_tableName, message));
    }
    sqlite3_reset(stmt);
}

// Recompiled when the filter text differs from the one compiled last. If compileFilter() fails,
// the three cache members keep their state, as they are set after it returns.
const SqlCondition &Table::Private::filterCondition()
{
    if (!compiledFilterValid || compiledFilterText != q->m_filter) {
        compiledFilter = compileFilter(q->m_filter);
        compiledFilterText = q->m_filter;
        compiledFilterValid = true;
    }
    return compiledFilter;
}

// Turns each term into SQL text with one question mark and a bound value. [ArtRechnung]>=2 becomes
// the quoted column, " >= ?" and the value 2. The column name in the SQL is the one found in the
// table, not the spelling in the filter.
SqlCondition Table::Private::compileFilter(const QString &text) const
{
    SqlCondition condition;
    const FilterCondition parsed = ParseFilter(text);
    for (const FilterTerm &term : parsed.terms) {
        const StoredColumn *column = findColumn(term.field);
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
            // Truth values become 1 or 0 to match the stored integer; a number is compared as it
            // stands, so [bar]=1 and [bar]=true mean the same.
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
            // The filter gives whole currency units, the column holds ten-thousandths: 12 is bound
            // as 120000. The range check above keeps the product within 64 bits, up to
            // 922337203685477 units.
            bound = QVariant(qint64(term.value.toLongLong() * 10000));
            break;
        default:
            if (truthValue)
                fail(QStringLiteral("Ungültiger Filterausdruck \"%1\": Typenkonflikt bei Feld [%2]").arg(text, term.field));
            bound = term.value;
            break;
        }
        condition.add(column->type == FieldType::Boolean ? QString() : column->name, left + QLatin1String(op), bound);
    }
    return condition;
}

// Reads the rows that pass the filter and belong to the master's current value, then puts the
// cursor on the first. Without a master value there is nothing to belong to, so the detail table
// becomes empty without a query.
void Table::Private::readRows()
{
    SqlCondition where;
    if (q->m_filtered)
        where = filterCondition();
    // Filled apart from rows, so a failed query leaves the rows shown so far in place.
    std::vector<StoredRow> fresh;
    QVariant masterValue;
    if (linkedToMaster()) {
        masterValue = currentMasterValue();
        if (!masterValue.isValid()) {
            takeRows(std::move(fresh), masterValue);
            return;
        }
        if (holdMasterRows && q->m_readOnly && masterDetailField() >= 0) {
            takeHeldRows(heldRowsFor(where, masterValue), masterValue);
            return;
        }
        const StoredColumn &column = columns[size_t(masterDetailColumn)];
        where.add(column.name, quoted(column.name) + QStringLiteral(" = ?"), boundMasterValue(masterValue));
    }
    selectRows(where, fresh);
    takeRows(std::move(fresh), masterValue);
}

// Appends the matching rows to into. from.values has to follow the order of the question marks in
// from.from. ORDER BY rowid gives the rows one fixed order at each read; SQLite promises none
// without it.
void Table::Private::selectRows(const SqlCondition &where, std::vector<StoredRow> &into)
{
    const SqlSelection from = selection(where);
    sqlite3_stmt *stmt = statement(QStringLiteral("SELECT ") + selectList() + QLatin1Char(' ') + from.from
                                   + QStringLiteral(" ORDER BY rowid"));
    for (size_t i = 0; i < from.values.size(); ++i)
        BindPlain(stmt, int(i + 1), from.values[i]);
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

void Table::Private::takeRows(std::vector<StoredRow> &&fresh, const QVariant &masterValue)
{
    rows.swap(fresh);
    // The old rows go now, not when the next read replaces them.
    std::vector<StoredRow>().swap(fresh);
    ++generation;
    if (linkedToMaster()) {
        lastMasterValue = masterValue;
        masterValueRead = true;
    }
    finishRead();
}

void Table::Private::takeHeldRows(const std::vector<StoredRow> *held, const QVariant &masterValue)
{
    // A copy, since calculate() fills values into rows and the held ones are to stay as they were.
    if (held)
        rows = *held;
    else
        rows.clear();
    ++generation;
    lastMasterValue = masterValue;
    masterValueRead = true;
    finishRead();
}

// Last step of both ways of taking rows. Calculated values are filled for every row at once, then
// the cursor goes to row 0, or to -1 with bof and eof both true when there is none.
void Table::Private::finishRead()
{
    for (int i = 0; i < int(rows.size()); ++i)
        calculate(i);
    cur = rows.empty() ? -1 : 0;
    bof = true;
    eof = rows.empty();
}

// Runs the OnCalcFields handler for one row. The state CalcFields and calcRow steer
// setCurrentValue() to that row, and let it accept calculated fields alone. Both are restored on
// return and on an exception, so a call that comes while another is running puts back the outer
// one's row.
void Table::Private::calculate(int row)
{
    if (!hasCalcFields || !q->onCalcFields || row < 0 || row >= int(rows.size()))
        return;
    // Emptied first, so a field the handler leaves alone shows nothing rather than the result of
    // its last run.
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

// Calculates the row just reached afresh, as what its handler draws on may have changed since
// finishRead(). During an edit it does nothing.
void Table::Private::arrived()
{
    if (q->m_state == DataSetState::Browse && cur >= 0)
        calculate(cur);
}

void Table::Private::requireActive() const
{
    if (!q->active())
        fail(QStringLiteral("Die Tabelle \"%1\" ist nicht geöffnet").arg(q->m_tableName));
}

void Table::Private::requireUndamaged() const
{
    if (q->m_database && q->m_database->damaged())
        fail(QStringLiteral("Fehler beim Schreiben in Tabelle \"%1\": die Datenbank ist beschädigt. %2")
                 .arg(q->m_tableName, DamagedStoreNothingWrittenText()));
}

void Table::Private::requireWritable() const
{
    if (q->m_readOnly)
        fail(QStringLiteral("Die Tabelle \"%1\" ist schreibgeschützt").arg(q->m_tableName));
}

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

// Binds the fields, then reads the rows. Opening an open table does nothing. If a step fails, the
// table is left closed with no rows or statements, and the notices below are not sent; on success
// they come last, when the rows are there.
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
        // compileFilter() resolves names against the table's columns, so a condition compiled
        // during an earlier opening is not reused.
        d->compiledFilterValid = false;
        d->dropHeldRows();
        // Browse has to be set before the rows are read, because calculate() puts back the state
        // it found after each handler call.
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

// The state and the rows go before the notices, so a listener already finds the table closed and
// empty. Statements are finalized here, which SQLite needs before the connection can close.
void Table::close()
{
    if (!active())
        return;
    m_state = DataSetState::Inactive;
    m_modified = false;
    d->refusal = Private::Refusal::None;
    std::vector<StoredRow>().swap(d->rows);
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
    const int from = d->cur;
    // settleBeforeMove() ends what is pending on the row and tells whether that row left the view.
    // If the row at index 2 of 5 leaves, its successor stands at index 2 already, and stepping on
    // would skip it.
    if (d->settleBeforeMove() && from < int(d->rows.size())) {
        // The row after the one that left now stands where that one stood.
        d->bof = d->eof = false;
        d->arrived();
        d->notifyScrolled();
        return;
    }
    if (d->cur + 1 < int(d->rows.size())) {
        ++d->cur;
        d->bof = false;
        d->eof = false;
        d->arrived();
        d->notifyScrolled();
    } else {
        // cur stays on the last row and just the flag changes, so a loop until eof() handles the
        // last row once and then ends.
        d->eof = true;
    }
}

void Table::prior()
{
    d->requireActive();
    const int from = d->cur;
    // Leaving at index 4 of 5 rows makes cur 3, which is already the step back. When another row
    // left, cur still equals from, and the usual step below follows.
    if (d->settleBeforeMove() && d->cur < from) {
        // The last row left the view: the one before it is current now.
        d->bof = d->cur < 0;
        if (d->cur >= 0) {
            d->arrived();
            d->notifyScrolled();
        }
        return;
    }
    if (d->cur > 0) {
        --d->cur;
        // Reaching row 0 leaves bof false; the next prior() sets it. A backward loop until bof()
        // thus visits row 0 too.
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

// The row number counts in the rows as they stand at the call. With the cursor at 1 and row 3
// wanted, the leaving of row 1 moves the wanted row to index 2. A number outside the rows is
// brought to the nearest end; asking for the row already current sends no scroll notice.
void Table::moveTo(int row)
{
    d->requireActive();
    const int from = d->cur;
    if (d->settleBeforeMove() && row > from)
        --row;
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
    if (fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        return QVariant();
    const Field *field = m_fields[size_t(fieldIndex)].get();
    return field->valueOfStored(storedAt(row, field));
}

Money Table::currencyAt(int row, int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        return Money();
    const Field *field = m_fields[size_t(fieldIndex)].get();
    return field->currencyOfStored(storedAt(row, field));
}

QString Table::displayTextAt(int row, int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        return QString();
    const Field *field = m_fields[size_t(fieldIndex)].get();
    return field->displayTextOfStored(storedAt(row, field));
}

// A row or field index out of range reads as empty. A lookup value is asked for at each read, not
// taken from the row; stored and calculated ones lie at the field's index.
QVariant Table::storedAt(int row, const Field *field) const
{
    if (row < 0 || row >= int(d->rows.size()) || field->index() < 0)
        return QVariant();
    if (field->fieldKind() == FieldKind::Lookup)
        return d->lookupValue(field, row);
    return d->rows[size_t(row)].values[size_t(field->index())];
}

QVariant Table::currentValue(const Field *field) const
{
    return storedAt(d->currentRow(), field);
}

// A write during calculation goes to calcRow, a lookup write is turned into a write of its key
// field, and other writes go to the current row, with edit mode entered first when browsing.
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
        // A name not found, an empty value or a closed source table leaves key empty, which clears
        // the key field. The write passes through this method again, so the key field's own
        // read-only flag counts.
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

void Table::setFilter(const QString &text)
{
    const QString previous = m_filter;
    // filterCondition() reads m_filter, so the new text has to be set before the rows are read; a
    // failure puts the old one back. On a closed or unfiltered table the text is stored unchecked.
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
    // Stands before the try block because neither member has changed yet: whatever it still has to
    // do runs under the old filter, and a failure needs nothing restored.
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

// readRows() puts the cursor on the first row, so it is moved back afterwards: to the row with the
// same rowid or, if that is gone, to the old position. Position 4 with three rows left becomes 2.
void Table::refresh()
{
    d->requireActive();
    checkBrowseMode();
    const qint64 key = d->cur >= 0 ? d->rows[size_t(d->cur)].rowid : 0;
    const int index = d->cur;
    d->dropHeldRows();
    d->readRows();
    if (!d->rows.empty()) {
        auto it = std::find_if(d->rows.begin(), d->rows.end(), [key](const StoredRow &r) { return r.rowid == key; });
        d->cur = it != d->rows.end() ? int(it - d->rows.begin()) : std::clamp(index, 0, int(d->rows.size()) - 1);
        d->bof = d->cur == 0;
        d->eof = false;
    }
    d->notifyDataSetChanged();
}
