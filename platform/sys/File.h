#pragma once
// Files and folders. CFile reports failures by throwing CFileException by
// value; folder helpers return false on failure.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/RegularFile.h"
#include "platform/sys/Types.h"

class AtomicFile;

class CFileException {
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };
    CFileException() = default;
    CFileException(int cause, const std::string& fileName) : m_cause(cause), m_strFileName(fileName) {}

    int m_cause = none;
    std::string m_strFileName;
};

// CFile reads regular files only: a FIFO, device or folder opened for reading
// fails (accessDenied) without blocking; a folder is refused in every mode.
//
// A file created for writing (modeCreate without modeNoTruncate) is written
// under a temporary name beside its final name and takes the final name only
// when Close succeeds; a failed write makes Close fail, and a file destroyed
// before Close is discarded. Either way a file already under the final name
// stays as it was.
class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareExclusive = 0x0010,
        shareDenyNone = 0x0040,
        modeNoTruncate = 0x0100,
        modeCreate = 0x1000,
        typeBinary = 0x8000
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile();
    CFile(const std::string& path, UINT flags);   // throws CFileException
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // False on failure; the cause and path go to *err when given.
    bool Open(const std::string& path, UINT flags, CFileException* err = nullptr);
    // Fewer bytes than asked at the end of the file; throws on an I/O error.
    UINT Read(void* buf, UINT n);
    // Throws on failure or a short write.
    void Write(const void* buf, UINT n);
    uint64_t GetLength();
    uint64_t Seek(int64_t off, UINT from);
    // Throws when the file could not be closed (for a created file: written
    // to disk and given its final name); the file is closed either way.
    void Close();
    // Closes without giving a created file its final name.
    void Abort();
    bool IsOpen() const;
    const std::string& GetFilePath() const { return m_path; }

    static void Remove(const std::string& path);   // throws CFileException

private:
    int m_fd = -1;
    std::string m_path;
    std::unique_ptr<AtomicFile> m_atomic;   // set for a created file
};

// Reads as much as the file holds of n bytes, in pieces a UINT can count;
// returns the bytes read.
size_t ReadFully(CFile& f, void* buf, size_t n);
// Writes n bytes in pieces a UINT can count; throws as Write does.
void WriteFully(CFile& f, const void* buf, size_t n);

bool CreateDirectoryA(const std::string& path);
bool RemoveDirectoryA(const std::string& path);   // empty folders only
bool DeleteFileA(const std::string& path);
bool PathExists(const std::string& path);
bool IsDirectoryPath(const std::string& path);

struct FindEntry {
    std::string name;   // the name inside the folder, no path
    bool isDirectory;
};
// The names in folder matching pattern (* and ?, case-insensitive), files and
// folders alike, "." and ".." left out, in case-insensitive name order.
std::vector<FindEntry> FindFiles(const std::string& folder, const std::string& pattern);

// Case-insensitive wildcard match of one name (* any run, ? one character).
bool WildcardMatch(const std::string& pattern, const std::string& name);

// "\" separators become "/".
std::string ToNativePath(std::string path);
