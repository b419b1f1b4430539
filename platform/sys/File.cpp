/*
 * Maps a Windows-style file API onto POSIX calls. Open hands a create-and-truncate request to an
 * AtomicFile. CFile reads, seeks and measures through that object's descriptor, sends its writes
 * through the AtomicFile so their errors are kept, and commits it on Close. Other opens use a
 * plain descriptor that is checked for type and can be locked with flock. errno values become
 * CFileException causes. The folder helpers return false instead of throwing, and FindFiles and
 * WildcardMatch compare names case-insensitively by raising each UTF-16 unit to upper case.
 */
#include "platform/sys/File.h"

#include "platform/sys/AtomicFile.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Groups errno values into causes, for example ENOSPC, EDQUOT and EFBIG all become diskFull; any
// value not listed becomes genericException.
int CauseFromErrno(int e)
{
    switch (e) {
    case ENOENT:
        return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return CFileException::badPath;
    case EMFILE:
    case ENFILE:
        return CFileException::tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBADF:
    case ETXTBSY:
        return CFileException::accessDenied;
    case EWOULDBLOCK:
        return CFileException::sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return CFileException::diskFull;
    case EIO:
        return CFileException::hardIO;
    case EINVAL:
    case ESPIPE:
    case EOVERFLOW:
        return CFileException::badSeek;
    default:
        return CFileException::genericException;
    }
}

[[noreturn]] void ThrowErrno(int e, const std::string& path)
{
    throw CFileException(CauseFromErrno(e), path);
}

} // namespace

CFile::CFile() = default;

// Throws the exception that Open filled in.
CFile::CFile(const std::string& path, UINT flags)
{
    CFileException err;
    if (!Open(path, flags, &err))
        throw err;
}

CFile::~CFile()
{
    // Abort never throws, so a created file that was never closed is discarded and no exception
    // leaves the destructor.
    Abort();
}

bool CFile::Open(const std::string& path, UINT flags, CFileException* err)
{
    // Any earlier file is dropped without being committed.
    Abort();
    m_path = path;
    auto fail = [&](int cause) {
        if (err)
            *err = CFileException(cause, path);
        return false;
    };

    // A new file: written beside the final name, renamed over it on Close.
    if ((flags & modeCreate) && !(flags & modeNoTruncate)) {
        // The access mode and shareExclusive play no part here; the temporary file is opened for
        // reading and writing.
        auto file = std::make_unique<AtomicFile>();
        if (!file->Open(path))
            return fail(CauseFromErrno(errno));
        // The AtomicFile owns this descriptor, so Close and Abort clear m_fd instead of closing
        // it.
        m_fd = file->Fd();
        m_atomic = std::move(file);
        return true;
    }

    // O_NONBLOCK: a FIFO opened for reading fails the type check below
    // instead of blocking the open (for writing, it fails unless a reader
    // waits); reads and writes of a regular file are not affected by it.
    int oflags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    // With both flags set, modeReadWrite wins. modeRead is 0, so no mode flag means read-only.
    // There is no O_TRUNC, so modeCreate with modeNoTruncate keeps the existing content.
    if (flags & modeReadWrite)
        oflags |= O_RDWR;
    else if (flags & modeWrite)
        oflags |= O_WRONLY;
    else
        oflags |= O_RDONLY;
    if (flags & modeCreate)
        oflags |= O_CREAT;

    int fd;
    do {
        fd = ::open(path.c_str(), oflags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(CauseFromErrno(errno));
    // Only regular files are read; a folder is refused in every mode.
    struct stat st;
    // Readers need a regular file. Writers may open other kinds of file, but not a folder.
    const bool readOnly = !(flags & (modeWrite | modeReadWrite));
    if ((readOnly && !IsRegularFd(fd)) || (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))) {
        ::close(fd);
        return fail(CFileException::accessDenied);
    }
    // Blocking is restored after the checks, so reads and writes behave normally. A failing fcntl
    // is ignored.
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl != -1)
        ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    // Exclusive sharing: no other exclusive opener at the same time.
    if (flags & shareExclusive) {
        // The lock is advisory: it conflicts only with other flock callers, fails at once instead
        // of waiting, and is released when the descriptor closes.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return fail(CFileException::sharingViolation);
        }
    }
    m_fd = fd;
    return true;
}

