// The editor's file commands: opening and saving images, BMP layers, mask
// files and the mask file dialog's side panel; their messages and failures.
#include <QDir>

#include <sys/stat.h>

#include "editing/EffectFrame.h"
#include "platform/frame/AfxIds.h"
#include "tests/editing/EditorFixture.h"

using namespace editor_test;

namespace {

class FileCommands : public EditorTest {
protected:
    // Records one standard-effect step that fills the image with a single grey level, so tests can
    // build history with known pixel values.
    void Step(int level)
    {
        RunStandardEffect(*doc, {"塗り", 2}, {}, [level](CQzImage& im) {
            im.FillColor(static_cast<BYTE>(level), static_cast<BYTE>(level), static_cast<BYTE>(level));
        });
    }
    // What every command leaves: the frame enabled with its caption, no wait
    // cursor.
    void ExpectFrameReleased()
    {
        EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
        // This version checks the caption style and the wait cursor but not the progress display.
        EXPECT_TRUE(g_pMainFrame->GetStyle() & WS_CAPTION);
        EXPECT_EQ(AfxWaitCursorDepth(), 0);
    }
    // A BMP header with the given size and bit count and no rows.
    std::string HeaderOnly(const std::string& name, int w, int h, int bits)
    {
        // 54 bytes hold the 14-byte file header and the 40-byte info header: size 40 at offset 14,
        // width at 18, height at 22 and bit count at 28 follow the BMP layout, and no pixel rows
        // follow.
        std::vector<unsigned char> v(54, 0);
        v[0] = 'B';
        v[1] = 'M';
        Put32(v, 14, 40);
        Put32(v, 18, static_cast<uint32_t>(w));
        Put32(v, 22, static_cast<uint32_t>(h));
        Put16(v, 28, static_cast<uint32_t>(bits));
        const std::string path = Sandbox(name);
        WriteBytes(path, v);
        return path;
    }
};

TEST_F(FileCommands, OpeningAfterTwoStepsWritesTheNextSnapshot)
{
    OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10));
    Step(20);
    Step(30);
    OpenImage(WriteGreyBmp("b.bmp", 2, 2, 40));
    // Opening a file after two steps writes its image as snapshot 3, so count and position are
    // both 3.
    EXPECT_EQ(doc->m_history_count, 3);
    EXPECT_EQ(doc->m_history_pos, 3);
    // The 2 x 2 image's snapshot is 8 bytes plus two rows of 8 bytes, 24 in all.
    EXPECT_EQ(ReadBytes(doc->GetSnapshotPath(3)).size(), 8u + 2 * 8);
    EXPECT_EQ(RightListLines().back(), "b.bmp");
    EXPECT_EQ(doc->m_image->width, 2);
    ExpectFrameReleased();
}

TEST_F(FileCommands, FailuresKeepImageAndHistory)
{
    OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10));
    Step(20);
    ASSERT_TRUE(SendCommand(32884));   // a redo tail that must survive a failed open
    const std::string text = Sandbox("note.bmp");
    WriteBytes(text, {'h', 'e', 'l', 'l', 'o'});
    // An 8-bit header with no rows, for the case the base-image reader refuses.
    const std::string eightBit = HeaderOnly("eight.bmp", 4, 3, 8);

    struct Case {
        const char* what;
        UINT id;
        std::string answer;
        std::string message;
    };
    // Every case fails at a different stage, yet each must leave the image pointer, its level 10,
    // position 0 of count 1 and snapshot 1 as they were.
    const Case cases[] = {
        {"open a text file", 32899, text, "ファイルを開けませんでした。"},
        {"save as x.JPG", 32900, Sandbox("x.JPG"), "ファイルを保存できませんでした。"},
        {"save into a missing folder", 32900, Sandbox("missing/x.bmp"), "ファイルを保存できませんでした。"},
        {"open a text file as the base", 32771, text, "画像ファイルを開くことができませんでした。"},
        {"open an 8-bit file as the base", 32771, eightBit, "画像ファイルを開くことができませんでした。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQzImage* image = doc->m_image;
        UiDriver ui;
        ui.AnswerFileDialog(c.answer);
        ASSERT_TRUE(SendCommand(c.id));
        EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(doc->m_image, image);
        EXPECT_EQ(Level(), 10);
        EXPECT_EQ(doc->m_history_pos, 0);
        EXPECT_EQ(doc->m_history_count, 1);
        EXPECT_TRUE(Exists(doc->GetSnapshotPath(1)));
        EXPECT_EQ(RightListLines().size(), 2u);
        ExpectFrameReleased();
    }
    // The upper-case JPG name is refused without leaving a file behind.
    EXPECT_FALSE(Exists(Sandbox("x.JPG")));
}

