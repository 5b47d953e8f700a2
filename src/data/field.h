// One field of a table: its definition and typed access to the value in the current row.
#pragma once

#include <QString>
#include <QVariant>
#include "base/datetime.h"
#include "base/money.h"

class Table;

enum class FieldType {
    AutoInc,   // INTEGER key given by the store, read-only
    String,    // TEXT, cut to size() characters on write
    Integer,   // 32-bit signed
    Float,     // REAL
    Currency,  // INTEGER count of ten-thousandths; read exactly as Money, value() as double
    Date,      // REAL day count
    Boolean,   // 0/1
};

enum class FieldKind {
    Data,       // stored in the table
    Lookup,     // looked up in another table by a key field, not stored
    Calculated, // filled per row by the table's OnCalcFields handler, not stored
};

class Field
{
public:
    Field(Table *table, QString name, FieldType type, int size, FieldKind kind);

    Table *dataSet() const { return m_table; }
    const QString &fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    FieldKind fieldKind() const { return m_kind; }
    int size() const { return m_size; }
    int index() const { return m_index; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }

    // Value in the current row; an empty view or NULL gives the empty value (null QVariant).
    // A currency comes as the program's floating value (count / 10000), as a variant of the
    // program carries it: exact below 2^53 ten-thousandths only. Sums and texts read the exact
    // count (asCurrency(), Table::currencyAt(), displayText()).
    QVariant value() const;
    // Writing puts the table into edit mode when it is browsing (like an assignment in a grid).
    void setValue(const QVariant &value);
    void clear() { setValue(QVariant()); }
    bool isNull() const;

    QString asString() const;
    void setAsString(const QString &value);
    qint32 asInteger() const;
    void setAsInteger(qint32 value);
    double asFloat() const;
    void setAsFloat(double value);
    bool asBoolean() const;           // empty reads as false
    void setAsBoolean(bool value);
    TDateTime asDateTime() const;     // empty reads as 0
    void setAsDateTime(TDateTime value);
    qint64 asCurrency() const;        // ten-thousandths
    void setAsCurrency(qint64 value);
    Money asMoney() const { return Money::fromCount(asCurrency()); }

    // The text a grid cell or a report line shows: dates in the short date format, currency in
    // the currency field text, booleans "True"/"False"... (see displayTextOf).
    QString displayText() const;
    QString displayTextOf(const QVariant &value) const;
    // The text a cell editor starts with (dates short date, amounts without currency symbol).
    QString editText() const;
    // Sets the value from text typed into a cell editor; EConvertError on bad input.
    void setText(const QString &text);

    // Lookup definition (FieldKind::Lookup).
    void setLookup(Table *lookupDataSet, QString keyFields, QString lookupKeyFields, QString lookupResultField);
    Table *lookupDataSet() const { return m_lookupDataSet; }
    const QString &keyFields() const { return m_keyFields; }
    const QString &lookupKeyFields() const { return m_lookupKeyFields; }
    const QString &lookupResultField() const { return m_lookupResultField; }

private:
    friend class Table;
    // The readings of a value in its stored form, shared by the current row and Table's reads
    // of any row.
    QVariant valueOfStored(const QVariant &stored) const;
    Money currencyOfStored(const QVariant &stored) const;
    QString displayTextOfStored(const QVariant &stored) const;

    Table *m_table;
    QString m_name;
    FieldType m_type;
    int m_size;
    FieldKind m_kind;
    int m_index = -1;
    bool m_readOnly = false;
    Table *m_lookupDataSet = nullptr;
    QString m_keyFields, m_lookupKeyFields, m_lookupResultField;
};
