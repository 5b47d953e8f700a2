// The table's writes: editing, inserting, posting and deleting a row, each in a transaction of
// its own, with the check that no other program changed the row since it was read.
#include "data/table_p.h"

#include <algorithm>
#include <utility>

QString ChangedSinceReadMessage(const QString &tableName)
{
    return QStringLiteral("Der Datensatz in Tabelle \"%1\" wurde seit dem Lesen von einem anderen Benutzer geändert. "
                          "Die Änderung wurde nicht gespeichert")
        .arg(tableName);
}

void Table::Private::beginInsert(bool atEnd)
{
    requireActive();
    requireWritable();
    q->checkBrowseMode();
    if (q->beforeInsert)
        q->beforeInsert(*q);
    const int position = atEnd || cur < 0 ? int(rows.size()) : cur;
    cursorBeforeInsert = cur;
    StoredRow row;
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

bool Table::Private::rowExists(qint64 rowid)
{
    sqlite3_stmt *stmt = statement(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(quoted(q->m_tableName)));
    sqlite3_bind_int64(stmt, 1, rowid);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_reset(stmt);
    return found;
}

StoreValue Table::Private::asRead(const StoredRow &row, int field, FieldType type)
{
    for (const auto &[f, value] : row.asRead)
        if (f == field)
            return value;
    return StoreValueOf(row.values[size_t(field)], type);
}

bool Table::Private::rereadRow(StoredRow &row)
{
    sqlite3_stmt *stmt = statement(QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM ")
                                   + quoted(q->m_tableName) + QStringLiteral(" WHERE rowid = ?"));
    sqlite3_bind_int64(stmt, 1, row.rowid);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) {
        const QString message = sqliteMessage();
        sqlite3_reset(stmt);
        if (rc == SQLITE_DONE)
            return false;
        fail(QStringLiteral("Fehler beim Lesen der Tabelle \"%1\": %2").arg(q->m_tableName, message));
    }
    StoredRow fresh = readRow(stmt);
    sqlite3_reset(stmt);
    const auto &fields = q->m_fields;
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i]->fieldKind() == FieldKind::Data)
            row.values[i] = fresh.values[i];
    row.asRead = std::move(fresh.asRead);
    return true;
}

bool Table::Private::showStoredRow()
{
    StoredRow current = saved;
    bool exists = true;
    try {
        exists = rereadRow(current);
    } catch (const Exception &) {
        // Not readable now (locked): the row as it was read before the edit.
    }
    if (exists) {
        rows[size_t(cur)] = std::move(current);
        return false;
    }
    rows.erase(rows.begin() + cur);
    const int count = int(rows.size());
    cur = std::min(cur, count - 1);
    eof = bof = count == 0;
    return true;
}

bool Table::Private::settleBeforeMove()
{
    const bool deletedElsewhere = q->m_state == DataSetState::Edit && refusal == Refusal::Deleted;
    q->checkBrowseMode();
    return deletedElsewhere;
}

void Table::Private::writeRow()
{
    requireUndamaged();
    StoredRow &row = rows[size_t(cur)];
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
        // The row is read back for the key and whatever the store filled in.
        inTransaction([&] {
            run(sql, values);
            row.rowid = sqlite3_last_insert_rowid(db());
            rereadRow(row);
        });
        return;
    }

    // Only what was changed is written, so a change by another program to the other columns
    // of the row survives.
    std::vector<int> changed;
    for (int f : storedFields) {
        if (fields[size_t(f)]->dataType() == FieldType::AutoInc)
            continue;
        const QVariant &now = row.values[size_t(f)];
        const QVariant &before = saved.values[size_t(f)];
        if (now.isValid() != before.isValid() || now != before)
            changed.push_back(f);
    }
    if (changed.empty())
        return;
    QString assignments;
    for (int f : changed) {
        if (!assignments.isEmpty())
            assignments += QStringLiteral(", ");
        assignments += quoted(columns[size_t(fieldColumn[size_t(f)])].name) + QStringLiteral(" = ?");
    }
    // Optimistic locking: the row is written only while every column being changed still holds
    // exactly what was read, of the same storage class and with the same bytes, so a change
    // another program made in between is never overwritten unseen, and a value it wrote in a
    // form of its own ('12,50' for an amount, -1 for a flag) can still be corrected. Columns
    // this edit leaves alone are not compared: edits of different fields of one row merge.
    QString unchanged;
    std::vector<StoreValue> expected;
    for (int f : changed) {
        const QString column = quoted(columns[size_t(fieldColumn[size_t(f)])].name);
        unchanged += QStringLiteral(" AND typeof(%1) = ? AND %1 IS ? COLLATE BINARY").arg(column);
        expected.push_back(asRead(saved, f, fields[size_t(f)]->dataType()));
    }
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                            .arg(quoted(q->m_tableName), assignments, unchanged);
    const auto bind = [&](sqlite3_stmt *stmt) {
        int index = 1;
        for (int f : changed)
            BindStored(stmt, index++, row.values[size_t(f)], fields[size_t(f)]->dataType());
        sqlite3_bind_int64(stmt, index++, row.rowid);
        for (const StoreValue &value : expected) {
            sqlite3_bind_text(stmt, index++, value.typeName(), -1, SQLITE_STATIC);
            BindStoreValue(stmt, index++, value);
        }
    };
    inTransaction([&] {
        run(sql, bind);
        if (sqlite3_changes(db()) != 0) {
            // What the store made of the values written is what the next edit compares with.
            rereadRow(row);
            return;
        }
        if (!rowExists(row.rowid)) {
            refusal = Refusal::Deleted;
            fail(QStringLiteral("Der Datensatz in Tabelle \"%1\" wurde von einem anderen Benutzer gelöscht")
                     .arg(q->m_tableName));
        }
        refusal = Refusal::Changed;
        fail(ChangedSinceReadMessage(q->m_tableName));
    });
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
    d->refusal = Private::Refusal::None;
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
    d->refusal = Private::Refusal::None;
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
        if (std::exchange(d->refusal, Private::Refusal::None) != Private::Refusal::None)
            d->showStoredRow();
        else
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
        d->refusal = Private::Refusal::None;
        d->rows[size_t(d->cur)] = d->saved;
        m_state = DataSetState::Browse;
        m_modified = false;
    }
    const qint64 rowid = d->rows[size_t(d->cur)].rowid;
    d->requireUndamaged();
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
    // The user was told once that another program deleted the row; the edit has nowhere to go.
    if (m_modified && !(m_state == DataSetState::Edit && d->refusal == Private::Refusal::Deleted))
        post();
    else
        cancel();
}