UINT CFile::Read(void* buf, UINT n)
{
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, m_path);
    // Loops until n bytes are read or the file ends, so a short count means end of file.
    // Interrupted reads are retried.
    UINT done = 0;
    auto* p = static_cast<char*>(buf);
    while (done < n) {
        const ssize_t r = ::read(m_fd, p + done, n - done);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno, m_path);
        }
        if (r == 0)
            break;   // end of file
        done += static_cast<UINT>(r);
    }
    return done;
}

void CFile::Write(const void* buf, UINT n)
{
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, m_path);
    // A created file is written through AtomicFile so that a failure also makes Close fail.
    if (m_atomic) {
        if (!m_atomic->Write(buf, n))
            ThrowErrno(errno, m_path);
        return;
    }
    UINT done = 0;
    const auto* p = static_cast<const char*>(buf);
    while (done < n) {
        const ssize_t r = ::write(m_fd, p + done, n - done);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno, m_path);
        }
        if (r == 0)
            throw CFileException(CFileException::diskFull, m_path);
        done += static_cast<UINT>(r);
    }
}

size_t ReadFully(CFile& f, void* buf, size_t n)
{
    auto* p = static_cast<BYTE*>(buf);
    size_t done = 0;
    while (done < n) {
        // Pieces of 1 GiB fit in a UINT, so 3 GiB takes three Read calls. A read of 0 ends the
        // loop early.
        const size_t chunk = std::min<size_t>(n - done, 1u << 30);
        const UINT got = f.Read(p + done, static_cast<UINT>(chunk));
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

void WriteFully(CFile& f, const void* buf, size_t n)
{
    const auto* p = static_cast<const BYTE*>(buf);
    while (n > 0) {
        const size_t chunk = std::min<size_t>(n, 1u << 30);
        f.Write(p, static_cast<UINT>(chunk));
        p += chunk;
        n -= chunk;
    }
}

uint64_t CFile::GetLength()
{
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, m_path);
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        ThrowErrno(errno, m_path);
    return static_cast<uint64_t>(st.st_size);
}

uint64_t CFile::Seek(int64_t off, UINT from)
{
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, m_path);
    // Any value of from other than current or end counts as begin.
    int whence = SEEK_SET;
    if (from == current)
        whence = SEEK_CUR;
    else if (from == end)
        whence = SEEK_END;
    const off_t pos = ::lseek(m_fd, static_cast<off_t>(off), whence);
    // errno is not used: every failed seek is reported as badSeek.
    if (pos < 0)
        throw CFileException(CFileException::badSeek, m_path);
    return static_cast<uint64_t>(pos);
}

void CFile::Close()
{
    if (m_fd < 0)
        return;
    if (m_atomic) {
        // The AtomicFile is moved out and m_fd cleared before Commit, so the CFile is closed even
        // when Commit throws. A failed Commit has already removed the temporary file.
        const std::unique_ptr<AtomicFile> file = std::move(m_atomic);
        m_fd = -1;
        if (!file->Commit())
            ThrowErrno(errno, m_path);
        return;
    }
    const int fd = m_fd;
    m_fd = -1;
    // An interrupted close is not reported as a failure.
    if (::close(fd) != 0 && errno != EINTR)
        ThrowErrno(errno, m_path);
}

