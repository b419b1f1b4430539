// System services other than the profile: the C-library generator, files and
// folder scans, the private work folder, message boxes, the shell hook, the
// string table and the message pump.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/Sys.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/TestEnv.h"

namespace {

// Each test gets its own sandbox, and every path below is built under it; TestSandboxPath hands
// back a QString, so it is converted once here.
std::string Sandbox()
{
    return TestSandboxPath().toStdString();
}

// Creates a folder under the sandbox and returns its path even when the create fails; the failure
// is only recorded, so later steps fail on their own and point at the cause.
std::string MakeFolder(const std::string& name)
{
    const std::string path = Sandbox() + "/" + name;
    EXPECT_TRUE(CreateDirectoryA(path)) << path;
    return path;
}

// Goes through CFile itself, so test files are written by the layer under test; modeCreate
// truncates any earlier content, and a failure throws CFileException out of the calling test.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    CFile f(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    f.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    f.Close();
}

// Shows a real message box with `text` and hands it to `act` once it is up
// (act answers it); the box's result.
int ShowMessageBox(const std::string& text, UINT type, const std::function<void(QMessageBox*)>& act)
{
    // AfxMessageBox blocks in its own modal loop, so a timer polling every 20 ms is what gets
    // control while the box is up; its timeouts run inside that loop.
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Ticks that come before the box is shown find no modal widget, or one that is not a
        // QMessageBox, and simply wait for the next tick.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before act runs, so act, which closes the box, is called once only even if it
        // takes longer than one interval.
        timer.stop();
        act(box);
    });
    timer.start();
    // The timer and the lambda's reference captures live on this frame until the box returns, so
    // they stay valid for every tick.
    return AfxMessageBox(text, type);
}

// ---- generator ----

TEST(CRand, DrawsFromSeedZeroAndAfterReseeding)
{
    // Exact outputs for seed 0; pinning the whole sequence keeps any code that depends on
    // reproducible draws producing the same values.
    const int expected[] = {38, 7719, 21238, 2437, 8855, 11797};
    crt::srand(0);
    for (int want : expected)
        EXPECT_EQ(crt::rand(), want);
    // Re-seeding starts the same sequence again, whatever was drawn before.
    crt::rand();
    crt::srand(0);
    for (int want : expected)
        EXPECT_EQ(crt::rand(), want);
    // A different seed gives a different sequence from its very first draw.
    crt::srand(1);
    EXPECT_EQ(crt::rand(), 41);
    EXPECT_EQ(crt::rand(), 18467);
    EXPECT_EQ(crt::rand(), 6334);
    // Results stay within 0..32767 over a full cycle of the high bits.
    crt::srand(12345);
    for (int i = 0; i < 100000; ++i) {
        const int r = crt::rand();
        // ASSERT ends the loop at the first out-of-range draw instead of logging up to 100000
        // failures.
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 0x7FFF);
    }
}

// ---- files ----

