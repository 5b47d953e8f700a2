#include "data/sqlstatement.h"

#include <sqlite3.h>
#include <utility>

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
    sqlite3_clear_bindings(m_stmt);
}

int SqlStatement::step()
{
    return sqlite3_step(m_stmt);
}

void SqlStatement::bindText(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString SqlStatement::columnText(int column) const
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                             sqlite3_column_bytes(m_stmt, column));
}

void SqlStatement::finalize()
{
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
    default:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    }
}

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

QVariant ReadColumn(sqlite3_stmt *stmt, int column, FieldType type)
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
