// The one exception family of the program: every error that reaches the user is one of these.
#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

class Exception : public std::exception
{
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The silent abort: cancels the operation in progress; the event guard drops it without a message.
class EAbort : public Exception
{
public:
    EAbort() : Exception(QStringLiteral("Operation abgebrochen")) {}
};

class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

class EDatabaseError : public Exception
{
public:
    using Exception::Exception;
};

// Throws the silent abort.
[[noreturn]] inline void Abort() { throw EAbort(); }