void CFile::Abort()
{
    if (m_atomic) {
        // Destroying the AtomicFile closes its descriptor and unlinks the temporary file. m_fd is
        // cleared so that it is not closed again below.
        m_atomic.reset();   // removes the temporary file
        m_fd = -1;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool CFile::IsOpen() const
{
    return m_fd >= 0;
}

void CFile::Remove(const std::string& path)
{
    struct stat st;
    // lstat does not follow links, so a link to a folder is unlinked as a link. A real folder is
    // refused without an unlink attempt.
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw CFileException(CFileException::accessDenied, path);
    if (::unlink(path.c_str()) != 0)
        ThrowErrno(errno, path);
}

bool CreateDirectoryA(const std::string& path)
{
    // An empty path fails without a system call. The new folder gets 0777 less the umask.
    return !path.empty() && ::mkdir(path.c_str(), 0777) == 0;
}

bool RemoveDirectoryA(const std::string& path)
{
    return !path.empty() && ::rmdir(path.c_str()) == 0;
}

bool DeleteFileA(const std::string& path)
{
    struct stat st;
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    return ::unlink(path.c_str()) == 0;
}

bool PathExists(const std::string& path)
{
    struct stat st;
    // stat follows links, so a dangling link counts as absent.
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool IsDirectoryPath(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Names compare as the Windows file system does: UTF-16 code units, each
// raised to upper case on its own.
std::u16string Upper(const std::string& s)
{
    // One unit in gives one unit out, so names keep their length in units.
    const QString q = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    std::u16string out;
    out.reserve(static_cast<size_t>(q.size()));
    for (QChar c : q)
        out.push_back(static_cast<char16_t>(QChar::toUpper(c.unicode())));
    return out;
}

// Stars are matched lazily, backtracking to the last star. For "A*C" against "ABCC", the star
// first takes "B". The last C then meets nothing in the pattern, so the star also takes the first
// C and the match succeeds.
bool Match(const char16_t* p, const char16_t* pe, const char16_t* n, const char16_t* ne)
{
    const char16_t* starP = nullptr;
    const char16_t* starN = nullptr;
    while (n != ne) {
        if (p != pe && (*p == u'?' || *p == *n)) {
            ++p;
            ++n;
        } else if (p != pe && *p == u'*') {
            starP = ++p;
            starN = n;
        } else if (starP) {
            p = starP;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing, so "AB*" matches "AB".
    while (p != pe && *p == u'*')
        ++p;
    return p == pe;
}

} // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name)
{
    // "*.*" takes every name, with or without a dot.
    if (pattern == "*.*")
        return true;
    const std::u16string p = Upper(pattern);
    const std::u16string n = Upper(name);
    return Match(p.data(), p.data() + p.size(), n.data(), n.data() + n.size());
}

std::vector<FindEntry> FindFiles(const std::string& folder, const std::string& pattern)
{
    std::vector<FindEntry> found;
    // A folder that cannot be opened gives an empty list, not an error.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return found;
    const std::u16string p = Upper(pattern);
    const bool all = pattern == "*.*";
    while (dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        const std::u16string n = Upper(name);
        if (!all && !Match(p.data(), p.data() + p.size(), n.data(), n.data() + n.size()))
            continue;
        bool isDir = d->d_type == DT_DIR;
        // Some file systems report no type, and a link is followed by stat, so a link to a folder
        // counts as a folder and a dangling link as a file.
        if (d->d_type == DT_UNKNOWN || d->d_type == DT_LNK) {
            struct stat st;
            const std::string full = folder.empty() ? name : folder + "/" + name;
            isDir = ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        found.push_back({name, isDir});
    }
    ::closedir(dir);
    // Names are ordered by their upper-case form, and ties fall back to byte order so that "a" and
    // "A" always sort the same way.
    std::sort(found.begin(), found.end(), [](const FindEntry& a, const FindEntry& b) {
        const std::u16string ua = Upper(a.name);
        const std::u16string ub = Upper(b.name);
        if (ua != ub)
            return ua < ub;
        return a.name < b.name;
    });
    return found;
}

std::string ToNativePath(std::string path)
{
    // Replaces every backslash, including any that are part of a file name.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
