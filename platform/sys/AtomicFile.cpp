/*
 * Writes a file under a hidden temporary name in its target's folder and renames it over the
 * target only when every step has succeeded. Open checks the target and creates the temporary file
 * with O_EXCL. Write, the cookie stream from Stream, and Fail all keep the first error in m_error.
 * Commit checks that error after each of its steps (stream flush, fsync, close, rename) and
 * discards the file on any failure, while Discard closes and unlinks whatever is left without
 * disturbing errno. Paths under the scratch folder skip the flushes to disk, and test hooks count
 * writes and syncs across all objects so that a chosen one fails.
 */
#include "platform/sys/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <mutex>

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- failure injection for tests ------------------------------------------

std::atomic<int> g_failingWrite{0};
std::atomic<int> g_failingSync{0};
std::atomic<int> g_faultError{0};
std::atomic<int> g_writes{0};
std::atomic<int> g_syncs{0};

// Counts a call only while armed (at > 0), and is true just for the at-th call since the counters
// were reset: with failing 3, the third call gets 2 from fetch_add, plus 1, equals 3.
bool InjectedFault(std::atomic<int>& counter, const std::atomic<int>& failing)
{
    const int at = failing.load();
    return at > 0 && counter.fetch_add(1) + 1 == at;
}

// ---- scratch folder ------------------------------------------------------

std::mutex g_scratchLock;
std::string g_scratch;

bool InScratchFolder(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_scratchLock);
    // The path must be longer than the folder plus a slash and have a slash right after it: with
    // scratch "/a/b", "/a/b/x" matches, but "/a/bc/x" and "/a/b/" do not.
    return !g_scratch.empty() && path.size() > g_scratch.size() + 1 &&
           path.compare(0, g_scratch.size(), g_scratch) == 0 && path[g_scratch.size()] == '/';
}

// ---- helpers -------------------------------------------------------------

