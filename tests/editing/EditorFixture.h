#pragma once
// The program's shell started in the test process for the editor's and the
// effect commands' tests (no editor view unless a test creates one), with
// small helpers to write BMP files, read snapshot files and read layers, and
// one loop that runs a table of commands as the user runs them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/MainFrm.h"
#include "app/VelmoraApp.h"
#include "app/VelmoraDoc.h"
#include "editing/EditorIds.h"
#include "editing/EffectFrame.h"
#include "image/QzImage.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Progress.h"
#include "platform/ui/Command.h"
#include "platform/ui/CommonDialogs.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/SandboxFolders.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UiDriver.h"

namespace editor_test {

inline std::string Sandbox(const std::string& name) { return TestSandboxPath().toStdString() + "/" + name; }

inline std::vector<unsigned char> ReadBytes(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::vector<unsigned char>(b.begin(), b.end());
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& data)
{
    ASSERT_TRUE(WriteFileBytes(path, std::string(data.begin(), data.end()))) << path;
}

inline void Put16(std::vector<unsigned char>& v, size_t at, uint32_t x)
{
    v[at] = static_cast<unsigned char>(x);
    v[at + 1] = static_cast<unsigned char>(x >> 8);
}

inline void Put32(std::vector<unsigned char>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + static_cast<size_t>(i)] = static_cast<unsigned char>(x >> (8 * i));
}

