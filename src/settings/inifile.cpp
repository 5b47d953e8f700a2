// The settings file, read and written with the rules of the Windows profile functions.
#include "settings/inifile.h"

#include "base/convert.h"
#include "base/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <QStringDecoder>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include <cerrno>
#include <unistd.h>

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

// Windows-1252 from 0x80 to 0x9F; the five bytes it leaves open map to the C1 controls, as the
// system's own conversion does, so that every byte reads and writes back unchanged.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromCp1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar byte = uchar(bytes.at(i));
        text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char16_t(byte));
    }
    return text;
}

// The text in Windows-1252, or nothing when a character has no byte there.
std::optional<QByteArray> toCp1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes += char(u);
            continue;
        }
        const char16_t *hit = std::find(std::begin(kCp1252High), std::end(kCp1252High), u);
        if (hit == std::end(kCp1252High))
            return std::nullopt;
        bytes += char(0x80 + (hit - std::begin(kCp1252High)));
    }
    return bytes;
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString ignored = decoder(bytes);
    return !decoder.hasError();
}

// An 8-bit line is UTF-8 when it reads as such (the code page of this system); otherwise it was
// saved in the Windows code page, as the profile functions of the program's origin wrote it.
QString decodeLine(const QByteArray &bytes)
{
    return isUtf8(bytes) ? QString::fromUtf8(bytes) : fromCp1252(bytes);
}

QString lineText(const Line &line, bool first)
{
    QByteArray bytes = line.bytes;
    if (first && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return decodeLine(bytes);
}

// What the file is written in. A UTF-16 file (with its byte-order mark) is handled as UTF-8 lines
// in memory and encoded back when written.
struct Encoding
{
    enum Kind { EightBit, Utf16LE, Utf16BE } kind = EightBit;
    // An 8-bit file with lines in the Windows code page: new text is written in it too.
    bool windowsCodePage = false;
    QByteArray oddByte; // a UTF-16 file's stray last byte, kept as it was
};

QByteArray decodeContent(const QByteArray &raw, Encoding *encoding)
{
    const bool le = raw.startsWith("\xFF\xFE");
    const bool be = raw.startsWith("\xFE\xFF");
    if (!le && !be) {
        encoding->kind = Encoding::EightBit;
        return raw;
    }
    encoding->kind = le ? Encoding::Utf16LE : Encoding::Utf16BE;
    const qsizetype units = (raw.size() - 2) / 2;
    QString text(units, Qt::Uninitialized);
    for (qsizetype i = 0; i < units; ++i) {
        const uchar a = uchar(raw.at(2 + 2 * i)), b = uchar(raw.at(3 + 2 * i));
        text[i] = QChar(char16_t(le ? (a | b << 8) : (a << 8 | b)));
    }
    encoding->oddByte = raw.size() % 2 ? raw.right(1) : QByteArray();
    return text.toUtf8();
}

QByteArray encodeContent(const QByteArray &content, const Encoding &encoding)
{
    if (encoding.kind == Encoding::EightBit)
        return content;
    const bool le = encoding.kind == Encoding::Utf16LE;
    const QString text = QString::fromUtf8(content);
    QByteArray raw(le ? "\xFF\xFE" : "\xFE\xFF", 2);
    raw.reserve(2 + 2 * text.size() + 1);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        raw += char(le ? u & 0xFF : u >> 8);
        raw += char(le ? u >> 8 : u & 0xFF);
    }
    return raw + encoding.oddByte;
}

// New text for a line of the file.
QByteArray encodeText(const QString &text, const Encoding &encoding)
{
    if (encoding.windowsCodePage) {
        if (const auto bytes = toCp1252(text))
            return *bytes;
    }
    return text.toUtf8();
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

// The line "<prefix><value>" in bytes that read back as the value. In a file in the Windows code
// page the value goes in that code page, unless those bytes happen to read as UTF-8 (and so as
// other text); then, as in every other file, in UTF-8.
QByteArray lineReadingBack(const QByteArray &prefix, const QString &value, const Encoding &encoding, bool first)
{
    const QByteArray preferred = prefix + encodeText(value, encoding);
    if (!encoding.windowsCodePage)
        return preferred;
    const auto entry = keyLine(lineText(Line{preferred, {}}, first));
    if (entry && entry->value.trimmed() == value.trimmed())
        return preferred;
    return prefix + value.toUtf8();
}

// Writes the values into the lines of a file's content, each as writeString describes.
QByteArray contentWithValues(const QByteArray &raw, const QString &section,
                             const std::vector<std::pair<QString, QString>> &values)
{
    Encoding encoding;
    const QByteArray content = decodeContent(raw, &encoding);
    std::vector<Line> lines = splitLines(content);
    if (encoding.kind == Encoding::EightBit)
        encoding.windowsCodePage = std::any_of(lines.begin(), lines.end(), [](const Line &l) { return !isUtf8(l.bytes); });

    // New lines take the file's own line ending.
    QByteArray ending = "\n";
    for (const Line &line : lines) {
        if (!line.ending.isEmpty()) {
            ending = line.ending;
            break;
        }
    }

    for (const auto &[key, value] : values) {
        const Location where = locate(lines, section, key);
        if (where.key) {
            // Everything up to the "=" stays as the file has it: indentation and the key's spelling.
            Line &line = lines[*where.key];
            line.bytes = lineReadingBack(line.bytes.left(line.bytes.indexOf('=') + 1), value, encoding, *where.key == 0);
        } else {
            const Line keyLineBytes{lineReadingBack(encodeText(key, encoding) + '=', value, encoding, false), ending};
            if (where.section) {
                const size_t after = where.lastKey ? *where.lastKey : *where.section;
                if (lines[after].ending.isEmpty())
                    lines[after].ending = ending;
                lines.insert(lines.begin() + qsizetype(after) + 1, keyLineBytes);
            } else {
                if (!lines.empty() && lines.back().ending.isEmpty())
                    lines.back().ending = ending;
                lines.push_back(Line{'[' + encodeText(section, encoding) + ']', ending});
                lines.push_back(keyLineBytes);
            }
        }
    }

    QByteArray output;
    output.reserve(content.size() + 64);
    for (const Line &line : lines)
        output += line.bytes + line.ending;
    return encodeContent(output, encoding);
}

// The data has reached the disk, or the file system keeps no such promise.
bool syncedToDisk(QFileDevice &file)
{
    if (::fsync(file.handle()) == 0)
        return true;
    return errno == EINVAL || errno == ENOTSUP;
}

enum class Replacement { Done, NoTemporaryFile, Failed };

// The new content goes to a temporary file that takes the old one's place only when every byte
// of it is written and on the disk: a full disk, a file-size limit or a kill leaves the old file
// as it was. Unbuffered, so that a failed write is seen at write() and not only at the flush
// inside commit(), which would rename the short file all the same.
Replacement replaceWhole(const QString &path, const QByteArray &output)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Replacement::NoTemporaryFile;
    const bool written = file.write(output) == output.size() && file.flush()
        && file.error() == QFileDevice::NoError && syncedToDisk(file);
    if (!written) {
        file.cancelWriting();
        return Replacement::Failed;
    }
    return file.commit() ? Replacement::Done : Replacement::Failed;
}

