// Field values: the stored form of each type, its conversions and its texts.
//
// In a row a value is held in its stored form: String QString, Integer and AutoInc int, Float and
// Date double, Currency qlonglong ten-thousandths, Boolean bool, empty as a null QVariant.
// value() hands a currency out as the program's floating value; every other reading of a
// currency (asCurrency, the texts, asString, asInteger) works on the exact count.
#include "data/field.h"

#include "base/convert.h"
#include "base/exceptions.h"
#include "base/fieldtext.h"
#include "base/formatsettings.h"
#include "data/table.h"

#include <cmath>

namespace {

QLocale plainLocale()
{
    // A copy, so the shared format settings keep their own number options.
    QLocale locale = Formats().locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// Rounds to the nearest count, because the product of a binary fraction can land just below the
// whole number meant and a plain cast would lose one: 12.34567 gives 123456.7 and so 123457.
qint64 currencyFromDouble(double value)
{
    return qint64(std::llround(value * 10000.0));
}

// The count rounded to whole currency units, half away from zero.
qint64 wholeUnits(qint64 tenThousandths)
{
    // Division truncates toward zero and the remainder takes the sign of the count, hence the
    // two-sided test: 14999 gives 1 rest 4999 and stays 1, -15000 gives -1 rest -5000 and becomes
    // -2.
    const qint64 units = tenThousandths / 10000;
    const qint64 rest = tenThousandths % 10000;
    return rest >= 5000 ? units + 1 : rest <= -5000 ? units - 1 : units;
}

// The amount as a plain number: no grouping, no symbol, as many decimals as it has ("12,5").
QString plainCurrencyText(qint64 tenThousandths)
{
    QString text = CurrencyEditText(tenThousandths);
    const QString point = Formats().locale.decimalPoint();
    // Zeros are cut only behind a decimal point; without one they belong to the number itself, as
    // in "100".
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        // "12,00" has become "12," by now, so the bare point goes too.
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

// Tells integers from floating values, so that they can be converted without passing through a
// double. Bool is not among them.
bool isIntegral(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Accepts any beginning of "true" or "false" in any case, such as "T" or "fal". Other text, "1"
// included, returns false and leaves value untouched.
bool boolFromText(const QString &text, bool &value)
{
    const QString t = text.trimmed();
    // Every word starts with the empty text, so without this test a blank would read as true.
    if (t.isEmpty())
        return false;
    if (QStringLiteral("true").startsWith(t, Qt::CaseInsensitive)) {
        value = true;
        return true;
    }
    if (QStringLiteral("false").startsWith(t, Qt::CaseInsensitive)) {
        value = false;
        return true;
    }
    return false;
}

} // namespace

Field::Field(Table *table, QString name, FieldType type, int size, FieldKind kind)
    : m_table(table), m_name(std::move(name)), m_type(type), m_size(size), m_kind(kind)
{
    if (type == FieldType::AutoInc)
        m_readOnly = true;
}

// The stored form of a value given in any form; EConvertError when it is none of this type.
static QVariant storedForm(const Field &field, const QVariant &value)
{
    // Emptiness has one form in a row, the invalid QVariant; isNull() and the readers below test
    // only isValid().
    if (!value.isValid() || value.isNull())
        return QVariant();
    // Blank text empties a field of any type but String, where spaces are content and are kept.
    if (value.typeId() == QMetaType::QString && field.dataType() != FieldType::String) {
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return QVariant();
    }
    bool ok = true;
    switch (field.dataType()) {
    case FieldType::String: {
        const QString text = value.toString();
        // A letter keeps its accent and an emoji its parts: a cut takes whole characters.
        if (field.size() > 0 && text.size() > field.size())
            return LeftWholeCharacters(text, field.size());
        return text;
    }
    case FieldType::AutoInc:
    case FieldType::Integer: {
        // Text is parsed as a whole number, while a floating value is rounded half away from zero
        // below: 2.5 gives 3, -2.5 gives -3.
        if (value.typeId() == QMetaType::QString)
            return QVariant(qint32(StrToInt(value.toString())));
        if (value.typeId() == QMetaType::Bool)
            return QVariant(value.toBool() ? 1 : 0);
        if (isIntegral(value))
            return QVariant(qint32(value.toLongLong()));
        const double d = value.toDouble(&ok);
        // Leaving the switch leads to the shared error at the end, which names the value and the
        // field.
        if (!ok)
            break;
        return QVariant(qint32(std::llround(d)));
    }
    case FieldType::Float:
    case FieldType::Date: {
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString();
            if (field.dataType() == FieldType::Date)
                return QVariant(double(StrToDate(text)));
            const double d = plainLocale().toDouble(text.trimmed(), &ok);
            if (!ok)
                throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
            return QVariant(d);
        }
        // A number is taken as it is, so a date given this way keeps its fraction of a day.
        const double d = value.toDouble(&ok);
        if (!ok)
            break;
        return QVariant(d);
    }
    case FieldType::Currency: {
        if (value.typeId() == QMetaType::QString)
            return QVariant(qlonglong(StrToCurrency(value.toString())));
        // An integer means whole currency units here, not ten-thousandths: 12 is stored as 120000.
        // A ready count must therefore go through setAsCurrency, or it would grow
        // ten-thousandfold.
        if (isIntegral(value))
            return QVariant(qlonglong(Money::fromUnits(value.toLongLong()).count()));
        const double d = value.toDouble(&ok);
        if (!ok)
            break;
        return QVariant(qlonglong(currencyFromDouble(d)));
    }
    case FieldType::Boolean: {
        if (value.typeId() == QMetaType::QString) {
            bool b = false;
            if (!boolFromText(value.toString(), b))
                throw EConvertError(QStringLiteral("'%1' ist kein gültiger Boolescher Wert").arg(value.toString()));
            return QVariant(b);
        }
        // Any value that is not text goes by QVariant's own rule, where a number other than zero
        // is true.
        return QVariant(value.toBool());
    }
    }
    throw EConvertError(QStringLiteral("'%1' ist kein gültiger Wert für das Feld '%2'")
                            .arg(value.toString(), field.fieldName()));
}

QVariant Field::value() const
{
    return valueOfStored(m_table->currentValue(this));
}

QVariant Field::valueOfStored(const QVariant &stored) const
{
    // A stored count of 125000 comes out as 12.5. A lookup value is left alone, because setValue
    // stores it without turning it into a count.
    if (m_type == FieldType::Currency && stored.isValid() && m_kind != FieldKind::Lookup)
        return QVariant(stored.toLongLong() / 10000.0);
    return stored;
}

void Field::setValue(const QVariant &value)
{
    // A lookup field takes the value unconverted, since storedForm would force it into this
    // field's own type.
    if (m_kind == FieldKind::Lookup) {
        m_table->setCurrentValue(this, value);
        return;
    }
    m_table->setCurrentValue(this, storedForm(*this, value));
}

bool Field::isNull() const
{
    return !m_table->currentValue(this).isValid();
}

QString Field::asString() const
{
    const QVariant stored = m_table->currentValue(this);
    if (!stored.isValid())
        return QString();
    // These texts follow the type and not the display: a currency comes without symbol or
    // grouping, and a Boolean as a word that boolFromText reads back.
    switch (m_type) {
    case FieldType::String:
        return stored.toString();
    case FieldType::AutoInc:
    case FieldType::Integer:
        return QString::number(stored.toLongLong());
    case FieldType::Float:
        return QString::number(stored.toDouble());
    case FieldType::Currency:
        return plainCurrencyText(stored.toLongLong());
    case FieldType::Date:
        return DateToStr(stored.toDouble());
    case FieldType::Boolean:
        return stored.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return stored.toString();
}

void Field::setAsString(const QString &value)
{
    // Text for a String field skips setText, which would turn an empty text into an empty field; a
    // lookup takes its text as it stands.
    if (m_type == FieldType::String || m_kind == FieldKind::Lookup)
        setValue(value);
    else
        setText(value);
}

qint32 Field::asInteger() const
{
    const QVariant stored = m_table->currentValue(this);
    // An empty field reads as 0 here, just like a stored zero; only isNull() tells them apart.
    if (!stored.isValid())
        return 0;
    switch (m_type) {
    case FieldType::String:
        return StrToInt(stored.toString());
    case FieldType::Currency:
        return qint32(wholeUnits(stored.toLongLong()));
    case FieldType::Float:
        return qint32(std::llround(stored.toDouble()));
    case FieldType::Date:
        // A date counts its day and drops the time: 45000.75 gives 45000, where a Float field
        // holding the same number gives 45001.
        return qint32(std::trunc(stored.toDouble()));
    case FieldType::Boolean:
        return stored.toBool() ? 1 : 0;
    default:
        return qint32(stored.toLongLong());
    }
}

void Field::setAsInteger(qint32 value)
{
    setValue(QVariant(value));
}

double Field::asFloat() const
{
    const QVariant stored = m_table->currentValue(this);
    if (!stored.isValid())
        return 0;
    switch (m_type) {
    case FieldType::String: {
        bool ok = false;
        // Parsed with the same locale and trimming as storedForm uses for a Float field, so both
        // read a text alike.
        const double d = plainLocale().toDouble(stored.toString().trimmed(), &ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(stored.toString()));
        return d;
    }
    case FieldType::Currency:
        return stored.toLongLong() / 10000.0;
    case FieldType::Boolean:
        return stored.toBool() ? 1 : 0;
    default:
        return stored.toDouble();
    }
}

void Field::setAsFloat(double value)
{
    setValue(QVariant(value));
}

bool Field::asBoolean() const
{
    const QVariant stored = m_table->currentValue(this);
    if (!stored.isValid())
        return false;
    if (m_type == FieldType::String) {
        bool b = false;
        if (!boolFromText(stored.toString(), b))
            throw EConvertError(QStringLiteral("'%1' ist kein gültiger Boolescher Wert").arg(stored.toString()));
        return b;
    }
    // Compared as a double, because a conversion to an integer would make 0.4 a zero and so false.
    if (m_type == FieldType::Float || m_type == FieldType::Date)
        return stored.toDouble() != 0;
    if (m_type == FieldType::Boolean)
        return stored.toBool();
    // For a currency this tests the count, so even one ten-thousandth is true.
    return stored.toLongLong() != 0;
}

void Field::setAsBoolean(bool value)
{
    // Written as the words asBoolean understands. Even if the field's size cuts them down to "T"
    // or "F", they still read back correctly.
    if (m_type == FieldType::String)
        setValue(value ? QStringLiteral("True") : QStringLiteral("False"));
    else
        setValue(QVariant(value));
}

TDateTime Field::asDateTime() const
{
    const QVariant stored = m_table->currentValue(this);
    if (!stored.isValid())
        return 0;
    if (m_type == FieldType::String)
        return StrToDate(stored.toString());
    // The count is scaled back first, so that the number before the decimal point is the day, as
    // in the other numeric types.
    if (m_type == FieldType::Currency)
        return stored.toLongLong() / 10000.0;
    return stored.toDouble();
}

void Field::setAsDateTime(TDateTime value)
{
    if (m_type == FieldType::String)
        setValue(DateToStr(value));
    else
        setValue(QVariant(double(value)));
}

qint64 Field::asCurrency() const
{
    // Returns the bare count of ten-thousandths, the same unit setAsCurrency takes.
    return currencyOfStored(m_table->currentValue(this)).count();
}

// Works on a stored value handed in, not on the current row, so a caller can sum other rows with
// it. An empty value counts as zero.
Money Field::currencyOfStored(const QVariant &stored) const
{
    if (!stored.isValid())
        return Money();
    switch (m_type) {
    case FieldType::Currency:
        return Money::fromCount(stored.toLongLong());
    case FieldType::String:
        return Money::fromCount(StrToCurrency(stored.toString()));
    case FieldType::Float:
    case FieldType::Date:
        // A floating value is a binary fraction by its nature: its nearest count.
        return Money::fromCount(currencyFromDouble(stored.toDouble()));
    case FieldType::Boolean:
        return Money::fromUnits(stored.toBool() ? 1 : 0);
    default:
        // Integers stand for whole units, as in storedForm: 7 becomes the count 70000.
        return Money::fromUnits(stored.toLongLong());
    }
}

void Field::setAsCurrency(qint64 value)
{
    // The count goes straight into the row; through setValue an integer would be taken for whole
    // units. Other types get the amount itself, so 125000 arrives as 12.5, which an Integer field
    // rounds to 13.
    if (m_type == FieldType::Currency && m_kind != FieldKind::Lookup)
        m_table->setCurrentValue(this, QVariant(qlonglong(value)));
    else
        setValue(QVariant(value / 10000.0));
}

QString Field::displayText() const
{
    return displayTextOfStored(m_table->currentValue(this));
}

QString Field::displayTextOfStored(const QVariant &stored) const
{
    // Formats from the count, with no double in between. A lookup holds no count of its own and
    // takes the general way below.
    if (m_type == FieldType::Currency && m_kind != FieldKind::Lookup)
        return stored.isValid() ? CurrencyFieldText(stored.toLongLong()) : QString();
    return displayTextOf(stored);
}

// Expects a value as value() gives it. For a currency an integer counts as ten-thousandths here,
// while setValue reads an integer as whole units, so the two must not be mixed.
QString Field::displayTextOf(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (m_type) {
    case FieldType::String:
        return value.toString();
    case FieldType::AutoInc:
    case FieldType::Integer:
        return QString::number(value.toLongLong());
    case FieldType::Float:
        return QString::number(value.toDouble());
    case FieldType::Currency:
        // A currency value comes as value() hands it out, a double of the count / 10000 (exact
        // below 2^53 ten-thousandths), or as the count itself. The field's and the grid's own
        // texts start from the stored count (displayText, Table::displayTextAt).
        return CurrencyFieldText(isIntegral(value) ? qint64(value.toLongLong()) : currencyFromDouble(value.toDouble()));
    case FieldType::Date:
        return DateToStr(value.toDouble());
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return value.toString();
}

QString Field::editText() const
{
    const QVariant stored = m_table->currentValue(this);
    if (!stored.isValid())
        return QString();
    // Only a currency has an editing text that differs from its display text; the other types
    // start the editor with what they show.
    if (m_type == FieldType::Currency && m_kind != FieldKind::Lookup)
        return CurrencyEditText(stored.toLongLong());
    return displayTextOf(stored);
}

void Field::setText(const QString &text)
{
    if (m_kind == FieldKind::Lookup) {
        // Clearing the text of a lookup empties it instead of storing an empty string.
        setValue(text.isEmpty() ? QVariant() : QVariant(text));
        return;
    }
    // The text is converted before the field is touched, so bad input changes nothing.
    QVariant stored;
    // When this test fails, stored stays invalid and the field is emptied: blanks typed into a
    // date field clear it. A String field always goes on, so that spaces are kept and only a text
    // of no length empties it.
    if (!text.trimmed().isEmpty() || m_type == FieldType::String) {
        switch (m_type) {
        case FieldType::String:
            stored = text.isEmpty() ? QVariant() : storedForm(*this, text);
            break;
        case FieldType::AutoInc:
        case FieldType::Integer:
            stored = QVariant(StrToInt(text));
            break;
        case FieldType::Currency:
            stored = QVariant(qlonglong(StrToCurrency(text)));
            break;
        case FieldType::Date:
            stored = QVariant(double(StrToDate(text)));
            break;
        // Float and Boolean land here and share storedForm's parsing and its error texts.
        default:
            stored = storedForm(*this, text);
            break;
        }
    }
    // The value is already in its stored form, so it bypasses setValue; a second conversion would
    // read a currency count as whole units.
    m_table->setCurrentValue(this, stored);
}

void Field::setLookup(Table *lookupDataSet, QString keyFields, QString lookupKeyFields, QString lookupResultField)
{
    // Only notes where the lookup gets its values; no name is checked and nothing is read here.
    m_lookupDataSet = lookupDataSet;
    m_keyFields = std::move(keyFields);
    m_lookupKeyFields = std::move(lookupKeyFields);
    m_lookupResultField = std::move(lookupResultField);
}