int SyncFd(int fd)
{
    if (InjectedFault(g_syncs, g_failingSync)) {
        // An injected error of 0 leaves errno 0, which Fail later turns into EIO.
        errno = g_faultError.load();
        return -1;
    }
    int r;
    // A sync interrupted by a signal is retried; any other failure is returned with errno.
    do {
        r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    return r;
}

// Eight letters or digits that differ from call to call; O_EXCL, not the
// letters, keeps two writers apart.
std::string Tag()
{
    static std::atomic<std::uint64_t> counter{0};
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // The counter makes two calls within one clock tick differ, and the pid separates processes.
    std::uint64_t x = counter.fetch_add(1) * 0x9E3779B97F4A7C15ull ^
                      (static_cast<std::uint64_t>(::getpid()) << 32) ^ static_cast<std::uint64_t>(ts.tv_nsec) ^
                      (static_cast<std::uint64_t>(ts.tv_sec) << 20);
    // Mixes the bits so that every digit taken below depends on all of the inputs.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string tag(8, 'a');
    // Takes eight base-36 digits from the low end of x.
    for (char& c : tag) {
        c = kChars[x % 36];
        x /= 36;
    }
    return tag;
}

// The folder part of path with its slash ("" for a bare name).
std::string FolderOf(const std::string& path)
{
    // "/d/a.jpg" gives "/d/" and "a.jpg" gives "".
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// What a new file would replace at `path`: `error` is EISDIR over a folder
// and EACCES over a file we may not write (which stays as it is, as it would
// when written in place), else 0; `keepMode` is the permissions of a regular
// file it replaces, which the new file takes (-1: none).
struct Target {
    int error = 0;
    int keepMode = -1;
};
Target CheckTarget(const std::string& path)
{
    struct stat st;
    // A target that cannot be stat'ed, missing or not, gives no error and no mode, so a new file
    // is created.
    if (::stat(path.c_str(), &st) != 0)
        return {};
    if (S_ISDIR(st.st_mode))
        return {EISDIR, -1};
    if (::access(path.c_str(), W_OK) != 0)
        return {EACCES, -1};
    // Only the 0777 permission bits are carried over. A writable target that is not a regular file
    // gives -1, so the new file keeps its umask mode.
    return {0, S_ISREG(st.st_mode) ? static_cast<int>(st.st_mode & 0777) : -1};
}

void SyncFolder(const std::string& folder)
{
    // An empty folder means the current one. This is best effort, so a failure to open or sync is
    // ignored.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The cookie is the AtomicFile given to fopencookie. Returning -1 sets the stream's error flag,
// which Commit checks.
ssize_t StreamWrite(void* cookie, const char* data, size_t n)
{
    auto* file = static_cast<AtomicFile*>(cookie);
    return file->Write(data, n) ? static_cast<ssize_t>(n) : -1;
}

// Does nothing: the descriptor belongs to the AtomicFile and is closed by Commit or Discard.
int StreamClose(void*) { return 0; }

}  // namespace

// After a successful Commit both m_fd and m_temp are cleared, so this removes nothing.
AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open(const std::string& path)
{
    // Reopening first drops any earlier temporary file and error.
    Discard();
    m_error = 0;
    m_path = path;
    const std::string folder = FolderOf(path);
    std::string base = path.substr(folder.size());
    // "dir/" has an empty base and fails with EISDIR; an empty path fails with ENOENT.
    if (base.empty() || base == "." || base == "..") {
        errno = path.empty() ? ENOENT : EISDIR;
        return false;
    }
    const Target target = CheckTarget(path);
    if (target.error) {
        errno = target.error;
        return false;
    }
    // Hidden, and short enough for any file system's name limit.
    if (base.size() > 200)
        base.resize(200);
    // Only a name collision (EEXIST) tries a new tag; after 100 collisions the call fails with
    // errno EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For example "/d/a.jpg" gives "/d/.a.jpg.k3x9a0qz.tmp".
        std::string temp = folder + "." + base + "." + Tag() + ".tmp";
        int fd;
        do {
            fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            // A replaced file keeps its permissions.
            if (target.keepMode >= 0)
                ::fchmod(fd, static_cast<mode_t>(target.keepMode));
            // m_path is kept even when Open fails.
            m_fd = fd;
            m_temp = std::move(temp);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void AtomicFile::Fail(int error)
{
    // The first error wins, and an error of 0 is stored as EIO so that Failed() turns true.
    if (!m_error)
        m_error = error ? error : EIO;
}

bool AtomicFile::Write(const void* data, size_t n)
{
    // Once a write has failed, every later Write refuses with the saved error.
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    if (m_error) {
        errno = m_error;
        return false;
    }
    if (n == 0)
        return true;
    const char* p = static_cast<const char*>(data);
    size_t todo = n;
    const bool injected = InjectedFault(g_writes, g_failingWrite);
    // For n = 10, 5 bytes are written and then the call fails with the injected error.
    if (injected)
        todo = n / 2;   // a full disk takes part of the data, then refuses
    size_t done = 0;
    while (done < todo) {
        const ssize_t r = ::write(m_fd, p + done, todo - done);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
            errno = m_error;
            return false;
        }
        // A write that takes nothing is treated as a full disk.
        if (r == 0) {
            Fail(ENOSPC);
            errno = m_error;
            return false;
        }
        done += static_cast<size_t>(r);
    }
    if (injected) {
        Fail(g_faultError.load());
        errno = m_error;
        return false;
    }
    return true;
}

std::FILE* AtomicFile::Stream()
{
    // The stream is made once, on demand, and is null while no file is open. With 64 KiB of full
    // buffering, small fwrites reach Write in large pieces.
    if (m_stream || m_fd < 0)
        return m_stream;
    cookie_io_functions_t io{};
    io.write = StreamWrite;
    io.close = StreamClose;
    m_stream = fopencookie(this, "w", io);
    if (m_stream)
        std::setvbuf(m_stream, nullptr, _IOFBF, 64 * 1024);
    return m_stream;
}

bool AtomicFile::Commit()
{
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    // The buffered bytes must reach the file before the fsync below. fclose only runs StreamClose,
    // so the descriptor stays open.
    if (m_stream) {
        if (std::fflush(m_stream) != 0 || std::ferror(m_stream))
            Fail(m_error ? m_error : EIO);
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    // The data goes to disk before the rename, so the final name never shows an unwritten file.
    if (!m_error && !InScratchFolder(m_path) && SyncFd(m_fd) != 0)
        Fail(errno);
    if (!m_error) {
        // m_fd is cleared first so that Discard never closes it a second time, even when close
        // fails.
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            Fail(errno);
    }
    if (!m_error && ::rename(m_temp.c_str(), m_path.c_str()) != 0)
        Fail(errno);
    if (m_error) {
        const int e = m_error;
        Discard();
        m_error = e;
        errno = e;
        return false;
    }
    // Clearing m_temp stops the destructor's Discard from unlinking a name that now belongs to the
    // final file.
    m_temp.clear();
    // Flushing the folder makes the rename itself durable; its result is not checked.
    if (!InScratchFolder(m_path))
        SyncFolder(FolderOf(m_path));
    return true;
}

void AtomicFile::Discard()
{
    // errno is saved so that the error a caller is about to report survives the close and unlink.
    const int saved = errno;
    if (m_stream) {
        // Buffered bytes are dropped, not written.
        __fpurge(m_stream);
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
    errno = saved;
}

bool MoveIntoPlace(const std::string& written, const std::string& path)
{
    // Applies the same checks as Open; a refused target also removes `written`. The chmod result
    // is ignored.
    const Target target = CheckTarget(path);
    int error = target.error;
    if (!error && target.keepMode >= 0)
        ::chmod(written.c_str(), static_cast<mode_t>(target.keepMode));
    if (!error && ::rename(written.c_str(), path.c_str()) != 0)
        error = errno;
    if (error) {
        ::unlink(written.c_str());
        errno = error;
        return false;
    }
    if (!InScratchFolder(path))
        SyncFolder(FolderOf(path));
    return true;
}

void SetAtomicFileScratchFolder(const std::string& folder)
{
    std::string f = folder;
    // Trailing slashes are dropped but a lone "/" is kept: "/tmp/work//" becomes "/tmp/work".
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    std::lock_guard<std::mutex> lock(g_scratchLock);
    g_scratch = f;
}

extern "C" void AtomicFileInjectFaults(int failingWrite, int failingSync, int error)
{
    // The counters restart here, so counting begins with the next write or sync. A value of 0
    // disarms that fault.
    g_writes = 0;
    g_syncs = 0;
    g_faultError = error;
    g_failingWrite = failingWrite;
    g_failingSync = failingSync;
}