TEST_F(FileCommands, SaveAsWritesByTheExtensionExactly)
{
    OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10));
    {
        UiDriver ui;
        // The callback checks the save dialog's request: a save rather than an open, with the
        // default extension, the untitled name and a three-type filter.
        ui.AnswerFileDialog(Sandbox("out.bmp"), [](const FileDialogRequest& r) {
            EXPECT_FALSE(r.open);
            EXPECT_EQ(r.defExt, "bmp");
            EXPECT_EQ(r.fileName, "名称未設定");
            EXPECT_EQ(r.filter, "bmpファイル|*.bmp|Jpegファイル(*.jpg)|*.jpg|PNGファイル(*.png)|*.png||");
        });
        ASSERT_TRUE(SendCommand(32900));
        EXPECT_TRUE(ui.MessageTexts().empty());
    }
    CQzImage back;
    ASSERT_TRUE(back.LoadImageFile(Sandbox("out.bmp")));
    EXPECT_EQ(At(back.pixels, 4, 3, 2), 10);
    {
        // A name ending in .tif is written as TIFF after its options.
        UiDriver ui;
        ui.AnswerFileDialog(Sandbox("out.tif"));
        // The TIFF name opens an options dialog first; pressing OK in it lets the save go ahead
        // without a message.
        ui.OnDialog(168, [](CDialog& dlg) { UiDriver::PressOK(dlg); });
        ASSERT_TRUE(SendCommand(32900));
        EXPECT_TRUE(ui.MessageTexts().empty());
        EXPECT_TRUE(Exists(Sandbox("out.tif")));
    }
    // Saving records no history step.
    EXPECT_EQ(doc->m_history_count, 0);
    ExpectFrameReleased();
}

TEST_F(FileCommands, BaseBmpBecomesTheSourceWithAWhiteOverLayerAndAGreyMask)
{
    OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10));
    UiDriver ui;
    ui.AnswerFileDialog(WriteGreyBmp("base.bmp", 5, 2, 60), [](const FileDialogRequest& r) {
        EXPECT_EQ(r.defExt, "bmp");
        EXPECT_EQ(r.filter, "bmpファイル(*.bmp)|*.bmp|jpgファイル(*.jpg)|*.jpg||");
    });
    ASSERT_TRUE(SendCommand(32771));
    ASSERT_EQ(doc->m_image->width, 5);
    // The base file goes to the source layer at its own size 5 x 2, replacing the 4 x 3 image;
    // over reads white and the mask mid-grey.
    EXPECT_EQ(At(doc->m_image->srcPixels, 5, 4, 1), 60);
    EXPECT_EQ(At(doc->m_image->overPixels, 5, 4, 1), 255);
    EXPECT_EQ(At(doc->m_image->maskPixels, 5, 4, 1), 128);
    // Composite with mask 128: (60 x 127 + 255 x 128) / 255 = 40260 / 255, which truncates to 157.
    EXPECT_EQ(Level(), (60 * 127 + 255 * 128) / 255);
    EXPECT_EQ(doc->m_history_count, 0);
    EXPECT_EQ(doc->m_history_pos, 0);
}