TEST(File, MissingFileRaisesExceptionWithCauseAndPath)
{
    const std::string missing = Sandbox() + "/no_such_file.raw";
    try {
        CFile f(missing, CFile::modeRead | CFile::typeBinary);
        // FAIL returns from the test at once, so reaching it means the constructor did not throw.
        FAIL() << "opened a missing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, missing);
    }

    // The non-throwing Open reports through err instead, with the same cause and path, and leaves
    // the object closed.
    CFile f;
    CFileException err;
    EXPECT_FALSE(f.Open(missing, CFile::modeRead, &err));
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(err.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(err.m_strFileName, missing);

    // Removing a missing file throws as well, with the same cause as opening it.
    try {
        CFile::Remove(missing);
        FAIL() << "removed a missing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }

    // A file inside a missing folder cannot be created either.
    EXPECT_THROW(CFile(Sandbox() + "/no_such_folder/x.tmp", CFile::modeCreate | CFile::modeWrite), CFileException);
}

TEST(File, WriteReadSeekAndShortReadAtEnd)
{
    const std::string path = Sandbox() + "/data.raw";
    WriteBytes(path, "0123456789");
    {
        // Holding shareExclusive here is what makes the second exclusive open below fail while f
        // is still in scope.
        CFile f(path, CFile::modeRead | CFile::shareExclusive);
        EXPECT_EQ(f.GetLength(), 10u);
        char buf[16] = {};
        EXPECT_EQ(f.Read(buf, 4), 4u);
        EXPECT_EQ(std::string(buf, 4), "0123");
        // Seeking -3 from the end of 10 bytes lands at 7, which Seek returns; the next read then
        // gets "789".
        EXPECT_EQ(f.Seek(-3, CFile::end), 7u);
        // Fewer bytes at the end of the file, the rest of the buffer untouched.
        std::fill(buf, buf + 16, 'x');
        // Sixteen bytes asked for, three left: Read returns 3, and buf[3] and buf[4] keep their
        // 'x'.
        EXPECT_EQ(f.Read(buf, 16), 3u);
        EXPECT_EQ(std::string(buf, 5), "789xx");
        // At the end of the file a read returns 0 rather than throwing.
        EXPECT_EQ(f.Read(buf, 16), 0u);
        // From position 10, -100 would land at -90, before the start, so the seek throws.
        EXPECT_THROW(f.Seek(-100, CFile::current), CFileException);
        // A second exclusive opener is turned away while the first holds it.
        CFileException err;
        CFile other;
        EXPECT_FALSE(other.Open(path, CFile::modeRead | CFile::shareExclusive, &err));
        EXPECT_EQ(err.m_cause, CFileException::sharingViolation);
    }
    // modeCreate truncates; with modeNoTruncate the contents stay.
    {
        // With modeNoTruncate the 10 bytes written earlier are kept even though modeCreate is set.
        CFile f(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(f.GetLength(), 10u);
    }
    // WriteBytes opens with modeCreate alone, so the file shrinks to these two bytes.
    WriteBytes(path, "ab");
    {
        CFile f(path, CFile::modeRead);
        EXPECT_EQ(f.GetLength(), 2u);
        // Writing to a file opened for reading fails loudly.
        EXPECT_THROW(f.Write("z", 1), CFileException);
    }
    // Succeeds now that the block above has closed f.
    CFile::Remove(path);
    EXPECT_FALSE(PathExists(path));
}

TEST(File, WriteThatCannotCompleteRaisesDiskFull)
{
    // /dev/full takes opens, but every write to it fails with ENOSPC; the test is skipped where
    // the device is missing or not writable.
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "/dev/full not available";
    CFile f("/dev/full", CFile::modeWrite);
    const char bytes[64] = {};
    try {
        f.Write(bytes, sizeof bytes);
        FAIL() << "a write to a full device succeeded";
    } catch (const CFileException& e) {
        // ENOSPC becomes diskFull, and the exception names the device path that was opened.
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(e.m_strFileName, "/dev/full");
    }
}

TEST(Folders, CreateRemoveAndDelete)
{
    const std::string dir = Sandbox() + "/made";
    EXPECT_TRUE(CreateDirectoryA(dir));
    EXPECT_FALSE(CreateDirectoryA(dir));   // exists already
    EXPECT_TRUE(IsDirectoryPath(dir));
    WriteBytes(dir + "/f.tmp", "x");
    EXPECT_FALSE(IsDirectoryPath(dir + "/f.tmp"));
    EXPECT_FALSE(RemoveDirectoryA(dir));   // not empty
    EXPECT_FALSE(DeleteFileA(dir));        // a folder is no file
    EXPECT_TRUE(DeleteFileA(dir + "/f.tmp"));
    // A second delete of the same file finds nothing and returns false.
    EXPECT_FALSE(DeleteFileA(dir + "/f.tmp"));
    EXPECT_TRUE(RemoveDirectoryA(dir));
    EXPECT_FALSE(PathExists(dir));
    // Backslashes become forward slashes; the drive prefix is left as written.
    EXPECT_EQ(ToNativePath("C:\\photos\\a\\b.jpg"), "C:/photos/a/b.jpg");
}

TEST(Folders, ScanMatchesWithoutCaseInCaselessNameOrder)
{
    const std::string dir = MakeFolder("scan");
    // The folder holds six files here and one folder below, which the counts further down rely on.
    for (const char* name : {"B.JPG", "a.jpg", "c.jpeg", "d.jpg.txt", "Ä.jpg", "e.JpG"})
        WriteBytes(dir + "/" + name, "x");
    // A folder whose name fits the pattern is found too; the names helper marks it with a trailing
    // slash.
    ASSERT_TRUE(CreateDirectoryA(dir + "/Folder.jpg"));

    auto names = [](const std::vector<FindEntry>& found) {
        std::vector<std::string> out;
        for (const FindEntry& e : found)
            out.push_back(e.name + (e.isDirectory ? "/" : ""));
        return out;
    };
    // Case is ignored both in matching and in ordering: a, B, e, Folder, then Ä after the ASCII
    // names; d.jpg.txt is left out because the pattern must cover the whole name.
    EXPECT_EQ(names(FindFiles(dir, "*.jpg")),
              (std::vector<std::string>{"a.jpg", "B.JPG", "e.JpG", "Folder.jpg/", "Ä.jpg"}));
    EXPECT_EQ(names(FindFiles(dir, "*.JPEG")), (std::vector<std::string>{"c.jpeg"}));
    // ? stands for exactly one character, and Ä counts as one, while Folder.jpg is too long to
    // fit.
    EXPECT_EQ(names(FindFiles(dir, "?.jpg")), (std::vector<std::string>{"a.jpg", "B.JPG", "e.JpG", "Ä.jpg"}));
    // Six files plus the folder make 7, so "." and ".." are not among the entries returned.
    EXPECT_EQ(FindFiles(dir, "*.*").size(), 7u);
    EXPECT_TRUE(FindFiles(dir, "*.png").empty());
    // A folder that does not exist yields an empty list, not an error.
    EXPECT_TRUE(FindFiles(dir + "/missing", "*").empty());
}

TEST(Folders, WildcardCases)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // A star may match nothing (".jpg"), matching must backtrack past an early ".jpg"
    // ("a.jpg.jpg"), and "*.*" also fits a name with no dot at all.
    const Case cases[] = {
        {"*", "anything", true},
        {"*.jpg", ".jpg", true},
        {"*.jpg", "a.jpgx", false},
        {"*.jpg", "a.jpg.jpg", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXcYYb", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"kvz_temp_*.tmp", "KVZ_TEMP_12.TMP", true},
        {"*.*", "noext", true},
        {"写真*.jpg", "写真01.JPG", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

// ---- work folder ----

class EnvVar {
public:
    // Saves the variable's current value; an empty m_old means it was unset.
    explicit EnvVar(const char* name) : m_name(name)
    {
        if (const char* v = std::getenv(name))
            m_old = v;
    }
    // Puts back the saved value, or unsets the variable, so later tests see the environment they
    // started with.
    ~EnvVar()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Kept as a pointer, so the name must outlive the object; the callers pass string literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(WorkFolder, PathFollowsRuntimeFolderOrPrivateCacheFolder)
{
    // All three variables are put back when the test ends, whatever the assertions below find.
    EnvVar keep("XDG_RUNTIME_DIR"), keepCache("XDG_CACHE_HOME"), keepHome("HOME");
    setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
    // With a runtime folder set, the work folder is the given name under it, and the private
    // folder is the runtime folder itself.
    EXPECT_EQ(WorkFolderPath("QuilloraStudio"), "/run/user/1234/QuilloraStudio");
    EXPECT_EQ(PrivateFolderPath(), "/run/user/1234");
    // Without a runtime folder: the user's cache folder, never /tmp.
    unsetenv("XDG_RUNTIME_DIR");
    // The trailing slash in XDG_CACHE_HOME is not doubled when the name is appended.
    setenv("XDG_CACHE_HOME", "/home/u/cache/", 1);
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(WorkFolderPath("QuilloraStudio"), "/home/u/cache/QuilloraStudio");
    // Without a runtime folder the private folder is the named folder under the cache, not the
    // cache root.
    EXPECT_EQ(PrivateFolderPath(), "/home/u/cache/QuilloraStudio");
    unsetenv("XDG_CACHE_HOME");
    // With no XDG_CACHE_HOME either, the fallback is HOME followed by .cache.
    EXPECT_EQ(WorkFolderPath("QuilloraStudio"), "/home/u/.cache/QuilloraStudio");
    // An empty XDG_RUNTIME_DIR counts as unset.
    setenv("XDG_RUNTIME_DIR", "", 1);
    EXPECT_EQ(WorkFolderPath("QuilloraStudio"), "/home/u/.cache/QuilloraStudio");
}

// lstat reports a symlink's own mode instead of its target's, and 07777 keeps the setuid, setgid
// and sticky bits, so a stray bit would show.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(WorkFolder, CreatedPrivateAndReusedWhenOurs)
{
    const std::string path = WorkFolderPath("QuilloraStudio");
    // In the test environment the runtime folder lies in the sandbox, so the work folder is
    // created there.
    EXPECT_EQ(path, Sandbox() + "/runtime/QuilloraStudio");
    // Filled in beforehand to show that a successful call clears the message.
    std::string error = "stale";
    ASSERT_TRUE(PrepareWorkFolder(path, &error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(IsDirectoryPath(path));
    EXPECT_EQ(ModeOf(path), 0700u);

    // An existing folder of ours is used again, its permissions narrowed.
    ASSERT_EQ(chmod(path.c_str(), 0777), 0);
    // An existing folder left open at 0777 is narrowed back to 0700 when it is reused.
    EXPECT_TRUE(PrepareWorkFolder(path, &error)) << error;
    EXPECT_EQ(ModeOf(path), 0700u);
}

TEST(WorkFolder, RefusesSymlinkFileAndForeignOwner)
{
    const std::string target = MakeFolder("elsewhere");
    const std::string link = Sandbox() + "/linked";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    std::string error;
    // A link to a real folder is refused rather than followed, and the message contains both the
    // text checked below and the link's own path.
    EXPECT_FALSE(PrepareWorkFolder(link, &error));
    EXPECT_NE(error.find("シンボリックリンク"), std::string::npos) << error;
    EXPECT_NE(error.find(link), std::string::npos) << error;

    // A dangling link is refused too, and nothing is created at its target.
    const std::string dangling = Sandbox() + "/dangling";
    // The link points at a path that does not exist; refusing it must not create that target.
    ASSERT_EQ(symlink((Sandbox() + "/nowhere").c_str(), dangling.c_str()), 0);
    EXPECT_FALSE(PrepareWorkFolder(dangling, &error));
    EXPECT_FALSE(PathExists(Sandbox() + "/nowhere"));

    const std::string file = Sandbox() + "/plainfile";
    WriteBytes(file, "x");
    EXPECT_FALSE(PrepareWorkFolder(file, &error));
    EXPECT_FALSE(error.empty());

    const std::string foreign = MakeFolder("foreign");
    // chown to another owner works only with enough privilege; without it the foreign-owner case
    // is skipped.
    if (chown(foreign.c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot give a folder to another user (not running as root)";
    // Cleared so the find below checks only this call's message.
    error.clear();
    EXPECT_FALSE(PrepareWorkFolder(foreign, &error));
    EXPECT_NE(error.find("他のユーザー"), std::string::npos) << error;
}

// ---- message boxes ----

struct Recorded {
    std::string text, caption;
    UINT type;
};

TEST(MessageBoxes, AnswererSeesTextCaptionAndStyle)
{
    std::vector<Recorded> seen;
    // The answerer takes the place of a real box; every call returns IDNO, so each box function
    // passes the answerer's result back unchanged.
    SetMessageBoxAnswerer([&](const std::string& text, const std::string& caption, UINT type) {
        seen.push_back({text, caption, type});
        return IDNO;
    });
    // With no type given the style is MB_OK, and the caption is the default one.
    EXPECT_EQ(AfxMessageBox("起動できません。"), IDNO);
    // The numeric form loads its text from the string table, so the text seen equals
    // LoadResString(61460).
    EXPECT_EQ(AfxMessageBox(61460, MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBoxA("本文", "見出し", MB_OKCANCEL), IDNO);
    // An empty caption falls back to the same default caption as the first call.
    EXPECT_EQ(MessageBoxA("本文", "", MB_OK), IDNO);
    // Cleared so the tests that follow show real boxes.
    SetMessageBoxAnswerer(nullptr);

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].text, "起動できません。");
    EXPECT_EQ(seen[0].caption, "QuilloraStudio");
    EXPECT_EQ(seen[0].type, MB_OK);
    EXPECT_EQ(seen[1].text, "Brellwick");
    EXPECT_EQ(seen[1].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(seen[2].caption, "見出し");
    EXPECT_EQ(seen[3].caption, "QuilloraStudio");
}

// The real box: Japanese buttons, and the clicked one's number comes back.
TEST(MessageBoxes, RealBoxShowsJapaneseButtonsAndReturnsTheClickedOne)
{
    // A null click means the box is answered with Escape instead of a button.
    struct Step {
        UINT type;
        const char* click;
        int result;
        std::vector<std::string> texts;
    };
    const Step steps[] = {
        {MB_YESNOCANCEL, "いいえ(&N)", IDNO, {"はい(&Y)", "いいえ(&N)", "キャンセル"}},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, "キャンセル", IDCANCEL, {"OK", "キャンセル"}},
        {MB_OK | MB_ICONINFORMATION, "OK", IDOK, {"OK"}},
        // Escape (no click) on a yes/no box answers No, on OK/Cancel Cancel.
        {MB_YESNO | MB_DEFBUTTON2, nullptr, IDNO, {"はい(&Y)", "いいえ(&N)"}},
        {MB_OKCANCEL, nullptr, IDCANCEL, {"OK", "キャンセル"}},
    };
    for (const Step& step : steps) {
        std::vector<std::string> shown;
        std::string title;
        // The title and button texts are read before anything is clicked, while the box is still
        // open.
        const int result = ShowMessageBox("確認", step.type, [&](QMessageBox* box) {
            title = box->windowTitle().toStdString();
            for (QAbstractButton* b : box->buttons())
                shown.push_back(b->text().toStdString());
            if (!step.click) {
                // Sent straight to the box, which hands Escape to its escape button.
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(box, &esc);
                return;
            }
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QString::fromUtf8(step.click))
                    b->click();
        });
        EXPECT_EQ(result, step.result);
        // Button order follows the platform's layout, so both lists are sorted before they are
        // compared.
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> want = step.texts;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(shown, want);
        EXPECT_EQ(title, "QuilloraStudio");
    }
}

// A box never grows past its screen's work area: a long text (a list of
// skipped files) scrolls inside it, the buttons stay on the screen, and the
// whole text is still there to read. A short text scrolls nothing.
TEST(MessageBoxes, LongTextScrollsInsideABoxThatFitsTheScreen)
{
    // Sixty names, one per line, make a text taller than the work area of most screens.
    std::string list = "次のファイルを読み込めませんでした。";
    for (int i = 1; i <= 60; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "\nIMG_%04d.jpg", i);
        list += name;
    }
    const struct {
        const char* name;
        std::string text;
        UINT type;
        bool scrolls;
    } cases[] = {
        {"short", "次のファイルを読み込めませんでした。\nIMG_0001.jpg", MB_OK | MB_ICONEXCLAMATION, false},
        {"long", list, MB_OK | MB_ICONEXCLAMATION, true},
        {"long, three buttons", list, MB_YESNOCANCEL, true},
    };
    // availableGeometry leaves out the space taken by panels, and it is the bound the box must
    // stay within.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool seen = false;
        ShowMessageBox(c.text, c.type, [&](QMessageBox* box) {
            seen = true;
            // frameGeometry includes the title bar, so the whole window must fit.
            EXPECT_TRUE(work.contains(box->frameGeometry())) << box->frameGeometry().height() << " px tall";
            for (QAbstractButton* b : box->buttons()) {
                EXPECT_TRUE(b->isVisible());
                // Each button's rectangle, mapped into box coordinates, must lie inside the box.
                EXPECT_TRUE(box->rect().contains(QRect(b->mapTo(box, QPoint(0, 0)), b->size())));
            }
            // The box keeps the full text, not a cut-down copy.
            EXPECT_EQ(box->text().toStdString(), c.text);
            auto* area = box->findChild<QScrollArea*>();
            // A scroll area is present only when the text is too tall for the box.
            EXPECT_EQ(area != nullptr, c.scrolls);
            if (area) {
                // Scrolled to the end, the text's last line shows in the area.
                QWidget* text = area->widget();
                ASSERT_NE(text, nullptr);
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                // The text widget is at least as tall as its text needs at its width, so no line
                // is cut off inside it.
                EXPECT_GE(text->height(), text->heightForWidth(text->width()));
                // After scrolling to the end, the widget's bottom edge in viewport coordinates
                // must not pass the viewport's height, which means the last line shows.
                const int bottom = text->mapTo(area->viewport(), QPoint(0, text->height())).y();
                EXPECT_LE(bottom, area->viewport()->height());
                EXPECT_TRUE(box->rect().contains(QRect(area->mapTo(box, QPoint(0, 0)), area->size())));
            }
            // Clicking the first button closes the box, so ShowMessageBox can return.
            box->buttons().front()->click();
        });
        // Fails if the box never showed and act never ran.
        EXPECT_TRUE(seen);
    }
}

// ---- shell, strings, pump ----

TEST(Shell, HookStandsInForTheDesktop)
{
    std::vector<std::string> opened;
    // Records every path and reports success only for paths that contain "ok".
    SetShellOpenHook([&](const std::string& path) {
        opened.push_back(path);
        return path.find("ok") != std::string::npos;
    });
    // Results above 32 mean success and 32 or less failure, as ShellExecute reports them.
    EXPECT_GT(ShellExecuteOpen("/start/help/ok.html"), 32);
    // A path with shell metacharacters reaches the hook exactly as given.
    EXPECT_LE(ShellExecuteOpen("/start/help/bad; rm -rf x"), 32);
    SetShellOpenHook(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"/start/help/ok.html", "/start/help/bad; rm -rf x"}));
    // Without the hook a missing file fails before the desktop is asked.
    EXPECT_LE(ShellExecuteOpen(Sandbox() + "/missing/help.html"), 32);
}

// The desktop's opener answers after the request: a failure it reports soon
// (no program for the file) reaches the caller; the path goes over as a file
// URL.
TEST(Shell, OpenerThatFindsNoProgramIsReported)
{
    // The space and the non-ASCII characters in the name test how the path is encoded in the file
    // URL.
    const std::string page = Sandbox() + "/ヘルプ ページ.html";
    WriteBytes(page, "<html></html>");
    struct Case {
        int exitStatus;
        bool reported;
    };
    // Exit status 0 is not reported, while 3 and 4 are each reported once.
    const Case cases[] = {{0, false}, {3, true}, {4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exitStatus);
        // FakeOpener stands in for the desktop's opener and exits with the given status.
        FakeOpener opener(c.exitStatus);
        int reports = 0;
        // The request returns success at once; the callback is how a later failure is reported.
        EXPECT_GT(ShellExecuteOpen(page, [&] { ++reports; }), 32);
        EXPECT_EQ(reports, 0) << "answered before the request returned";
        // Waits for the fake opener's answers; ASSERT stops the test if they never arrive.
        ASSERT_TRUE(FakeOpener::WaitForAnswers());
        EXPECT_EQ(reports, c.reported ? 1 : 0);
        // The opener was given the percent-encoded file URL that QUrl::fromLocalFile builds for
        // the page.
        EXPECT_EQ(opener.Asked(), QUrl::fromLocalFile(QString::fromStdString(page)).toEncoded().toStdString());
    }
}

TEST(Strings, BaseTableAndLaterTables)
{
    EXPECT_EQ(LoadResString(57344), "QuilloraStudio");
    EXPECT_EQ(LoadResString(61460), "Brellwick");
    EXPECT_EQ(LoadResString(61451), "kvz_temp_");
    EXPECT_EQ(LoadResString(61464), "/help/help.html");
    // An id missing from every table gives an empty string.
    EXPECT_EQ(LoadResString(1), "");

    static const ResStringEntry more[] = {{40001, "画像ファイルを開くことができませんでした。"}};
    // Once a ResStringTable is constructed, LoadResString finds its entries too.
    ResStringTable add(more, 1);
    EXPECT_EQ(LoadResString(40001), "画像ファイルを開くことができませんでした。");
}

TEST(Pump, HandsWaitingEventsOverAndSleeps)
{
    int ran = 0;
    // Both callbacks are only queued, and neither runs until events are processed.
    QTimer::singleShot(0, [&] { ++ran; });
    QMetaObject::invokeMethod(qApp, [&] { ++ran; }, Qt::QueuedConnection);
    EXPECT_EQ(ran, 0);
    // PumpMessages runs the pending events, the zero-interval timer included, so both callbacks
    // have run when it returns.
    PumpMessages();
    EXPECT_EQ(ran, 2);

    QElapsedTimer clock;
    clock.start();
    // Sleep takes milliseconds and must wait at least that long.
    Sleep(30);
    EXPECT_GE(clock.elapsed(), 30);
}

}
