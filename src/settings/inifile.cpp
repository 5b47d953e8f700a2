// The settings file, read and written key by key with the rules of the Windows profile functions.
#include "settings/inifile.h"

#include "base/convert.h"
#include "base/exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>
#include <vector>

namespace {

constexpr qsizetype kMaxValueLength = 2047;

// One line of the file as it stands, with its line ending, so that lines we do not touch are
// written back byte for byte.
struct Line
{
    QByteArray bytes;   // without the line ending
    QByteArray ending;  // "\r\n", "\n", "\r" or empty on the last line
};

std::vector<Line> splitLines(const QByteArray &content)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    const qsizetype size = content.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && content.at(end) != '\n' && content.at(end) != '\r')
            ++end;
        Line line{content.mid(start, end - start), {}};
        if (end < size) {
            if (content.at(end) == '\r' && end + 1 < size && content.at(end + 1) == '\n')
                line.ending = "\r\n";
            else
                line.ending = content.mid(end, 1);
        }
        start = end + line.ending.size();
        lines.push_back(std::move(line));
    }
    return lines;
}

QString lineText(const Line &line, bool first)
{
    QByteArray bytes = line.bytes;
    if (first && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

// The section name of a "[name]" line.
std::optional<QString> sectionName(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

struct KeyLine
{
    QString key;
    QString value; // raw text after the first "="
};

std::optional<KeyLine> keyLine(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return KeyLine{trimmed.left(eq).trimmed(), trimmed.mid(eq + 1)};
}

bool sameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Where a key stands in the file: the line of the section header (if the section exists), the
// line of the key (if present) and the section's last key line.
struct Location
{
    std::optional<size_t> section;
    std::optional<size_t> key;
    std::optional<size_t> lastKey;
};

Location locate(const std::vector<Line> &lines, const QString &section, const QString &key)
{
    Location where;
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString text = lineText(lines[i], i == 0);
        if (const auto name = sectionName(text)) {
            if (where.section) // only the first section of the name counts
                break;
            inSection = sameName(*name, section);
            if (inSection)
                where.section = i;
            continue;
        }
        if (!inSection)
            continue;
        if (const auto entry = keyLine(text)) {
            where.lastKey = i;
            if (!where.key && sameName(entry->key, key))
                where.key = i;
        }
    }
    return where;
}

QByteArray readWholeFile(const QString &path, bool *ok)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    *ok = true;
    return file.readAll();
}

QString unquoted(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    bool ok = false;
    const QByteArray content = readWholeFile(m_path, &ok);
    if (!ok)
        return defaultValue;
    const std::vector<Line> lines = splitLines(content);
    const Location where = locate(lines, section, key);
    if (!where.key)
        return defaultValue;
    const auto entry = keyLine(lineText(lines[*where.key], *where.key == 0));
    return unquoted(entry->value).left(kMaxValueLength);
}

qint32 IniFile::readInteger(const QString &section, const QString &key, qint32 defaultValue) const
{
    const QString text = readString(section, key, QString());
    qint32 value = 0;
    if (text.isEmpty() || !TryStrToInt(text, value))
        return defaultValue;
    return value;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink())
        return; // the program never creates its settings file
    const QString failure = QStringLiteral("nach %1 kann nicht geschrieben werden").arg(m_path);
    // A file without any write permission is read-only for the superuser too, as a read-only
    // file is for every user on Windows.
    // (WriteUser is the current user's access, which the superuser always has.)
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!info.isFile() || !info.isWritable() || !(info.permissions() & anyWrite))
        throw Exception(failure);

    bool ok = false;
    const QByteArray content = readWholeFile(m_path, &ok);
    if (!ok)
        throw Exception(failure);
    std::vector<Line> lines = splitLines(content);

    // New lines take the file's own line ending.
    QByteArray ending = "\n";
    for (const Line &line : lines) {
        if (!line.ending.isEmpty()) {
            ending = line.ending;
            break;
        }
    }

    const Location where = locate(lines, section, key);
    if (where.key) {
        // Everything up to the "=" stays as the file has it: indentation and the key's spelling.
        Line &line = lines[*where.key];
        line.bytes = line.bytes.left(line.bytes.indexOf('=') + 1) + value.toUtf8();
    } else {
        const Line keyLineBytes{key.toUtf8() + '=' + value.toUtf8(), ending};
        if (where.section) {
            const size_t after = where.lastKey ? *where.lastKey : *where.section;
            if (lines[after].ending.isEmpty())
                lines[after].ending = ending;
            lines.insert(lines.begin() + qsizetype(after) + 1, keyLineBytes);
        } else {
            if (!lines.empty() && lines.back().ending.isEmpty())
                lines.back().ending = ending;
            lines.push_back(Line{'[' + section.toUtf8() + ']', ending});
            lines.push_back(keyLineBytes);
        }
    }

    QByteArray output;
    output.reserve(content.size() + key.size() + value.size() + section.size() + 8);
    for (const Line &line : lines)
        output += line.bytes + line.ending;

    // The new content goes to a temporary file that replaces the old one only when complete, so a
    // full disk or a lost write never leaves a truncated settings file.
    QSaveFile file(m_path);
    // A writable file in a folder that takes no new files is written in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(output) != output.size() || !file.commit())
        throw Exception(failure);
}

void IniFile::writeInteger(const QString &section, const QString &key, qint32 value)
{
    writeString(section, key, QString::number(value));
}