TEST_F(FileCommands, LayersFromBmpFilesNeedABackgroundFirst)
{
    {
        UiDriver ui;
        // Without an image, this command shows the no-background message and never asks for a
        // file.
        ASSERT_TRUE(SendCommand(32780));
        EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"背景画像が存在しません。\nまず背景画像を読み込んでください。"}));
        EXPECT_TRUE(ui.FileRequests().empty());
    }
    OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10));   // an image without a source copy
    {
        UiDriver ui;
        // An image opened normally has no source copy, so the over-layer command still finds no
        // background.
        ASSERT_TRUE(SendCommand(32782));
        EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"背景画像が存在しません。\nまず背景画像を読み込んでください。"}));
    }
    {
        UiDriver ui;
        ui.AnswerFileDialog(WriteGreyBmp("base.bmp", 4, 3, 60));
        // Loading a base fills the source, after which both layer commands accept same-size files.
        ASSERT_TRUE(SendCommand(32771));
    }
    {
        UiDriver ui;
        ui.AnswerFileDialog(WriteGreyBmp("m.bmp", 4, 3, 33));
        ASSERT_TRUE(SendCommand(32780));
        ui.AnswerFileDialog(WriteGreyBmp("o.bmp", 4, 3, 44));
        ASSERT_TRUE(SendCommand(32782));
        EXPECT_TRUE(ui.MessageTexts().empty());
        EXPECT_EQ(At(doc->m_image->maskPixels, 4, 1, 1), 33);
        EXPECT_EQ(At(doc->m_image->overPixels, 4, 1, 1), 44);
    }
    {
        UiDriver ui;
        ui.AnswerFileDialog(WriteGreyBmp("small.bmp", 2, 2, 1));
        // A 2 x 2 file against the 4 x 3 image is refused with the size message and the mask keeps
        // 33.
        ASSERT_TRUE(SendCommand(32780));
        EXPECT_EQ(ui.MessageTexts(),
                  (std::vector<std::string>{"編集中の画像とサイズが異なります。\nファイルを読み込むことができません。"}));
        EXPECT_EQ(At(doc->m_image->maskPixels, 4, 1, 1), 33);
    }
}

TEST_F(FileCommands, OpenMaskJoinsTheFileAsChosen)
{
    OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10));
    // Source and over both copy the level-10 image and composite mode is set, which the mask
    // command's enabling rule needs.
    doc->m_image->CopyPixelsToSource();
    doc->m_image->CopyPixelsToOver();
    doc->m_composite_mode = 1;
    const std::string file = Sandbox("mask.bmp");
    // The file is 20 in its two left columns and 200 in the right two.
    WriteBytes(file, Bmp24(4, 3, [](int x, int) { return x < 2 ? RGB(20, 20, 20) : RGB(200, 200, 200); }));
    struct Case {
        const char* what;
        int radio;
        std::vector<int> row;   // mask of stored row 0 after the command (the mask is 100 before)
    };
    // With the mask reset to 100, the first radio takes the file, the second keeps the brighter of
    // mask and file per pixel and the third the darker.
    const Case cases[] = {
        {"新規に開く", 1059, {20, 20, 200, 200}},
        {"明るい方を採用", 1060, {100, 100, 200, 200}},
        {"暗い方を採用", 1061, {20, 20, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc->m_image->SetMaskLevel(100);
        UiDriver ui;
        ui.AnswerFileDialog(file);
        ui.OnDialog(172, [&](CDialog& dlg) {
            UiDriver::Click(dlg, c.radio);
            UiDriver::PressOK(dlg);
        });
        ASSERT_TRUE(SendCommand(32901));
        std::vector<int> row;
        for (int x = 0; x < 4; ++x)
            row.push_back(At(doc->m_image->maskPixels, 4, x, 0));
        EXPECT_EQ(row, c.row);
        // Composited at once: source 10, over 10.
        EXPECT_EQ(Level(), 10);
        ExpectFrameReleased();
    }
    {
        // Another size: the reader's message, then the command's.
        doc->m_image->SetMaskLevel(100);
        UiDriver ui;
        // A 2 x 2 file makes the reader show its size message and the command add its own open
        // failure; the mask keeps 100.
        ui.AnswerFileDialog(WriteGreyBmp("other.bmp", 2, 2, 0));
        ui.OnDialog(172, [](CDialog& dlg) {
            UiDriver::Click(dlg, 1061);
            UiDriver::PressOK(dlg);
        });
        ASSERT_TRUE(SendCommand(32901));
        EXPECT_EQ(ui.MessageTexts(),
                  (std::vector<std::string>{"編集中の画像とサイズが異なります。\nファイルを読み込むことができません。",
                                            "ファイルを開けませんでした。"}));
        EXPECT_EQ(At(doc->m_image->maskPixels, 4, 0, 0), 100);
        ExpectFrameReleased();
    }
    {
        // The mask saved as a BMP file, and a place that cannot be written.
        UiDriver ui;
        ui.AnswerFileDialog(Sandbox("saved-mask.bmp"));
        // 32781 writes the mask to the chosen file; a path inside a missing folder gives the save
        // failure message once.
        ASSERT_TRUE(SendCommand(32781));
        EXPECT_TRUE(Exists(Sandbox("saved-mask.bmp")));
        ui.AnswerFileDialog(Sandbox("missing/m.bmp"));
        ASSERT_TRUE(SendCommand(32781));
        EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"ファイルを保存できませんでした。"}));
        ExpectFrameReleased();
    }
    doc->m_composite_mode = 0;
}

