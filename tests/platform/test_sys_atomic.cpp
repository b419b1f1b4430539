// Files written whole or not at all (AtomicFile and created CFile files) and
// readers that open regular files only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/AtomicFile.h"
#include "platform/sys/File.h"
#include "tests/support/SandboxFolders.h"
#include "tests/support/TestEnv.h"

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// 200 KB of bytes that differ from the earlier file: several writes of a
// stream's buffer.
std::string NewContent()
{
    std::string s(200 * 1024, '\0');
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<char>('a' + i % 23);
    return s;
}

struct FaultsOff {
    ~FaultsOff() { AtomicFileInjectFaults(0, 0, 0); }
};

// The ways a writer meets a failure, each on a folder holding an earlier
// file under the final name.
struct WriterCase {
    const char* name;
    int failingWrite;   // 0: none
    int failingSync;
    // Writes NewContent() to path; true when the writer reported success.
    std::function<bool(const std::string& path)> write;
};

bool WriteByStream(const std::string& path)
{
    AtomicFile out;
    if (!out.Open(path))
        return false;
    const std::string data = NewContent();
    // Small pieces, as the codec libraries write.
    for (size_t i = 0; i < data.size(); i += 4096)
        std::fwrite(data.data() + i, 1, std::min<size_t>(4096, data.size() - i), out.Stream());
    return out.Commit();
}

bool WriteDirect(const std::string& path)
{
    AtomicFile out;
    if (!out.Open(path))
        return false;
    const std::string data = NewContent();
    for (size_t i = 0; i < data.size(); i += 50000)
        if (!out.Write(data.data() + i, std::min<size_t>(50000, data.size() - i)))
            return false;
    return out.Commit();
}

bool WriteCFile(const std::string& path)
{
    try {
        CFile f(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        const std::string data = NewContent();
        for (size_t i = 0; i < data.size(); i += 50000)
            f.Write(data.data() + i, static_cast<UINT>(std::min<size_t>(50000, data.size() - i)));
        f.Close();
        return true;
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_strFileName, path);
        return false;
    }
}

TEST(AtomicFile, AFailedWriteLeavesTheEarlierFileAndNoTemporaryFile)
{
    FaultsOff off;
    const std::vector<std::pair<const char*, std::function<bool(const std::string&)>>> writers = {
        {"stream", WriteByStream}, {"direct", WriteDirect}, {"CFile", WriteCFile}};
    const std::vector<std::pair<int, int>> faults = {{1, 0}, {2, 0}, {4, 0}, {0, 1}};
    int n = 0;
    for (const auto& [writerName, write] : writers) {
        for (const auto& [failingWrite, failingSync] : faults) {
            SCOPED_TRACE(std::string(writerName) + " write " + std::to_string(failingWrite) + " sync " +
                         std::to_string(failingSync));
            const std::string dir = SandboxFolder("fault" + std::to_string(n++));
            const std::string path = dir + "/sheet_1.jpg";
            WriteText(path, "the earlier sheet");
            AtomicFileInjectFaults(failingWrite, failingSync, ENOSPC);
            EXPECT_FALSE(write(path));
            AtomicFileInjectFaults(0, 0, 0);
            EXPECT_EQ(ReadText(path), "the earlier sheet");
            EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"sheet_1.jpg"});
        }
        // Without a fault: exactly the final file, with the new bytes, over
        // the earlier one and into an empty folder.
        for (bool earlier : {true, false}) {
            const std::string dir = SandboxFolder("ok" + std::to_string(n++));
            const std::string path = dir + "/シート 1.jpg";
            if (earlier)
                WriteText(path, "the earlier sheet");
            EXPECT_TRUE(write(path)) << writerName;
            EXPECT_TRUE(ReadText(path) == NewContent()) << writerName;
            EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"シート 1.jpg"}) << writerName;
        }
    }
}

