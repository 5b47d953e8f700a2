// The settings file: a Windows-style profile (INI) file read and written key by key.
#pragma once

#include <QString>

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
    // file's end); every other line stays as it was. Writes only into an existing file; a failed
    // write raises Exception "nach <path> kann nicht geschrieben werden".
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint32 value);

private:
    QString m_path;
};
