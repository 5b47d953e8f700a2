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

// The count rounded to `decimals` places (0 to 4), half away from zero, in the locale's
// currency format. Worked on the magnitude as an unsigned count, so that even the most negative
// count has its text.
QString currencyText(qint64 tenThousandths, int decimals)
{
    const FormatSettings &f = Formats();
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
    QString number = f.locale.toString(qulonglong(units / scale));
    if (decimals > 0)
        number += f.locale.decimalPoint()
            + QString::number(qulonglong(units % scale)).rightJustified(decimals, QLatin1Char('0'));
    // The locale's own pattern (sign, symbol, blanks) taken from a probe of 1 and put around
    // the exact digits; a value that shows as zero has no sign ("0,00 €", never "-0,00 €").
    const bool minus = negative && units != 0;
    const QString probeNumber = f.locale.toString(1.0, 'f', decimals);
    QString text = f.locale.toCurrencyString(minus ? -1.0 : 1.0, f.currencySymbol, decimals);
    const qsizetype at = text.indexOf(probeNumber);
    if (at < 0)
        return plainBlanks((minus ? QStringLiteral("-") : QString()) + number + QLatin1Char(' ') + f.currencySymbol);
    text.replace(at, probeNumber.size(), number);
    return plainBlanks(text);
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
}

void InitFormatsFromSystem()
{
    InitFormats(QLocale::system());
}

QString DateToStr(TDateTime value)
{
    const FormatSettings &f = Formats();
    return f.locale.toString(QDateFromDate(value), f.shortDateFormat);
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