TEST(AtomicFile, CFileFailuresAndAbandonedWritesDiscard)
{
    FaultsOff off;
    const std::string dir = SandboxFolder("cfile");
    const std::string path = dir + "/index.htm";
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"destroyed before Close",
         [&] {
             CFile f(path, CFile::modeCreate | CFile::modeWrite);
             f.Write("new", 3);
         }},
        {"Abort",
         [&] {
             CFile f(path, CFile::modeCreate | CFile::modeWrite);
             f.Write("new", 3);
             f.Abort();
             EXPECT_FALSE(f.IsOpen());
         }},
        {"Close after a failed write",
         [&] {
             CFile f(path, CFile::modeCreate | CFile::modeWrite);
             AtomicFileInjectFaults(1, 0, ENOSPC);
             try {
                 f.Write("new bytes", 9);
                 ADD_FAILURE() << "the write succeeded";
             } catch (const CFileException& e) {
                 EXPECT_EQ(e.m_cause, CFileException::diskFull);
             }
             AtomicFileInjectFaults(0, 0, 0);
             try {
                 f.Close();
                 ADD_FAILURE() << "the close succeeded";
             } catch (const CFileException& e) {
                 EXPECT_EQ(e.m_cause, CFileException::diskFull);
             }
             EXPECT_FALSE(f.IsOpen());
         }},
        {"failing flush to disk",
         [&] {
             CFile f(path, CFile::modeCreate | CFile::modeWrite);
             f.Write("new", 3);
             AtomicFileInjectFaults(0, 1, EIO);
             EXPECT_THROW(f.Close(), CFileException);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(path, "earlier");
        c.run();
        AtomicFileInjectFaults(0, 0, 0);
        EXPECT_EQ(ReadText(path), "earlier");
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"index.htm"});
    }
}

