// Text to integer, amount and date, with the run-time library's rules and German error texts.
#include "base/convert.h"

#include "base/exceptions.h"
#include "base/formatsettings.h"

#include <limits>

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

// Parses an unsigned run of digits filling the whole rest of text; false on an empty run,
// any other character or a value above `limit`.
bool parseDigits(const QString &text, qsizetype pos, int base, quint64 limit, quint64 &value)
{
    if (pos >= text.size())
        return false;
    value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = base == 16 ? hexValue(text.at(pos))
                                     : (isDigit(text.at(pos)) ? text.at(pos).unicode() - '0' : -1);
        if (digit < 0)
            return false;
        value = value * base + digit;
        if (value > limit)
            return false;
    }
    return true;
}

} // namespace

bool TryStrToInt(const QString &text, qint32 &result)
{
    qsizetype pos = 0;
    while (pos < text.size() && text.at(pos) == QLatin1Char(' '))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == QLatin1Char('+') || text.at(pos) == QLatin1Char('-'))) {
        negative = text.at(pos) == QLatin1Char('-');
        ++pos;
    }
    quint64 value = 0;
    if (pos < text.size() && text.at(pos) == QLatin1Char('$')) {
        // Hexadecimal takes all 32 bits: $FFFFFFFF is -1, as the run-time library reads it.
        if (!parseDigits(text, pos + 1, 16, 0xFFFFFFFFull, value))
            return false;
        quint32 bits = quint32(value);
        if (negative)
            bits = 0u - bits;
        result = qint32(bits);
        return true;
    }
    if (pos + 1 < text.size() && text.at(pos) == QLatin1Char('0')
        && (text.at(pos + 1) == QLatin1Char('x') || text.at(pos + 1) == QLatin1Char('X'))) {
        if (!parseDigits(text, pos + 2, 16, 0xFFFFFFFFull, value))
            return false;
        quint32 bits = quint32(value);
        if (negative)
            bits = 0u - bits;
        result = qint32(bits);
        return true;
    }
    const quint64 limit = negative ? 2147483648ull : 2147483647ull;
    if (!parseDigits(text, pos, 10, limit, value))
        return false;
    result = negative ? qint32(-qint64(value)) : qint32(value);
    return true;
}

qint32 StrToInt(const QString &text)
{
    qint32 value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    return value;
}

