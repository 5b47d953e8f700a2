// The program's format settings and the locale texts built on them.
#include "base/formatsettings.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const QStringList &germanMonthNames()
{
    static const QStringList names = {
        QStringLiteral("Januar"),    QStringLiteral("Februar"), QStringLiteral("März"),
        QStringLiteral("April"),     QStringLiteral("Mai"),     QStringLiteral("Juni"),
        QStringLiteral("Juli"),      QStringLiteral("August"),  QStringLiteral("September"),
        QStringLiteral("Oktober"),   QStringLiteral("November"), QStringLiteral("Dezember")};
    return names;
}

std::unique_ptr<FormatSettings> &current()
{
    static std::unique_ptr<FormatSettings> settings;
    return settings;
}

bool isGerman(const QLocale &locale)
{
    return locale.language() == QLocale::German;
}

// A short year would make 1925 and 2025 look alike in a bookkeeping journal.
QString withFourDigitYear(QString format)
{
    static const QRegularExpression years(QStringLiteral("y+"));
    format.replace(years, QStringLiteral("yyyy"));
    return format;
}

// Time zones mean nothing for a booking time and would only widen the column.
QString withoutTimeZone(QString format)
{
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    format.replace(zone, QStringLiteral(" "));
    return format.trimmed();
}

// Qt's currency formats put a no-break space before the symbol; the texts use a plain blank.
QString plainBlanks(QString text)
{
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.replace(QChar(0x202F), QLatin1Char(' '));
    return text;
}

// The locale's own pattern (sign, symbol, blanks) around a number of the given decimals, taken
// from a probe of 1; nothing found when the probe's digits do not show in it.
struct CurrencyPattern
{
    bool found = false;
    QString before, after;
};

CurrencyPattern patternOf(const FormatSettings &f, bool minus, int decimals)
{
    const QString probeNumber = f.locale.toString(1.0, 'f', decimals);
    const QString text = f.locale.toCurrencyString(minus ? -1.0 : 1.0, f.currencySymbol, decimals);
    const qsizetype at = text.indexOf(probeNumber);
    if (at < 0)
        return {};
    return {true, plainBlanks(text.left(at)), plainBlanks(text.mid(at + probeNumber.size()))};
}

// What the money and date texts of the settings in force are made of, worked out once: every
// text is then put together from digits, with no locale call per text. Where the locale's
// grouping is not the plain one of every three digits, its own formatting is kept.
struct TextParts
{
    quint64 generation = 0; // of the settings they were worked out for
    CurrencyPattern patterns[2][5]; // [minus][decimals]
    QString decimalPoint;
    QChar group;
    bool plainGrouping = false;
    bool dottedDayMonthYear = false; // the short date format is "dd.MM.yyyy"
};

QString groupedByLocale(const FormatSettings &f, quint64 value)
{
    return f.locale.toString(qulonglong(value));
}

QString groupedPlainly(quint64 value, QChar group)
{
    char digits[24];
    const int count = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(value));
    QString text;
    text.reserve(count + count / 3);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0)
            text += group;
        text += QLatin1Char(digits[i]);
    }
    return text;
}

// Counts the settings built, so that the parts follow a change of the settings.
quint64 &settingsGeneration()
{
    static quint64 generation = 0;
    return generation;
}

const TextParts &textParts()
{
    static TextParts parts;
    const FormatSettings &f = Formats();
    if (parts.generation == settingsGeneration())
        return parts;
    parts = TextParts();
    parts.generation = settingsGeneration();
    for (int minus = 0; minus < 2; ++minus)
        for (int decimals = 0; decimals <= 4; ++decimals)
            parts.patterns[minus][decimals] = patternOf(f, minus != 0, decimals);
    parts.decimalPoint = f.locale.decimalPoint();
    const QString group = f.locale.groupSeparator();
    parts.plainGrouping = group.size() == 1;
    if (parts.plainGrouping) {
        parts.group = group.at(0);
        for (quint64 probe : {quint64(0), quint64(7), quint64(1234), quint64(12345), quint64(123456),
                              quint64(1234567), quint64(12345678901234567890ULL)})
            parts.plainGrouping = parts.plainGrouping && groupedPlainly(probe, parts.group) == groupedByLocale(f, probe);
        // The texts use a plain blank where the locale groups with a no-break space.
        parts.group = plainBlanks(QString(parts.group)).at(0);
    }
    parts.dottedDayMonthYear = f.shortDateFormat == QLatin1String("dd.MM.yyyy")
        && f.locale.toString(QDate(2003, 5, 1), f.shortDateFormat) == QLatin1String("01.05.2003");
    return parts;
}

// The text of `units` (the amount in units of 1/scale) in a pattern found and plain grouping,
// written digit by digit into one text: a report makes one of these for every amount it prints.
QString plainCurrencyText(const CurrencyPattern &pattern, quint64 units, quint64 scale, int decimals,
                          const TextParts &parts)
{
    char16_t digits[32];
    int count = 0;
    quint64 whole = units / scale;
    do {
        digits[count++] = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole);
    char16_t number[48];
    int n = 0;
    for (int i = count - 1; i >= 0; --i) {
        number[n++] = digits[i];
        if (i > 0 && i % 3 == 0)
            number[n++] = parts.group.unicode();
    }
    if (decimals > 0) {
        for (QChar c : parts.decimalPoint)
            number[n++] = c.unicode();
        quint64 fraction = units % scale;
        for (int i = decimals - 1; i >= 0; --i) {
            number[n + i] = char16_t(u'0' + fraction % 10);
            fraction /= 10;
        }
        n += decimals;
    }
    QString text;
    text.reserve(pattern.before.size() + n + pattern.after.size());
    text += pattern.before;
    text.append(reinterpret_cast<const QChar *>(number), n);
    text += pattern.after;
    return text;
}