// A 24-bit BMP whose stored row y (0 at the bottom), column x has the
// colour colour(x, y) (0x00BBGGRR).
inline std::vector<unsigned char> Bmp24(int w, int h, const std::function<COLORREF(int x, int y)>& colour)
{
    const int stride = (w * 3 + 3) & ~3;
    std::vector<unsigned char> v(54 + static_cast<size_t>(stride) * static_cast<size_t>(h), 0);
    v[0] = 'B';
    v[1] = 'M';
    Put32(v, 2, static_cast<uint32_t>(v.size()));
    Put32(v, 10, 54);
    Put32(v, 14, 40);
    Put32(v, 18, static_cast<uint32_t>(w));
    Put32(v, 22, static_cast<uint32_t>(h));
    Put16(v, 26, 1);
    Put16(v, 28, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = colour(x, y);
            unsigned char* p = &v[54 + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    return v;
}

inline std::string WriteGreyBmp(const std::string& name, int w, int h, int level)
{
    const std::string path = Sandbox(name);
    WriteBytes(path, Bmp24(w, h, [&](int, int) { return RGB(level, level, level); }));
    return path;
}

// Byte at stored row y, column x, channel c (0 blue, 1 green, 2 red).
inline int At(const BYTE* layer, int w, int x, int y, int c = 0)
{
    return layer[static_cast<size_t>(y) * static_cast<size_t>((w * 3 + 3) & ~3) + static_cast<size_t>(x) * 3 +
                 static_cast<size_t>(c)];
}

// Every colour byte of a layer (padding left out).
inline std::vector<int> Channels(const BYTE* layer, int w, int h)
{
    std::vector<int> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                out.push_back(At(layer, w, x, y, c));
    return out;
}

using Answer = std::function<void(CDialog&)>;
using Operation = std::function<void(CQzImage&)>;

// A picture of varied colours (stored row y, column x).
inline COLORREF Varied(int x, int y)
{
    return RGB((20 + 37 * x) & 255, (200 - 31 * y) & 255, (x * y * 29 + 60) & 255);
}

// An answer that moves sliders to their positions and then clicks buttons;
// whoever runs the dialog presses OK or Cancel after it.
inline Answer Sliders(std::vector<std::pair<int, int>> positions, std::vector<int> clicks = {})
{
    return [positions, clicks](CDialog& d) {
        for (auto [id, pos] : positions)
            UiDriver::SetSliderPos(d, id, pos);
        for (int id : clicks)
            UiDriver::Click(d, id);
    };
}

// The answer followed by OK.
inline Answer ThenOk(Answer answer)
{
    return [answer](CDialog& d) {
        if (answer)
            answer(d);
        UiDriver::PressOK(d);
    };
}

// Turns the document's image a quarter right as a standard effect that
// changes the size, recorded as the step "回転".
inline void RotateAsAStep(CVelmoraDoc& doc)
{
    EffectFrameOptions resize;
    resize.sizeChanging = true;
    RunStandardEffect(doc, {"回転", 2}, {}, [](CQzImage& im) { im.RotateRight90(); }, resize);
}

// One command run from its id as the user runs it.
struct CommandCase {
    UINT id;
    const char* line;   // its history line; nullptr: it records no step
    UINT dialog;        // the dialog it opens, answered by `answer` and then OK; 0: none
    Answer answer;
    Operation op;       // what it does, run on a copy of the image; empty: it changes nothing
    int progress = 0;   // the progress bar's upper end after it ran; 0: not checked
};

// How a table of commands runs, and what it checks beyond each command's
// result, history line, undo and redo.
struct RunOptions {
    bool undo = false;     // each step undone after its case: every command starts from the opened
                           // image (otherwise each works on the result of the one before)
    bool titles = false;   // each dialog's title is the command's history line
    bool changes = true;   // each operation changes the image, so that a command doing nothing fails
};

// A command run from its id with the main bar live, its dialog (template
// `dialog`, 0: none) answered with OK at its opening settings.
struct BarRun {
    UINT id;
    UINT dialog;
    int step;        // from one position to the next
    int positions;   // how many it sets
    int end;         // the last position the bar keeps; -1: none is set
};

// Runs the command and checks what it does to the main bar: from 0, every
// position it sets is one step on from where the bar stood and is set from
// the thread that runs the command; the bar keeps each (within its range)
// and ends at `end`.
inline void ExpectBarSteps(const BarRun& run)
{
    SCOPED_TRACE(run.id);
    struct Tap : ProgressSink {
        void SetProgressRange(int lower, int upper) override { g_pMainFrame->SetProgressRange(lower, upper); }
        void SetProgressPos(int pos) override
        {
            from.push_back(g_pMainFrame->GetProgressPos());
            g_pMainFrame->SetProgressPos(pos);
            set.push_back(pos);
            kept.push_back(g_pMainFrame->GetProgressPos());
            offThread |= std::this_thread::get_id() != thread;
        }
        int GetProgressPos() override { return g_pMainFrame->GetProgressPos(); }
        std::vector<int> from, set, kept;
        bool offThread = false;
        std::thread::id thread = std::this_thread::get_id();
    } tap;
    SetProgressSink(&tap);
    bool sent = false;
    {
        UiDriver ui;
        if (run.dialog)
            ui.OnDialog(run.dialog, UiDriver::PressOK);
        sent = SendCommand(run.id);
    }
    SetProgressSink(g_pMainFrame);
    ASSERT_TRUE(sent);
    int lower = 0, upper = 0;
    g_pMainFrame->GetProgressCtrl()->GetRange(lower, upper);
    ASSERT_EQ(tap.set.size(), static_cast<size_t>(run.positions));
    EXPECT_EQ(tap.kept.empty() ? -1 : tap.kept.back(), run.end);
    if (!tap.from.empty()) {
        EXPECT_EQ(tap.from.front(), 0);
    }
    EXPECT_FALSE(tap.offThread);
    for (size_t i = 0; i < tap.set.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(tap.set[i], tap.from[i] + run.step);
        ASSERT_EQ(tap.kept[i], std::min(tap.set[i], upper));
    }
}

class EditorTest : public ShellTest {
protected:
    void SetUp() override
    {
        WriteProfileInt("counter", "temp_file", 0);
        StartShell();
        doc = g_pDoc;
    }

    // Opens a BMP file as the edited image through 32899.
    void OpenImage(const std::string& path)
    {
        OpenFileWith(32899, path);
        ASSERT_NE(doc->m_image, nullptr);
    }
    // Opens a w x h picture of colour(x, y), written to the sandbox as `name`.
    void OpenImage(int w, int h, const std::function<COLORREF(int, int)>& colour, const std::string& name = "image.bmp")
    {
        const std::string path = Sandbox(name);
        WriteBytes(path, Bmp24(w, h, colour));
        OpenImage(path);
        width = w;
        height = h;
    }

    std::vector<std::string> RightListLines()
    {
        std::vector<std::string> out;
        for (int i = 0; i < g_pMainFrame->GetRightListCount(); ++i)
            out.push_back(g_pMainFrame->GetRightListText(i));
        return out;
    }

    int SelectedLine()
    {
        for (int i = 0; i < g_pMainFrame->GetRightListCount(); ++i)
            if (g_pMainFrame->IsRightListItemSelected(i))
                return i;
        return -1;
    }

    // Every colour byte of the current image.
    std::vector<int> Current() { return Channels(doc->m_image->pixels, doc->m_image->width, doc->m_image->height); }
    // The operation run on a copy of the current image, as the frame runs it.
    std::vector<int> Expected(const Operation& op)
    {
        const CQzImage& cur = *doc->m_image;
        CQzImage ref(cur.width, cur.height, 0, 0, 0);
        std::copy(cur.pixels, cur.pixels + static_cast<size_t>(cur.Stride()) * cur.height, ref.pixels);
        ref.CopyPixelsToSource();
        op(ref);
        return Channels(ref.pixels, ref.width, ref.height);
    }
    // The blue byte of the current image at column x, stored row y (the
    // level of a grey picture).
    int Level(int x = 0, int y = 0) { return At(doc->m_image->pixels, doc->m_image->width, x, y); }
    // (R, G, B) of the current image at column x, stored row y.
    std::vector<int> Rgb(int x, int y)
    {
        const BYTE* p = doc->m_image->pixels;
        const int w = doc->m_image->width;
        return {At(p, w, x, y, 2), At(p, w, x, y, 1), At(p, w, x, y, 0)};
    }
    int ProgressUpper()
    {
        int lower = -1, upper = -1;
        g_pMainFrame->GetProgressCtrl()->GetRange(lower, upper);
        return upper;
    }

    // Runs a command whose dialog is answered by `answer` and then OK.
    void RunWithDialog(UINT id, UINT dialog, const Answer& answer = {})
    {
        UiDriver ui;
        ui.OnDialog(dialog, ThenOk(answer));
        ASSERT_TRUE(SendCommand(id));
    }

    // Runs each command, its dialog answered by `press` (PressOK, PressCancel).
    void AnswerEach(const std::vector<std::pair<UINT, UINT>>& commands, void (*press)(CDialog&))
    {
        for (auto [id, dialog] : commands) {
            SCOPED_TRACE(id);
            UiDriver ui;
            ui.OnDialog(dialog, press);
            ASSERT_TRUE(SendCommand(id));
        }
    }

    // Runs each command with its dialog cancelled: the image, the history and
    // its list stay as they were.
    void ExpectCancelChangesNothing(const std::vector<std::pair<UINT, UINT>>& commands)
    {
        const std::vector<int> before = Current();
        AnswerEach(commands, UiDriver::PressCancel);
        EXPECT_EQ(Current(), before);
        EXPECT_EQ(doc->m_history_count, 0);
        EXPECT_EQ(RightListLines().size(), 1u);
    }

    // Opens a picture of colour(x, y) at each size and runs each command, its
    // dialog answered by OK: every command records a step and the width stays.
    void ExpectEachRecordsAStepAtSizes(const std::vector<std::pair<UINT, UINT>>& commands,
                                       const std::vector<std::pair<int, int>>& sizes,
                                       const std::function<COLORREF(int, int)>& colour)
    {
        for (auto [w, h] : sizes) {
            SCOPED_TRACE(::testing::Message() << w << " x " << h);
            OpenImage(w, h, colour);
            const int before = doc->m_history_count;
            AnswerEach(commands, UiDriver::PressOK);
            EXPECT_EQ(doc->m_history_count, before + static_cast<int>(commands.size()));
            EXPECT_EQ(doc->m_image->width, w);
        }
    }

    // Calls each handler itself with no image open, past the update handler
    // that disables it: no dialog opens, there is still no image and no step
    // is recorded.
    void ExpectHandlersIdleWithoutImage(const std::vector<void (CVelmoraDoc::*)()>& handlers)
    {
        UiDriver ui;
        const int count = doc->m_history_count;
        for (auto handler : handlers)
            (doc->*handler)();
        EXPECT_TRUE(ui.OpenedDialogs().empty());
        EXPECT_EQ(doc->m_image, nullptr);
        EXPECT_EQ(doc->m_history_count, count);
    }

    // Runs each command of the table on the current image: its dialog shown
    // and answered, the image equal to the operation's result, the layers
    // and the frame released, the progress range, the history line after
    // the kept steps (a redo tail dropped), undo and redo.
    void RunCommands(const std::vector<CommandCase>& cases, RunOptions options = {})
    {
        for (const CommandCase& k : cases) {
            SCOPED_TRACE(k.line ? k.line : std::to_string(k.id).c_str());
            const std::vector<int> before = Current();
            const std::vector<int> expected = k.op ? Expected(k.op) : before;
            if (k.op && options.changes) {
                ASSERT_NE(expected, before);
            }
            const int pos = doc->m_history_pos;
            const int count = doc->m_history_count;
            std::vector<std::string> lines = RightListLines();
            bool shown = false;
            std::string title;
            {
                UiDriver ui;
                if (k.dialog)
                    ui.OnDialog(k.dialog, ThenOk([&](CDialog& d) {
                        shown = true;
                        d.GetWindowText(title);
                        if (k.answer)
                            k.answer(d);
                    }));
                ASSERT_TRUE(SendCommand(k.id));
            }
            if (k.dialog) {
                EXPECT_TRUE(shown);
                if (options.titles) {
                    EXPECT_EQ(title, k.line);
                }
            }
            EXPECT_EQ(Current(), expected);
            EXPECT_TRUE(doc->m_image->IsSourceEmpty());
            EXPECT_EQ(doc->m_image->overPixels, nullptr);
            EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
            EXPECT_EQ(AfxWaitCursorDepth(), 0);
            if (k.progress) {
                int lower = -1, upper = -1;
                g_pMainFrame->GetProgressCtrl()->GetRange(lower, upper);
                EXPECT_EQ(lower, 0);
                EXPECT_EQ(upper, k.progress);
            }
            if (!k.line) {
                EXPECT_EQ(doc->m_history_count, count);
                EXPECT_EQ(RightListLines(), lines);
                continue;
            }
            lines.resize(static_cast<size_t>(pos) + 1);
            lines.push_back(k.line);
            EXPECT_EQ(RightListLines(), lines);
            EXPECT_EQ(doc->m_history_count, pos + 1);
            EXPECT_EQ(doc->m_history_pos, pos + 1);
            ASSERT_TRUE(SendCommand(ID_UNDO));
            EXPECT_EQ(Current(), before);
            ASSERT_TRUE(SendCommand(ID_REDO));
            EXPECT_EQ(Current(), expected);
            if (options.undo) {
                ASSERT_TRUE(SendCommand(ID_UNDO));
            }
        }
    }

    CVelmoraDoc* doc = nullptr;
    int width = 0, height = 0;   // of the picture last opened by its size
};

} // namespace editor_test
