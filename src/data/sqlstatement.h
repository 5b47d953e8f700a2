// A prepared SQLite statement that is finalized when it goes, and the binding and reading of
// values in the forms the table component stores them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include "data/field.h"

struct sqlite3;
struct sqlite3_stmt;

class SqlStatement
{
public:
    SqlStatement() = default;
    // Prepares sql on db. When SQLite refuses it, isValid() is false, prepareResult() holds
    // SQLite's code and the connection its message.
    SqlStatement(sqlite3 *db, const QString &sql);
    SqlStatement(SqlStatement &&other) noexcept;
    SqlStatement &operator=(SqlStatement &&other) noexcept;
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;
    ~SqlStatement();

    bool isValid() const { return m_stmt != nullptr; }
    int prepareResult() const { return m_prepareResult; }
    sqlite3_stmt *handle() const { return m_stmt; }

    // Back to the start with no values bound, for the next run.
    void rewind();
    int step();
    void bindText(int index, const QString &text);
    QString columnText(int column) const;
    // Finalizes now (before the connection closes).
    void finalize();

private:
    sqlite3_stmt *m_stmt = nullptr;
    int m_prepareResult = 0;
};

// A value exactly as the store holds it: its storage class and its bytes. What another program
// wrote may be of a class the field does not read back (an amount as the text '12,50' or the real
// 12.5, a flag as 'ja' or -1); the check that nobody changed a row compares with this.
struct StoreValue
{
    enum class Class { Null, Integer, Real, Text, Blob };
    Class storageClass = Class::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes; // text (UTF-8) or blob

    // The name SQL's typeof() gives the class.
    const char *typeName() const;
};

// The column as the store holds it.
StoreValue ReadStoreValue(sqlite3_stmt *stmt, int column);
// What the store holds after a value of a field in its stored form was written (NULL for empty).
StoreValue StoreValueOf(const QVariant &stored, FieldType type);
// Binds it as it is, class and bytes.
void BindStoreValue(sqlite3_stmt *stmt, int index, const StoreValue &value);

// A value of a field bound in its stored form; an empty Yes/No value is written as No.
void BindStored(sqlite3_stmt *stmt, int index, const QVariant &value, FieldType type);
// A value as bound into a statement: qint64, double or QString.
void BindPlain(sqlite3_stmt *stmt, int index, const QVariant &value);
// A column read back into the stored form of a field of the type. exact, when given, tells
// whether StoreValueOf() of the result gives back what the store holds.
QVariant ReadColumn(sqlite3_stmt *stmt, int column, FieldType type, bool *exact = nullptr);
