/*
 * Flattens text to a single line and cuts it to a length; the cut steps through grapheme clusters
 * but measures each one in code points, with the same count offered to callers.
 */
#include "base/fieldtext.h"

#include <QTextBoundaryFinder>

int CodePointCount(QStringView text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count) {
        // A surrogate without its partner is not skipped and counts as one by itself.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return count;
}

QString LeftWholeCharacters(const QString &text, int count)
{
    if (count <= 0)
        return QString();
    // Every UTF-16 unit is at most one code point, so a text this short fits as it is.
    if (text.size() <= count)
        return text;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    int taken = 0;
    // Past the last boundary toNextBoundary returns -1, which ends the loop.
    for (qsizetype end = clusters.toNextBoundary(); end > 0; end = clusters.toNextBoundary()) {
        taken += CodePointCount(QStringView(text).mid(kept, end - kept));
        // With count 1, an "e" plus a combining accent takes 2, so kept stays 0 and the result is
        // empty.
        if (taken > count)
            break;
        kept = end;
    }
    return text.left(kept);
}

QString OneLineText(const QString &text)
{
    auto isBreak = [](QChar c) {
        switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x0085: // next line
        case 0x2028: // line separator
        case 0x2029: // paragraph separator
            return true;
        default:
            return false;
        }
    };
    qsizetype first = 0;
    while (first < text.size() && !isBreak(text.at(first)) && text.at(first) != u'\t')
        ++first;
    if (first == text.size())
        return text;
    QString line = text.left(first);
    line.reserve(text.size());
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Only the index moves on; c is still the CR, so "a\r\nb" becomes "a b" with one blank.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        line += isBreak(c) || c == u'\t' ? QChar(u' ') : c;
    }
    return line;
}
