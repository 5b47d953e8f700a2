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

// Rounds to at most `precision` significant digits or `decimals` places, whichever keeps fewer
// digits, in one step on the decimal expansion with ties away from zero (131072.125 gives
// 131072.13), and returns the nearest double of the result.
double roundedForDisplay(double value, int precision, int decimals)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    char buffer[96];
    // 40 significant digits are exact for every amount the program shows.
    std::snprintf(buffer, sizeof buffer, "%.39e", std::fabs(value));
    const QByteArray text(buffer);
    const int ePos = text.indexOf('e');
    int exponent = text.mid(ePos + 1).toInt();
    QByteArray digits = text.left(ePos);
    digits.remove(1, 1); // the decimal point

    const int keep = std::min(precision, exponent + 1 + decimals);
    if (keep < 0)
        return 0.0;
    const bool up = digits.at(keep) >= '5';
    digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && digits.at(i) == '9') {
            digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            digits[i] = char(digits.at(i) + 1);
        } else {
            digits.prepend('1');
            ++exponent;
        }
    }
    if (digits.isEmpty())
        return 0.0;
    const QByteArray rebuilt = digits + 'e' + QByteArray::number(exponent - (digits.size() - 1));
    const double magnitude = std::strtod(rebuilt.constData(), nullptr);
    return value < 0 ? -magnitude : magnitude;
}

QString currencyText(double value, int precision, int decimals)
{
    const FormatSettings &f = Formats();
    double shown = roundedForDisplay(value, precision, decimals);
    if (shown == 0.0)
        shown = 0.0; // no "-0,00 €"
    return plainBlanks(f.locale.toCurrencyString(shown, f.currencySymbol, decimals));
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

QString MoneyText(double value)
{
    return currencyText(value, 12, 2);
}

QString CurrencyFieldText(double value)
{
    return currencyText(value, 15, Formats().currencyDecimals);
}