namespace {

// Amount text in the locale's format. Group separators must stand between groups of three
// digits, so that "12.5" typed in German (meaning 12,50) fails instead of becoming 125.
bool tryStrToCurrency(const QString &input, qint64 &result)
{
    const FormatSettings &f = Formats();
    const QChar decimalPoint = f.locale.decimalPoint().isEmpty() ? QLatin1Char(',')
                                                                 : f.locale.decimalPoint().at(0);
    QChar group = f.locale.groupSeparator().isEmpty() ? QChar() : f.locale.groupSeparator().at(0);
    if (group == QChar(0x00A0) || group == QChar(0x202F))
        group = QLatin1Char(' ');

    QString text = input;
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text = text.trimmed();
    if (!f.currencySymbol.isEmpty() && text.endsWith(f.currencySymbol))
        text = text.chopped(f.currencySymbol.size()).trimmed();
    else if (!f.currencySymbol.isEmpty() && text.startsWith(f.currencySymbol))
        text = text.mid(f.currencySymbol.size()).trimmed();

    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == QLatin1Char('+') || text.at(pos) == QLatin1Char('-'))) {
        negative = text.at(pos) == QLatin1Char('-');
        ++pos;
    }

    // Integer part with optional grouping.
    QString integerDigits;
    int groupLength = -1; // digits since the last group separator; -1 before any separator
    int leadLength = 0;
    for (; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (isDigit(c)) {
            integerDigits += c;
            if (groupLength >= 0)
                ++groupLength;
            else
                ++leadLength;
        } else if (!group.isNull() && c == group) {
            if ((groupLength < 0 && (leadLength == 0 || leadLength > 3))
                || (groupLength >= 0 && groupLength != 3))
                return false;
            groupLength = 0;
        } else {
            break;
        }
    }
    if (groupLength >= 0 && groupLength != 3)
        return false;

    QString fractionDigits;
    if (pos < text.size() && text.at(pos) == decimalPoint) {
        ++pos;
        for (; pos < text.size() && isDigit(text.at(pos)); ++pos)
            fractionDigits += text.at(pos);
    }
    if (pos != text.size() || (integerDigits.isEmpty() && fractionDigits.isEmpty()))
        return false;

    // Four places are kept; the fifth rounds, ties away from zero.
    const bool roundUp = fractionDigits.size() > 4 && fractionDigits.at(4) >= QLatin1Char('5');
    fractionDigits = fractionDigits.left(4).leftJustified(4, QLatin1Char('0'));

    // A negative amount reaches one further than a positive one: the most negative count, the
    // text a field shows of it, reads back.
    const quint64 maxMagnitude = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 magnitude = 0;
    for (QChar c : std::as_const(integerDigits) + fractionDigits) {
        const quint64 digit = c.unicode() - '0';
        if (magnitude > (maxMagnitude - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    if (roundUp) {
        if (magnitude == maxMagnitude)
            return false;
        ++magnitude;
    }
    result = negative ? qint64(quint64(0) - magnitude) : qint64(magnitude);
    return true;
}

// The order of day, month and year and the separator, read from the short date format.
struct DateOrder
{
    int day = 0, month = 1, year = 2;
    QChar separator = QLatin1Char('.');
};

DateOrder dateOrder(const QString &format)
{
    DateOrder order;
    int index = 0;
    QChar last;
    bool separatorFound = false;
    for (QChar c : format) {
        const QChar lower = c.toLower();
        if (lower == QLatin1Char('d') || lower == QLatin1Char('m') || lower == QLatin1Char('y')) {
            if (lower != last) {
                if (lower == QLatin1Char('d'))
                    order.day = index;
                else if (lower == QLatin1Char('m'))
                    order.month = index;
                else
                    order.year = index;
                ++index;
            }
            last = lower;
        } else {
            if (!separatorFound && !c.isSpace()) {
                order.separator = c;
                separatorFound = true;
            }
            last = QChar();
        }
    }
    if (index != 3)
        return DateOrder();
    return order;
}

bool tryStrToDate(const QString &input, TDateTime &result)
{
    const DateOrder order = dateOrder(Formats().shortDateFormat);
    QStringList parts = input.trimmed().split(order.separator);
    // "3.4." is day and month with the separator typed after the month.
    if (parts.size() == 3 && parts.back().trimmed().isEmpty())
        parts.removeLast();
    if (parts.size() != 3 && parts.size() != 2)
        return false;
    int numbers[3] = {0, 0, 0};
    int yearDigits = 0;
    for (int i = 0; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        if (part.isEmpty() || part.size() > 4)
            return false;
        for (QChar c : part)
            if (!isDigit(c))
                return false;
        numbers[i] = part.toInt();
        const bool isYear = parts.size() == 3 && i == order.year;
        if (isYear)
            yearDigits = int(part.size());
        else if (part.size() > 2)
            return false;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    if (parts.size() == 2) {
        // Day and month alone mean the current year; their order is that of the format.
        const bool dayFirst = order.day < order.month;
        day = dayFirst ? numbers[0] : numbers[1];
        month = dayFirst ? numbers[1] : numbers[0];
        year = YearOf(Today());
    } else {
        day = numbers[order.day];
        month = numbers[order.month];
        year = numbers[order.year];
        if (yearDigits <= 2)
            year += year < 50 ? 2000 : 1900;
    }
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    result = EncodeDate(year, month, day);
    return true;
}

} // namespace

qint64 StrToCurrency(const QString &text)
{
    qint64 value = 0;
    if (!tryStrToCurrency(text, value))
        // The example shows the locale's separators: "12.50" is refused where the comma
        // is the decimal separator, and the user should see at once what is expected.
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Betrag. Beispiel: %2")
                                .arg(text, Formats().locale.toString(1234.56, 'f', 2)));
    return value;
}

TDateTime StrToDate(const QString &text)
{
    TDateTime value = 0;
    if (!tryStrToDate(text, value))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiges Datum").arg(text));
    return value;
}
