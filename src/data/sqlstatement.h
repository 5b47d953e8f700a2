// A prepared SQLite statement that is finalized when it goes, and the binding and reading of
// values in the forms the table component stores them.
#pragma once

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

// A value of a field bound in its stored form; an empty Yes/No value is written as No.
void BindStored(sqlite3_stmt *stmt, int index, const QVariant &value, FieldType type);
// A value as bound into a statement: qint64, double or QString.
void BindPlain(sqlite3_stmt *stmt, int index, const QVariant &value);
// A column read back into the stored form of a field of the type.
QVariant ReadColumn(sqlite3_stmt *stmt, int column, FieldType type);