// The count rounded to `decimals` places (0 to 4), half away from zero, in the locale's
// currency format. A value that shows as zero has no sign ("0,00 €", never "-0,00 €"). Worked on
// the magnitude as an unsigned count, so that even the most negative count has its text.
QString currencyText(qint64 tenThousandths, int decimals)
{
    const FormatSettings &f = Formats();
    const TextParts &parts = textParts();
    decimals = std::clamp(decimals, 0, 4);
    quint64 divisor = 1;
    for (int i = decimals; i < 4; ++i)
        divisor *= 10;
    const bool negative = tenThousandths < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(tenThousandths) : quint64(tenThousandths);
    quint64 units = magnitude / divisor;
    if ((magnitude % divisor) * 2 >= divisor)
        ++units;
    quint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const bool minus = negative && units != 0;
    const CurrencyPattern &pattern = parts.patterns[minus ? 1 : 0][decimals];
    if (parts.plainGrouping && pattern.found)
        return plainCurrencyText(pattern, units, scale, decimals, parts);
    QString number = parts.plainGrouping ? groupedPlainly(units / scale, parts.group) : groupedByLocale(f, units / scale);
    if (decimals > 0)
        number += parts.decimalPoint
            + QString::number(qulonglong(units % scale)).rightJustified(decimals, QLatin1Char('0'));
    if (!pattern.found)
        return plainBlanks((minus ? QStringLiteral("-") : QString()) + number + QLatin1Char(' ') + f.currencySymbol);
    // The locale's own pattern (sign, symbol, blanks) around the exact digits.
    return pattern.before + (parts.plainGrouping ? number : plainBlanks(number)) + pattern.after;
}

// A date as "dd.MM.yyyy" from its digits.
QString dottedDate(const QDate &date)
{
    // The calendar parts worked out once, the digits written by hand: a report makes one of
    // these for every date it prints.
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    const char16_t text[10] = {char16_t(u'0' + day / 10),  char16_t(u'0' + day % 10),         u'.',
                               char16_t(u'0' + month / 10), char16_t(u'0' + month % 10),       u'.',
                               char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

} // namespace

const FormatSettings &Formats()
{
    if (!current())
        InitFormatsFromSystem();
    return *current();
}

void InitFormats(const QLocale &requested)
{
    QLocale locale = requested;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::German, QLocale::Germany);

    auto settings = std::make_unique<FormatSettings>();
    settings->locale = locale;
    if (isGerman(locale)) {
        settings->shortDateFormat = QStringLiteral("dd.MM.yyyy");
        settings->longTimeFormat = QStringLiteral("HH:mm:ss");
    } else {
        settings->shortDateFormat = withFourDigitYear(locale.dateFormat(QLocale::ShortFormat));
        settings->longTimeFormat = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    }
    for (int month = 1; month <= 12; ++month) {
        const QString name = locale.standaloneMonthName(month, QLocale::LongFormat);
        settings->longMonthNames << (name.isEmpty() ? germanMonthNames().at(month - 1) : name);
    }
    settings->currencySymbol = locale.currencySymbol(QLocale::CurrencySymbol);
    if (settings->currencySymbol.isEmpty())
        settings->currencySymbol = QStringLiteral("€");
    // Qt gives no currency digits; every currency the program meets has cents.
    settings->currencyDecimals = 2;
    current() = std::move(settings);
    ++settingsGeneration();
}

void InitFormatsFromSystem()
{
    InitFormats(QLocale::system());
}

QString DateToStr(TDateTime value)
{
    const FormatSettings &f = Formats();
    const QDate date = QDateFromDate(value);
    if (textParts().dottedDayMonthYear && date.isValid() && date.year() >= 1 && date.year() <= 9999)
        return dottedDate(date);
    return f.locale.toString(date, f.shortDateFormat);
}

QString TimeToStr(TDateTime dateTime)
{
    const FormatSettings &f = Formats();
    if (!std::isfinite(dateTime))
        return QString();
    double fraction = std::fabs(dateTime - std::trunc(dateTime));
    qint64 ms = std::llround(fraction * 86400000.0);
    if (ms >= 86400000)
        ms = 86400000 - 1;
    return f.locale.toString(QTime::fromMSecsSinceStartOfDay(int(ms)), f.longTimeFormat);
}

QString DateTimeToStr(const QDateTime &value)
{
    const FormatSettings &f = Formats();
    return f.locale.toString(value.date(), f.shortDateFormat) + QLatin1Char(' ')
           + f.locale.toString(value.time(), f.longTimeFormat);
}

QString LongMonthName(int month1)
{
    const QStringList &names = Formats().longMonthNames;
    if (month1 < 1 || month1 > names.size())
        return QString();
    return names.at(month1 - 1);
}

QString MoneyText(qint64 tenThousandths)
{
    return currencyText(tenThousandths, 2);
}

QString CurrencyFieldText(qint64 tenThousandths)
{
    return currencyText(tenThousandths, Formats().currencyDecimals);
}

QString CurrencyEditText(qint64 tenThousandths)
{
    const FormatSettings &f = Formats();
    const bool negative = tenThousandths < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(tenThousandths) : quint64(tenThousandths);
    QString fraction = QString::number(qulonglong(magnitude % 10000)).rightJustified(4, QLatin1Char('0'));
    const int decimals = std::clamp(f.currencyDecimals, 0, 4);
    while (fraction.size() > decimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString text = (negative ? QStringLiteral("-") : QString()) + QString::number(qulonglong(magnitude / 10000));
    if (!fraction.isEmpty())
        text += f.locale.decimalPoint() + fraction;
    return text;
}
