// The settings file: a Windows-style profile (INI) file read and written key by key. The file
// may be 8-bit (UTF-8, or lines in the Windows code page) or UTF-16 with its byte-order mark;
// it is written back in what it was.
#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

class IniFile
{
public:
    explicit IniFile(QString path);

    const QString &fileName() const { return m_path; }

    // Missing file, section or key: the default. An empty value is an empty text. Values up to
    // 2047 characters, blanks trimmed, one pair of enclosing quotes dropped.
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Decimal with optional sign, or hexadecimal led by "$", "0x" or "0X"; anything else the default.
    qint32 readInteger(const QString &section, const QString &key, qint32 defaultValue) const;

    // Replaces the key's line in its section, or adds it at the section's end (the section at the
    // file's end); every other line stays as it was. Writes only into an existing file (a folder
    // of the name is none); a failed write raises Exception "nach <path> kann nicht geschrieben
    // werden".
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint32 value);
    // Writes several keys of one section, in this order, as one replacement of the file: a full
    // disk or a kill leaves the old file or the new one, never a part of either. A write that
    // fails leaves the old file byte for byte and raises the error above. Temporary files an
    // earlier write left beside the file (killed between the write and the rename) go first.
    void writeValues(const QString &section, const std::vector<std::pair<QString, QString>> &values);

    // The same rules on a file's content in memory.
    static QString valueIn(const QByteArray &content, const QString &section, const QString &key,
                           const QString &defaultValue);
    static QByteArray withValues(const QByteArray &content, const QString &section,
                                 const std::vector<std::pair<QString, QString>> &values);

private:
    QString m_path;
};

