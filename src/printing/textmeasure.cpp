#include "printing/textmeasure.h"

#include <QImage>

#include <algorithm>
#include <memory>

namespace {

const QImage &measureDevice()
{
    static const QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(qRound(TextMeasure::Dpi / 25.4 * 1000.0));
        img.setDotsPerMeterY(qRound(TextMeasure::Dpi / 25.4 * 1000.0));
        return img;
    }();
    return image;
}

// Characters drawn as one glyph each with an advance of its own: Latin letters, digits,
// punctuation, dashes, quotes and currency signs. Combining marks, joiners, controls and other
// scripts are shaped with their neighbours and are measured instead.
constexpr char16_t SimpleLimit = 0x0250;
bool simple(char16_t c)
{
    if (c < SimpleLimit)
        return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c != 0xAD);
    return (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) || (c >= 0x20A0 && c <= 0x20CF);
}

// Shaped widths kept per font; a long run of different texts starts the keeping afresh.
constexpr qsizetype KeptWidths = 20000;

QHash<QString, std::shared_ptr<TextMeasure>> &measures()
{
    static QHash<QString, std::shared_ptr<TextMeasure>> all;
    return all;
}

} // namespace

void TextMeasure::releaseWidths()
{
    for (const auto &measure : std::as_const(measures()))
        QHash<QString, double>().swap(measure->m_widths);
}

TextMeasure &TextMeasure::of(const QFont &font)
{
    QHash<QString, std::shared_ptr<TextMeasure>> &measures = ::measures();
    const QString key = font.key();
    auto found = measures.constFind(key);
    if (found != measures.constEnd())
        return **found;
    return *measures.insert(key, std::make_shared<TextMeasure>(font)).value();
}

TextMeasure::TextMeasure(const QFont &font)
    : m_font(font), m_metrics(font, device()), m_advances(SimpleLimit, 0.0)
{
    m_ascentMm = m_metrics.ascent() / PxPerMm;
    m_lineHeightMm = m_metrics.height() / PxPerMm;
}

double TextMeasure::advance(char16_t c)
{
    if (!simple(c))
        return -1.0;
    if (c < SimpleLimit) {
        double &known = m_advances[c];
        if (known <= 0.0)
            known = std::max(m_metrics.horizontalAdvance(QChar(c)), 1e-9);
        return known;
    }
    auto found = m_otherAdvances.constFind(c);
    if (found != m_otherAdvances.constEnd())
        return *found;
    const double measured = m_metrics.horizontalAdvance(QChar(c));
    m_otherAdvances.insert(c, measured);
    return measured;
}

bool TextMeasure::fits(const QString &text, double roomMm)
{
    // No pair of these characters is set wider than the two widest advances among them: so the
    // length times the widest advance bounds the line from above.
    double widest = 0.0;
    bool bounded = true;
    for (const QChar c : text) {
        const double a = advance(c.unicode());
        if (a < 0.0) {
            bounded = false;
            break;
        }
        widest = std::max(widest, a);
    }
    if (bounded && double(text.size()) * widest <= roomMm * PxPerMm)
        return true;
    return widthMm(text) <= roomMm;
}

double TextMeasure::widthMm(const QString &text)
{
    auto found = m_widths.constFind(text);
    if (found != m_widths.constEnd())
        return *found;
    if (m_widths.size() >= KeptWidths)
        m_widths.clear();
    const double width = m_metrics.horizontalAdvance(text) / PxPerMm;
    m_widths.insert(text, width);
    return width;
}

QString TextMeasure::elided(const QString &text, double roomMm) const
{
    return m_metrics.elidedText(text, Qt::ElideRight, roomMm * PxPerMm);
}

QPaintDevice *TextMeasure::device()
{
    return const_cast<QImage *>(&measureDevice());
}
