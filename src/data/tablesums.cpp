// Sums of a table's rows formed in the store by one grouped query, so that a report's totals do
// not need every row in memory.
#include "data/table_p.h"

#include "base/money.h"

#include <cstring>

namespace {

// A count of ten-thousandths in whole cents, half away from zero, as the grouped query rounds.
qint64 WholeCents(qint64 count)
{
    return count / 100 + (count % 100 >= 50) - (count % 100 <= -50);
}

} // namespace

std::vector<Table::CentSum> Table::centSumsBy(const QString &groupField, const QString &amountField)
{
    if (!m_database || !m_database->connected())
        throw EDatabaseError(QStringLiteral("Die Tabelle \"%1\" kann nicht gelesen werden: keine Verbindung zur Datenbank")
                                 .arg(m_tableName));
    // An open table has its columns; a closed one reads them now (its next open reads again).
    if (!active())
        d->readColumns();
    const StoredColumn *group = d->findColumn(groupField);
    const StoredColumn *amount = d->findColumn(amountField);
    if (!group || !amount)
        d->fail(QStringLiteral("Feld \"%1\" nicht gefunden in Tabelle \"%2\"")
                    .arg(group ? amountField : groupField, m_tableName));
    if (amount->type != FieldType::Currency)
        d->fail(QStringLiteral("Typenkonflikt für Feld \"%1\" in Tabelle \"%2\"").arg(amountField, m_tableName));
    const FieldType groupType = group->type;
    SqlCondition where;
    if (m_filtered)
        where = d->compileFilter(m_filter);
    if (std::optional<std::vector<CentSum>> held = d->heldCentSums(where, group, amount))
        return std::move(*held);
    const SqlSelection from = d->selection(where);

    // The amount as the table reads it (a value of another type cut to a whole count, as the
    // column reader does), then rounded to cents on the integer: the quotient and remainder of
    // SQLite's integer division truncate toward zero, so the remainder carries the sign. The sum
    // is one of whole cents, which leaves the count's range only for absurd amounts.
    QString sql = QStringLiteral("SELECT g, SUM(a / 100 + (a % 100 >= 50) - (a % 100 <= -50)) FROM (SELECT ")
        + quoted(group->name) + QStringLiteral(" AS g, CAST(") + quoted(amount->name)
        + QStringLiteral(" AS INTEGER) AS a ") + from.from + QStringLiteral(") GROUP BY g ORDER BY g");

    SqlStatement statement(d->db(), sql);
    if (!statement.isValid())
        d->fail(QStringLiteral("Fehler in Tabelle \"%1\": %2").arg(m_tableName, d->sqliteMessage()));
    for (size_t i = 0; i < from.values.size(); ++i)
        BindPlain(statement.handle(), int(i + 1), from.values[i]);

    std::vector<CentSum> sums;
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW) {
        sqlite3_stmt *stmt = statement.handle();
        const qint64 cents = sqlite3_column_type(stmt, 1) == SQLITE_NULL ? 0 : sqlite3_column_int64(stmt, 1);
        qint64 count;
        if (__builtin_mul_overflow(cents, qint64(100), &count))
            MoneyOverflow();
        const Money sum = Money::fromCount(count);
        // Values the store keeps apart (a key written as text by another program) may read as
        // the same field value: they are one group, as they would be for the rows read.
        const QVariant value = ReadColumn(stmt, 0, groupType);
        auto same = std::find_if(sums.begin(), sums.end(), [&](const CentSum &s) {
            return s.group.isValid() == value.isValid() && (!value.isValid() || s.group == value);
        });
        if (same != sums.end())
            same->sum += sum;
        else
            sums.push_back({value, sum});
    }
    if (rc != SQLITE_DONE) {
        const char *message = sqlite3_errmsg(d->db());
        if (std::strcmp(message, "integer overflow") == 0)
            MoneyOverflow();
        d->fail(QStringLiteral("Fehler beim Lesen der Tabelle \"%1\": %2").arg(m_tableName, d->sqliteMessage()));
    }
    return sums;
}

int Table::Private::fieldOfColumn(const StoredColumn *column) const
{
    for (int f : storedFields)
        if (&columns[size_t(fieldColumn[size_t(f)])] == column)
            return f;
    return -1;
}

std::optional<std::vector<Table::CentSum>> Table::Private::heldCentSums(const SqlCondition &where,
                                                                        const StoredColumn *group,
                                                                        const StoredColumn *amount) const
{
    if (!q->active() || !heldRowsValid || heldFilterSql != where.sql || heldFilterValues != where.values)
        return std::nullopt;
    // Whole numbers sort as the store sorts them; other group values are left to the store.
    if (group->type != FieldType::Integer && group->type != FieldType::AutoInc)
        return std::nullopt;
    const int groupField = fieldOfColumn(group);
    const int amountField = fieldOfColumn(amount);
    if (groupField < 0 || amountField < 0)
        return std::nullopt;
    std::map<std::optional<qint64>, qint64> cents;
    auto add = [&](const StoredRow &row) {
        const QVariant &key = row.values[size_t(groupField)];
        qint64 &sum = cents[key.isValid() ? std::optional<qint64>(key.toLongLong()) : std::nullopt];
        const QVariant &value = row.values[size_t(amountField)];
        if (value.isValid() && __builtin_add_overflow(sum, WholeCents(value.toLongLong()), &sum))
            MoneyOverflow();
    };
    for (const std::vector<StoredRow> &rows : heldRows)
        for (const StoredRow &row : rows)
            add(row);
    for (const StoredRow &row : heldWithoutKey)
        add(row);
    std::vector<Table::CentSum> sums;
    for (const auto &[key, sum] : cents) {
        qint64 count;
        if (__builtin_mul_overflow(sum, qint64(100), &count))
            MoneyOverflow();
        sums.push_back({key ? QVariant(qint32(*key)) : QVariant(), Money::fromCount(count)});
    }
    return sums;
}
