// Measuring texts for the layout: the cheap bound never lets a text through that is wider when
// shaped, and the widths are those of the shaping.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

#include "printing/textmeasure.h"
#include "reportbuilders.h"

namespace {

// The fonts the reports print in.
std::vector<QFont> ReportFonts()
{
    std::vector<QFont> fonts;
    for (qreal size : {6.0, 8.0, 10.0, 12.0, 16.0}) {
        fonts.push_back(TestFont(size));
        fonts.push_back(TestFont(size, true));
        QFont italic = TestFont(size);
        italic.setItalic(true);
        fonts.push_back(italic);
    }
    return fonts;
}

// Texts that just fit their width must fit, those a hair wider must not, bound or no bound.
void ExpectFitsExactlyAsShaped(TextMeasure &measure, const QString &text)
{
    const double width = measure.widthMm(text);
    EXPECT_TRUE(measure.fits(text, width)) << text.toStdString();
    EXPECT_FALSE(measure.fits(text, width - 1e-6)) << text.toStdString() << " in "
                                                    << measure.font().pointSizeF() << " pt";
}

TEST(TextMeasure, noPairOfCharactersIsSetWiderThanTheBoundAllows)
{
    // Kerning could only make a pair wider than its two advances; the bound assumes it never
    // does for the characters it takes without shaping.
    QString characters;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        characters += QChar(c);
    characters += QStringLiteral("äöüÄÖÜß€–„“…");
    for (const QFont &font : ReportFonts()) {
        TextMeasure &measure = TextMeasure::of(font);
        for (const QChar a : characters)
            for (const QChar b : characters)
                ExpectFitsExactlyAsShaped(measure, QString(a) + b);
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(TextMeasure, theReportsTextsFitExactlyWhenTheirShapedWidthDoes)
{
    const QStringList texts = {
        QStringLiteral("01.05.2003"), QStringLiteral("31.12.2026"), QStringLiteral("999.999.999,99 €"),
        QStringLiteral("-1.234,56 €"), QStringLiteral("0,00 €"), QStringLiteral("Geringwertige Wirtschaftsgüter"),
        QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), QStringLiteral("1111111111"),
        QStringLiteral("Summe: 5,36 €"), QStringLiteral("AVATAR Tee Wasser"), QStringLiteral("Straße 12a, Köln"),
        // Not taken without shaping: a combining accent and a character of another script.
        QStringLiteral("Cafe\u0301"), QStringLiteral("Ωmega"), QString()};
    for (const QFont &font : ReportFonts()) {
        TextMeasure &measure = TextMeasure::of(font);
        for (const QString &text : texts) {
            ExpectFitsExactlyAsShaped(measure, text);
            // The width is the shaping's, the same as asked of the font directly.
            QImage device(1, 1, QImage::Format_ARGB32);
            device.setDotsPerMeterX(qRound(TextMeasure::Dpi / 25.4 * 1000.0));
            device.setDotsPerMeterY(qRound(TextMeasure::Dpi / 25.4 * 1000.0));
            EXPECT_DOUBLE_EQ(measure.widthMm(text),
                             QFontMetricsF(font, &device).horizontalAdvance(text) / TextMeasure::PxPerMm);
        }
    }
}

TEST(TextMeasure, eachFontHasOneMeasure)
{
    EXPECT_EQ(&TextMeasure::of(TestFont(10)), &TextMeasure::of(TestFont(10)));
    EXPECT_NE(&TextMeasure::of(TestFont(10)), &TextMeasure::of(TestFont(10, true)));
    EXPECT_NE(&TextMeasure::of(TestFont(10)), &TextMeasure::of(TestFont(9.5)));
}

} // namespace
