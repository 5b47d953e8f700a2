// The widths of single-line texts in one font, at the fixed resolution the pages are laid out
// in: a cheap bound first, shaping only for a text that may not fit, and each shaped width kept.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <vector>

class QPaintDevice;

class TextMeasure
{
public:
    // The measure of a font, made at its first use and kept for the program's run.
    static TextMeasure &of(const QFont &font);
    // Lets go of the shaped widths kept so far, so that the memory a long report took for them
    // goes back when it is done.
    static void releaseWidths();

    explicit TextMeasure(const QFont &font);
    TextMeasure(const TextMeasure &) = delete;
    TextMeasure &operator=(const TextMeasure &) = delete;

    const QFont &font() const { return m_font; }

    // Whether the text is at most roomMm wide on one line. A text whose every character has an
    // advance of its own (Latin letters, digits, punctuation, currency signs) fits without being
    // shaped when its length times its widest character's advance is within the width; any
    // other is measured.
    bool fits(const QString &text, double roomMm);
    // The width of the text on one line, shaped; the same text in the same font is shaped once.
    double widthMm(const QString &text);

    double ascentMm() const { return m_ascentMm; }
    // From a line's top to the next line's top, as a text of several lines is drawn.
    double lineHeightMm() const { return m_lineHeightMm; }
    // The text cut so that it and "…" fit roomMm on one line (the text itself when it fits).
    QString elided(const QString &text, double roomMm) const;

    // The resolution of all measuring: fine enough that the screen's does not matter.
    static constexpr int Dpi = 1200;
    static constexpr double PxPerMm = Dpi / 25.4;
    // The device every measure is taken on, also for laying out text of several lines.
    static QPaintDevice *device();

private:
    // The advance of a character that needs no shaping in pixels, or a negative value.
    double advance(char16_t c);

    QFont m_font;
    QFontMetricsF m_metrics;
    double m_ascentMm = 0;
    double m_lineHeightMm = 0;
    std::vector<double> m_advances; // by character code below SimpleLimit; 0 until measured
    QHash<char16_t, double> m_otherAdvances;
    QHash<QString, double> m_widths; // shaped widths in millimetres
};