TEST(AtomicFile, RefusedTargetsAndModes)
{
    const std::string dir = SandboxFolder("targets");
    // A folder under the final name, a missing folder, an empty name.
    ::mkdir((dir + "/sub").c_str(), 0777);
    AtomicFile a;
    EXPECT_FALSE(a.Open(dir + "/sub"));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_FALSE(a.Open(dir + "/missing/x.jpg"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(a.Open(""));
    CFileException err;
    CFile f;
    EXPECT_FALSE(f.Open(dir + "/sub", CFile::modeCreate | CFile::modeWrite, &err));
    EXPECT_EQ(err.m_cause, CFileException::accessDenied);
    EXPECT_FALSE(f.Open(dir + "/missing/x.htm", CFile::modeCreate | CFile::modeWrite, &err));
    EXPECT_EQ(err.m_cause, CFileException::fileNotFound);

    // A new file gets the mode of any new file (0666 less the umask).
    const mode_t mask = ::umask(022);
    AtomicFile b;
    ASSERT_TRUE(b.Open(dir + "/new.bmp"));
    ASSERT_TRUE(b.Write("x", 1));
    ASSERT_TRUE(b.Commit());
    ::umask(mask);
    struct stat st;
    ASSERT_EQ(::stat((dir + "/new.bmp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // A replaced file keeps its permissions; one we may not write is
    // refused (root may write anything).
    ::chmod((dir + "/new.bmp").c_str(), 0600);
    AtomicFile d;
    ASSERT_TRUE(d.Open(dir + "/new.bmp"));
    ASSERT_TRUE(d.Commit());
    ASSERT_EQ(::stat((dir + "/new.bmp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::chmod((dir + "/new.bmp").c_str(), 0444);
    AtomicFile e;
    EXPECT_EQ(e.Open(dir + "/new.bmp"), ::geteuid() == 0);
    e.Discard();
    EXPECT_EQ(::stat((dir + "/new.bmp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);

    // modeNoTruncate keeps writing in place (the file is not replaced).
    WriteText(dir + "/log", "abc");
    CFile g(dir + "/log", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    g.Seek(0, CFile::end);
    g.Write("d", 1);
    g.Close();
    EXPECT_EQ(ReadText(dir + "/log"), "abcd");

    // A name too long for a temporary name beside it is shortened.
    const std::string longName(250, 'n');
    AtomicFile c;
    ASSERT_TRUE(c.Open(dir + "/" + longName));
    EXPECT_LE(c.TempPath().size() - dir.size() - 1, 255u);
    ASSERT_TRUE(c.Commit());
    EXPECT_EQ(ReadText(dir + "/" + longName), "");
}

// A file written whole under a name of its own is moved to its final name
// as Commit would have written it there.
TEST(AtomicFile, MovedIntoPlaceAsCommitWouldWrite)
{
    const std::string dir = SandboxFolder("move");
    WriteText(dir + "/.a.part", "new");
    ASSERT_TRUE(MoveIntoPlace(dir + "/.a.part", dir + "/a.jpg"));
    EXPECT_EQ(ReadText(dir + "/a.jpg"), "new");
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"a.jpg"});

    // A replaced file keeps its content's new bytes and its permissions.
    ::chmod((dir + "/a.jpg").c_str(), 0600);
    WriteText(dir + "/.a.part", "newer");
    ASSERT_TRUE(MoveIntoPlace(dir + "/.a.part", dir + "/a.jpg"));
    EXPECT_EQ(ReadText(dir + "/a.jpg"), "newer");
    struct stat st;
    ASSERT_EQ(::stat((dir + "/a.jpg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Refused over a folder (and over a file we may not write, unless we
    // are root): the written file is removed, the final name untouched.
    ::mkdir((dir + "/sub").c_str(), 0777);
    WriteText(dir + "/.sub.part", "x");
    EXPECT_FALSE(MoveIntoPlace(dir + "/.sub.part", dir + "/sub"));
    EXPECT_EQ(errno, EISDIR);
    ::chmod((dir + "/a.jpg").c_str(), 0444);
    WriteText(dir + "/.a.part", "newest");
    EXPECT_EQ(MoveIntoPlace(dir + "/.a.part", dir + "/a.jpg"), ::geteuid() == 0);
    EXPECT_EQ(ReadText(dir + "/a.jpg"), ::geteuid() == 0 ? "newest" : "newer");
    std::vector<std::string> names = FolderEntries(dir);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "sub"}));
}

TEST(AtomicFile, ScratchFolderFilesSkipTheFlushButAreStillWholeFiles)
{
    FaultsOff off;
    const std::string dir = SandboxFolder("scratch");
    SetAtomicFileScratchFolder(dir + "/");
    // A failing flush to disk is never reached below the scratch folder...
    AtomicFileInjectFaults(0, 1, EIO);
    EXPECT_TRUE(WriteDirect(dir + "/page.htm"));
    EXPECT_TRUE(ReadText(dir + "/page.htm") == NewContent());
    // ...but it is elsewhere.
    const std::string other = SandboxFolder("not-scratch");
    EXPECT_FALSE(WriteDirect(other + "/page.htm"));
    SetAtomicFileScratchFolder("");
    EXPECT_TRUE(FolderEntries(other).empty());
}

// ---- regular files only ----------------------------------------------------

TEST(RegularFile, FifosDevicesAndFoldersFailAtOnce)
{
    const std::string dir = SandboxFolder("special");
    const std::string fifo = dir + "/pipe.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir + "/zero.jpg";
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    const std::string plain = dir + "/plain.jpg";
    WriteText(plain, "data");
    const std::string link = dir + "/link.jpg";
    ASSERT_EQ(::symlink(plain.c_str(), link.c_str()), 0);

    struct Case {
        std::string path;
        int error;   // 0: opens
    };
    const Case cases[] = {{fifo, EINVAL}, {zero, EINVAL}, {dir, EISDIR}, {dir + "/none.jpg", ENOENT},
                          {plain, 0},     {link, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const int fd = OpenRegularFile(c.path);
        if (c.error) {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(errno, c.error);
        } else {
            ASSERT_GE(fd, 0);
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
            ::close(fd);
        }
        std::FILE* f = OpenRegularFileStream(c.path);
        EXPECT_EQ(f != nullptr, c.error == 0);
        if (f) {
            char buf[8] = {};
            EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 4u);
            std::fclose(f);
        }
        // CFile reads regular files only, too.
        CFile file;
        CFileException err;
        EXPECT_EQ(file.Open(c.path, CFile::modeRead, &err), c.error == 0);
        if (c.error == EINVAL || c.error == EISDIR) {
            EXPECT_EQ(err.m_cause, CFileException::accessDenied);
        }
    }
}

}  // namespace
