/*
 * Owns prepared SQLite statements and moves values between QVariant and SQLite columns.
 * SqlStatement holds one handle and finalizes it once, however often it is moved. BindStored()
 * writes a value in the form its FieldType has in the table, and ReadColumn() turns a column back
 * into that form. StoreValue keeps a column's storage class and content unconverted, and
 * StoreValueOf() predicts it from a field's value, so that the two can be compared. Parameter
 * indexes count from 1, column numbers from 0.
 */
#include "data/sqlstatement.h"

#include <sqlite3.h>
#include <utility>

// Text without a statement, such as a lone comment, prepares with SQLITE_OK yet yields no handle,
// so isValid() and prepareResult() can differ.
SqlStatement::SqlStatement(sqlite3 *db, const QString &sql)
{
    m_prepareResult = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr);
    if (m_prepareResult != SQLITE_OK)
        finalize();
}

SqlStatement::SqlStatement(SqlStatement &&other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_prepareResult(other.m_prepareResult)
{
}

SqlStatement &SqlStatement::operator=(SqlStatement &&other) noexcept
{
    if (this != &other) {
        // The statement held so far must go first, or overwriting the handle would leak it.
        finalize();
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_prepareResult = other.m_prepareResult;
    }
    return *this;
}

SqlStatement::~SqlStatement()
{
    finalize();
}

void SqlStatement::rewind()
{
    sqlite3_reset(m_stmt);
    // sqlite3_reset() keeps the bound values; without this a parameter left unbound in the next
    // run would reuse the old one.
    sqlite3_clear_bindings(m_stmt);
}

int SqlStatement::step()
{
    return sqlite3_step(m_stmt);
}

void SqlStatement::bindText(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone when this returns.
    sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString SqlStatement::columnText(int column) const
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                             sqlite3_column_bytes(m_stmt, column));
}

void SqlStatement::finalize()
{
    // The handle is nulled as it is handed over, and SQLite ignores a null one, so a second call
    // or the destructor after it does no harm.
    sqlite3_finalize(std::exchange(m_stmt, nullptr));
}

void BindStored(sqlite3_stmt *stmt, int index, const QVariant &value, FieldType type)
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
    // AutoInc, Integer and Currency: a currency comes here already as its count, 12.50 as 125000.
    default:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    }
}

// Goes by the type of the variant itself, as no field type is known here. What is neither double
// nor text is bound as an integer, a bool as 0 or 1.
void BindPlain(sqlite3_stmt *stmt, int index, const QVariant &value)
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

QVariant ReadColumn(sqlite3_stmt *stmt, int column, FieldType type, bool *exact)
{
    // Asked before the value is read, because a converting read can change what SQLite reports.
    const int storage = sqlite3_column_type(stmt, column);
    bool same = storage == SQLITE_NULL;
    QVariant value;
    if (storage != SQLITE_NULL) {
        switch (type) {
        case FieldType::String: {
            // The text is fetched first, so that the byte count is that of the text after any
            // conversion.
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
            const QString string = QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
            // Bytes that are no UTF-8 read as U+FFFD, which would be written back as other bytes.
            same = storage == SQLITE_TEXT && !string.contains(QChar::ReplacementCharacter);
            value = string;
            break;
        }
        case FieldType::AutoInc:
        case FieldType::Integer: {
            const qint64 number = sqlite3_column_int64(stmt, column);
            // 5000000000 is cut to 705032704 in 32 bits, so the result no longer stands for the
            // stored number.
            same = storage == SQLITE_INTEGER && number == qint32(number);
            value = QVariant(qint32(number));
            break;
        }
        case FieldType::Currency:
            // The text '12,50' reads as 12 here: a value comes back, but not an exact one.
            same = storage == SQLITE_INTEGER;
            value = QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
            break;
        case FieldType::Float:
        case FieldType::Date:
            same = storage == SQLITE_FLOAT;
            value = QVariant(sqlite3_column_double(stmt, column));
            break;
        case FieldType::Boolean: {
            const qint64 number = sqlite3_column_int64(stmt, column);
            // -1 reads as true, but would be written back as 1.
            same = storage == SQLITE_INTEGER && (number == 0 || number == 1);
            value = QVariant(number != 0);
            break;
        }
        }
    }
    if (exact)
        *exact = same;
    return value;
}

const char *StoreValue::typeName() const
{
    switch (storageClass) {
    case Class::Integer: return "integer";
    case Class::Real: return "real";
    case Class::Text: return "text";
    case Class::Blob: return "blob";
    case Class::Null: break;
    }
    return "null";
}

StoreValue ReadStoreValue(sqlite3_stmt *stmt, int column)
{
    StoreValue value;
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        value.storageClass = StoreValue::Class::Integer;
        value.integer = sqlite3_column_int64(stmt, column);
        break;
    case SQLITE_FLOAT:
        value.storageClass = StoreValue::Class::Real;
        value.real = sqlite3_column_double(stmt, column);
        break;
    case SQLITE_TEXT:
        value.storageClass = StoreValue::Class::Text;
        // Kept as bytes, not as a QString, so that text which is not valid UTF-8 survives
        // unchanged.
        value.bytes = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
        break;
    case SQLITE_BLOB:
        value.storageClass = StoreValue::Class::Blob;
        value.bytes = QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
        break;
    default:
        break;
    }
    return value;
}

StoreValue StoreValueOf(const QVariant &stored, FieldType type)
{
    StoreValue value;
    // Null for a Boolean too, matching a NULL column that ReadColumn() reads as empty.
    if (!stored.isValid())
        return value;
    switch (type) {
    case FieldType::String:
        value.storageClass = StoreValue::Class::Text;
        value.bytes = stored.toString().toUtf8();
        break;
    case FieldType::Float:
    case FieldType::Date:
        value.storageClass = StoreValue::Class::Real;
        value.real = stored.toDouble();
        break;
    case FieldType::Boolean:
        value.storageClass = StoreValue::Class::Integer;
        value.integer = stored.toBool() ? 1 : 0;
        break;
    default:
        value.storageClass = StoreValue::Class::Integer;
        value.integer = stored.toLongLong();
        break;
    }
    return value;
}

void BindStoreValue(sqlite3_stmt *stmt, int index, const StoreValue &value)
{
    switch (value.storageClass) {
    case StoreValue::Class::Null:
        sqlite3_bind_null(stmt, index);
        break;
    case StoreValue::Class::Integer:
        sqlite3_bind_int64(stmt, index, value.integer);
        break;
    case StoreValue::Class::Real:
        sqlite3_bind_double(stmt, index, value.real);
        break;
    case StoreValue::Class::Text:
        sqlite3_bind_text(stmt, index, value.bytes.constData(), int(value.bytes.size()), SQLITE_TRANSIENT);
        break;
    case StoreValue::Class::Blob:
        // An empty QByteArray still gives a non-null pointer, so an empty blob stays a blob and
        // does not turn into NULL.
        sqlite3_bind_blob(stmt, index, value.bytes.constData(), int(value.bytes.size()), SQLITE_TRANSIENT);
        break;
    }
}
