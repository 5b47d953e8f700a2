/*
 * Brings about real write failures for as long as an object lives. Constructors save the old state
 * and change it; destructors put it back. The size limit and signal handler belong to the whole
 * process, the other fault to one path.
 */
#include "support/filefaults.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // By default SIGXFSZ ends the process, so it is ignored before the limit drops.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_soft = limit.rlim_cur;
    // Only the soft limit falls; the hard one stays, so the destructor may raise it again.
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_soft);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_handler);
}

namespace {

bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The file's other flags are kept.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace

Unchangeable::Unchangeable(const QString &path) : m_path(path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info{};
    if (::stat(native.constData(), &info) != 0)
        return;
    m_mode = info.st_mode & 07777;
    if (::geteuid() != 0) {
        // Clears only the write bits: 0755 becomes 0555.
        if (::chmod(native.constData(), m_mode & ~0222u) == 0)
            m_how = How::Permissions;
        return;
    }
    if (setImmutable(path, true))
        m_how = How::Immutable;
}

Unchangeable::~Unchangeable()
{
    // With None nothing was changed, so nothing is undone.
    if (m_how == How::Permissions)
        ::chmod(QFile::encodeName(m_path).constData(), m_mode);
    else if (m_how == How::Immutable)
        setImmutable(m_path, false);
}
