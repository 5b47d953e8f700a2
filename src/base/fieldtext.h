// What a one-line text field holds: its line breaks and tabs as blanks, and its length cut by
// whole characters as a reader sees them.
#pragma once

#include <QString>
#include <QStringView>

// Text sizes count characters, that is code points: a character outside the Basic Multilingual
// Plane (an emoji) takes two UTF-16 units but counts once.
int CodePointCount(QStringView text);

// The longest run of whole grapheme clusters from the start of text that takes at most count
// code points: a letter keeps its combining marks and an emoji sequence stays whole, or the
// cluster is left out whole. Every length cut of a text field goes through here.
QString LeftWholeCharacters(const QString &text, int count);

// The text on one line: every line break (CR LF counting as one) and every tab becomes a
// single blank.
QString OneLineText(const QString &text);