// A writable file in a folder that takes no new files is written in place, and still either
// whole or not at all: first the file grows to its new size with line ends (blank lines to the
// reader, so a failure there cuts it back to the old text), then the new text goes over it,
// then it is cut to its length. A write that fails half-way puts the old text back.
bool writeInPlace(const QString &path, const QByteArray &old, const QByteArray &output)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    const qint64 oldSize = file.size();
    if (output.size() > oldSize) {
        const QByteArray room(output.size() - oldSize, '\n');
        if (!file.seek(oldSize) || file.write(room) != room.size() || !syncedToDisk(file)) {
            file.resize(oldSize);
            return false;
        }
    }
    const bool written = file.seek(0) && file.write(output) == output.size()
        && (output.size() >= oldSize || file.resize(output.size())) && syncedToDisk(file);
    if (!written) {
        if (file.seek(0) && file.write(old) == old.size())
            file.resize(old.size());
        syncedToDisk(file);
        return false;
    }
    return true;
}

// A temporary file that a write of the file `name` left in its folder when it was killed
// between the write and the rename.
bool isLeftoverTemporaryName(const QString &fileName, const QString &name)
{
    // QSaveFile names the temporary file it cannot keep unnamed "<name>." and six random ASCII
    // letters of both cases; a name of one case only ("qd1.ini.backup") is a user's own file.
    if (!fileName.startsWith(name + QLatin1Char('.')) || fileName.size() != name.size() + 7)
        return false;
    bool upper = false, lower = false;
    for (const QChar c : QStringView(fileName).right(6)) {
        const char16_t u = c.unicode();
        const bool isUpper = u >= 'A' && u <= 'Z', isLower = u >= 'a' && u <= 'z';
        if (!isUpper && !isLower)
            return false;
        upper = upper || isUpper;
        lower = lower || isLower;
    }
    return upper && lower;
}

void removeLeftoverTemporaryFiles(const QString &path)
{
    const QFileInfo info(path);
    const QDir folder = info.dir();
    const QString name = info.fileName();
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        // One that cannot be removed (a folder that takes no changes) stays; it harms nothing.
        if (isLeftoverTemporaryName(entry.fileName(), name))
            QFile::remove(entry.filePath());
    }
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::valueIn(const QByteArray &raw, const QString &section, const QString &key, const QString &defaultValue)
{
    Encoding encoding;
    const std::vector<Line> lines = splitLines(decodeContent(raw, &encoding));
    const Location where = locate(lines, section, key);
    if (!where.key)
        return defaultValue;
    const auto entry = keyLine(lineText(lines[*where.key], *where.key == 0));
    return unquoted(entry->value).left(kMaxValueLength);
}

QByteArray IniFile::withValues(const QByteArray &content, const QString &section,
                               const std::vector<std::pair<QString, QString>> &values)
{
    return contentWithValues(content, section, values);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    bool ok = false;
    const QByteArray content = readWholeFile(m_path, &ok);
    if (!ok)
        return defaultValue;
    return valueIn(content, section, key, defaultValue);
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
    writeValues(section, {{key, value}});
}

void IniFile::writeInteger(const QString &section, const QString &key, qint32 value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeValues(const QString &section, const std::vector<std::pair<QString, QString>> &values)
{
    const QFileInfo info(m_path);
    // Only a file is the settings file: a folder of that name is no file, and the program never
    // creates its settings file.
    if (info.exists() ? !info.isFile() : !info.isSymLink())
        return;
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
    const QByteArray output = contentWithValues(content, section, values);

    // The file a link names is the one replaced, as QSaveFile does; its temporary files stand
    // beside it.
    const QString target = info.isSymLink() ? info.canonicalFilePath() : m_path;
    removeLeftoverTemporaryFiles(target);
    switch (replaceWhole(target, output)) {
    case Replacement::Done:
        return;
    case Replacement::NoTemporaryFile:
        if (writeInPlace(target, content, output))
            return;
        break;
    case Replacement::Failed:
        break;
    }
    throw Exception(failure);
}
