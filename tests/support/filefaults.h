// Real file-system faults for tests: a file-size limit that makes writes fail as on a full disk,
// and a folder or file that takes no change, for the superuser too.
#pragma once

#include <QString>

// While alive, no file of this process may grow past `bytes`: a write beyond fails (EFBIG)
// instead of raising SIGXFSZ. Output to a file (a redirected log) is cut meanwhile too.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    unsigned long long m_soft = 0;
    void (*m_handler)(int) = nullptr;
};

// While alive, nothing may be created in, removed from or renamed in the path's folder (for a
// folder), or the path may not be changed (for a file). Without write permission where the
// user is an ordinary one; with the file system's immutable flag for the superuser, whom
// permissions do not stop. active() is false where neither works here.
class Unchangeable
{
public:
    explicit Unchangeable(const QString &path);
    ~Unchangeable();
    Unchangeable(const Unchangeable &) = delete;
    Unchangeable &operator=(const Unchangeable &) = delete;
    bool active() const { return m_how != How::None; }

private:
    enum class How { None, Permissions, Immutable };
    QString m_path;
    How m_how = How::None;
    unsigned m_mode = 0;
};
