// The settings file reader and writer on any content: reading never fails; a key written reads
// back as written; and in an 8-bit file every other line stays byte for byte.
#include "settings/inifile.h"

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <cstdlib>

namespace {

const char *const Sections[] = {"sys", "SYS", "other", "S y s"};
const char *const Keys[] = {"dbpathname", "DbPathName", "kontolookuplen", "ustsatz", "x"};
// Letters a value is made of: all in the Windows code page, so every file can hold them.
const char16_t ValueLetters[] = u"abcXYZ019.\\/: _-äöüßÄ€é";

QList<QByteArray> linesOf(const QByteArray &content)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = start;
        while (end < content.size() && content.at(end) != '\n' && content.at(end) != '\r')
            ++end;
        lines << content.mid(start, end - start);
        if (end < content.size() && content.at(end) == '\r' && end + 1 < content.size() && content.at(end + 1) == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// The lines after a write are the lines before with one replaced, one inserted, or two (a
// section and its key) appended.
bool othersStay(const QList<QByteArray> &before, const QList<QByteArray> &after)
{
    const qsizetype n = before.size();
    qsizetype i = 0;
    while (i < n && i < after.size() && before[i] == after[i])
        ++i;
    if (after.size() == n) // replaced at i
        return i == n || before.mid(i + 1) == after.mid(i + 1);
    if (after.size() == n + 1) // inserted at i
        return before.mid(i) == after.mid(i + 1);
    if (after.size() == n + 2) // appended
        return i == n;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const QString section = QString::fromLatin1(Sections[data[0] % std::size(Sections)]);
    const QString key = QString::fromLatin1(Keys[data[1] % std::size(Keys)]);
    QString value;
    const size_t valueLength = data[2] % 12;
    const size_t letters = std::size(ValueLetters) - 1;
    for (size_t i = 0; i < valueLength && 3 + i < size; ++i)
        value += QChar(ValueLetters[data[3 + i] % letters]);
    value = value.trimmed();
    const size_t used = std::min(size, 3 + valueLength);
    const QByteArray content(reinterpret_cast<const char *>(data) + used, qsizetype(size - used));

    IniFile::valueIn(content, section, key, QStringLiteral("d"));
    const QByteArray written = IniFile::withValues(content, section, {{key, value}});
    if (IniFile::valueIn(written, section, key, QStringLiteral("d")) != value)
        std::abort();

    const bool utf16 = content.startsWith("\xFF\xFE") || content.startsWith("\xFE\xFF");
    if (!utf16 && !othersStay(linesOf(content), linesOf(written)))
        std::abort();
    return 0;
}