TEST_F(FileCommands, MaskFileDialogShowsTheSizesAndDepth)
{
    OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10));
    doc->m_composite_mode = 1;
    // The negative height -480 is shown as stored.
    const std::string eight = HeaderOnly("eight.bmp", 640, -480, 8);
    const std::string shortFile = Sandbox("short.bmp");
    // 53 zero bytes are one short of the 54-byte header, so the panel keeps its previous lines.
    WriteBytes(shortFile, std::vector<unsigned char>(53, 0));
    const std::string fifo = Sandbox("pipe.bmp");
    // mkfifo returns 0 on success; the pipe has no writer, so a blocking read would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string file;
        std::string size, depth;
    };
    // Cases run in order in one dialog, and a file the panel cannot use leaves the previous lines,
    // so the last three all show the 9 x 9 text from odd.bmp.
    const Case cases[] = {
        {eight, "選択されている画像サイズは   Width = 640 pixels , Length = -480 pixels", "256色：対応形式です。"},
        {HeaderOnly("one.bmp", 1, 2, 1), "選択されている画像サイズは   Width = 1 pixels , Length = 2 pixels",
         "2色：非対応形式です。"},
        {HeaderOnly("t.bmp", 7, 8, 24), "選択されている画像サイズは   Width = 7 pixels , Length = 8 pixels",
         "24ビット色：対応形式です。"},
        {HeaderOnly("odd.bmp", 9, 9, 5), "選択されている画像サイズは   Width = 9 pixels , Length = 9 pixels",
         "24ビット色：対応形式です。"},   // another depth leaves the line
        {shortFile, "選択されている画像サイズは   Width = 9 pixels , Length = 9 pixels",
         "24ビット色：対応形式です。"},   // under 54 bytes: nothing changes
        {fifo, "選択されている画像サイズは   Width = 9 pixels , Length = 9 pixels",
         "24ビット色：対応形式です。"},   // a FIFO is not read (nor waited on)
    };
    UiDriver ui;
    // The checks run inside the open dialog's callback, where the side panel exists, and the
    // dialog is then answered with no file.
    ui.AnswerFileDialog(std::nullopt, [&](const FileDialogRequest& r) {
        ASSERT_NE(r.dialog, nullptr);
        // Item 1056 shows the edited image's size, 4 x 3, before any file is selected.
        EXPECT_EQ(UiDriver::Text(*r.dialog, 1056), "現在編集中の画像サイズは    Width = 4 pixels , Length = 3 pixels");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file);
            r.dialog->SelectFile(c.file);
            EXPECT_EQ(UiDriver::Text(*r.dialog, 1055), c.size);
            EXPECT_EQ(UiDriver::Text(*r.dialog, 1057), c.depth);
        }
    });
    ASSERT_TRUE(SendCommand(32901));
    doc->m_composite_mode = 0;
}

} // namespace
