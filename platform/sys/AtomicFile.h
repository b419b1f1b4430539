#pragma once
// Files written whole or not at all. The data goes to a new file with a
// temporary name in the same folder; Commit flushes it to disk, closes it
// and renames it over the final name. On any failure, or when the object is
// destroyed before Commit, the temporary file is removed and a file already
// under the final name stays exactly as it was.
//
// Plain system calls only (no Qt): the codec modules build this file in.
//
//     AtomicFile out;
//     if (!out.Open(path))
//         return false;
//     ... out.Write(data, n) or fwrite(..., out.Stream()) or out.Fd() ...
//     return out.Commit();
#include <cstddef>
#include <cstdio>
#include <string>

class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();   // discards an uncommitted file
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside path (mode 0666 less the umask, as
    // any new file, or the permissions of the file it will replace). False
    // with errno set; a folder under the final name (EISDIR) and a file we
    // may not write (EACCES) are refused at once.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_fd >= 0; }

    // Writes all n bytes at the file position; false (errno set) on any
    // failure or short write, after which Commit fails.
    bool Write(const void* data, size_t n);

    // A buffered stream whose writes go through Write, for libraries that
    // write to a FILE*. Owned by this object: never fclose it.
    std::FILE* Stream();

    // The temporary file's descriptor (opened for reading and writing), for
    // libraries that seek and read back. Writes through it bypass the
    // failure checks of Write, so prefer Write where possible; Commit still
    // checks the flush to disk and the rename.
    int Fd() const { return m_fd; }

    // Marks the file as failed: Commit will discard it.
    void Fail(int error);

    // Flushes the stream, writes the file to disk, closes it with its result
    // checked, renames it over the final name and flushes the folder (best
    // effort). False with errno set when anything failed; the temporary file
    // is gone then and the final name untouched.
    bool Commit();

    // Removes the temporary file; the final name is untouched.
    void Discard();

    bool Failed() const { return m_error != 0; }
    int Error() const { return m_error; }
    const std::string& Path() const { return m_path; }
    const std::string& TempPath() const { return m_temp; }

private:
    int m_fd = -1;
    int m_error = 0;
    std::FILE* m_stream = nullptr;
    std::string m_path;
    std::string m_temp;
};

// Gives a file already written whole under a name of its own in the same
// folder (`written`) the final name `path`, as Commit would have: never over
// a folder or a file we may not write, with the permissions of a file it
// replaces, the folder flushed to disk afterwards (best effort). On failure
// `written` is removed and the final name untouched; false with errno set.
bool MoveIntoPlace(const std::string& written, const std::string& path);

// Files below this folder (the program's own work folder) skip the flush to
// disk on Commit; they are still renamed into place whole. Empty: none.
void SetAtomicFileScratchFolder(const std::string& folder);

// Failure injection for tests, counted over every AtomicFile of the module
// from the call on: the failingWrite-th Write fails with error after writing
// half of its bytes, the failingSync-th flush to disk fails with error (0:
// never). A plain C entry so that a test can reach the copy inside a codec
// module by dlsym as well as the program's own.
extern "C" __attribute__((visibility("default"))) void AtomicFileInjectFaults(int failingWrite, int failingSync,
                                                                              int error);
