// Image files through the codec modules, the option dialogs and the BMP
// layer readers of the image object.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <cstring>
#include <functional>
#include <vector>

#include "image/Ik5Bridge.h"
#include "image/QzImage.h"
#include "image/SaveOptionDialogs.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/sys/File.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "tests/image/test_image_support.h"

namespace {

// Exact texts of the two message boxes the BMP layer readers show; the tests compare the recorded
// messages with them.
const char* const kUnsupported = "非対応のファイル形式です。\nファイルを読み込むことができません。";
const char* const kSizeDiffers = "編集中の画像とサイズが異なります。\nファイルを読み込むことができません。";

// A BMP file: 24-bit rows from bgr(x, memory row, channel), or 8-bit index
// rows from index(x, memory row) with the given colour table.
struct BmpSpec {
    int w = 0, h = 0, bits = 24;
    // Up to 256 entries are copied into the colour table; entries not given stay zero.
    std::vector<RGBQUAD> palette;
    std::function<int(int, int, int)> value;   // 24: (x, row, c); 8: (x, row, 0) index
};

std::vector<unsigned char> MakeBmp(const BmpSpec& s)
{
    // 8-bit rows are padded to a multiple of 4 bytes (width 5 gives 8); 24-bit rows use the image
    // object's stride, so file rows and layer rows line up byte for byte. The 8-bit colour table
    // always takes 1024 bytes, 256 entries of 4, however many are given.
    const size_t stride = s.bits == 8 ? (size_t(s.w) + 3) & ~size_t(3) : CQzImage::StrideFor(s.w);
    const size_t pal = s.bits == 8 ? 1024 : 0;
    // Pixel data begins after the 14-byte file header, the 40-byte information header and the
    // colour table, if any.
    const size_t off = 54 + pal;
    std::vector<unsigned char> d(off + stride * s.h, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(d.data() + at, &v, 4); };
    // Header fields in BMP layout: file size at 2, data offset at 10, header size 40 at 14, width
    // at 18, height at 22, one plane at 26 and bit count at 28; compression at 30 stays 0. The
    // height is positive, so rows are stored bottom-up and y below is the row in memory order.
    d[0] = 'B';
    d[1] = 'M';
    put32(2, static_cast<uint32_t>(d.size()));
    put32(10, static_cast<uint32_t>(off));
    put32(14, 40);
    put32(18, static_cast<uint32_t>(s.w));
    put32(22, static_cast<uint32_t>(s.h));
    d[26] = 1;
    d[28] = static_cast<unsigned char>(s.bits);
    for (size_t i = 0; i < s.palette.size() && i < 256; ++i)
        std::memcpy(d.data() + 54 + i * 4, &s.palette[i], 4);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            if (s.bits == 8)
                d[off + y * stride + x] = static_cast<unsigned char>(s.value(x, y, 0));
            else
                for (int c = 0; c < 3; ++c)
                    d[off + y * stride + x * 3 + c] = static_cast<unsigned char>(s.value(x, y, c));
        }
    return d;
}

class ImageFilesTest : public CodecModulesTest {
protected:

    void SetUp() override
    {
        // Every message box is recorded and answered OK, so a test can check which texts appeared
        // without anyone clicking.
        SetMessageBoxAnswerer([this](const std::string& text, const std::string&, UINT) {
            messages.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // Both hooks are cleared so the answers set by one test never reach the next.
        SetMessageBoxAnswerer({});
        SetModalDialogHook({});
    }

    // Answers every modal dialog with fn and counts them.
    void AnswerDialogs(std::function<void(CDialog&)> fn)
    {
        // The template id is recorded before fn runs, so dialogs lists every dialog shown, in
        // order, even if fn fails an expectation.
        SetModalDialogHook([this, fn](CDialog& dlg) {
            dialogs.push_back(dlg.GetTemplateId());
            fn(dlg);
        });
    }

    std::vector<std::string> messages;
    std::vector<UINT> dialogs;
};

// Looks for 0xFF followed by m at any offset; the tests use it with 0xC2, the JPEG marker of a
// progressive frame.
bool HasMarker(const std::vector<unsigned char>& d, unsigned char m)
{
    for (size_t i = 0; i + 1 < d.size(); ++i)
        if (d[i] == 0xFF && d[i + 1] == m)
            return true;
    return false;
}

// ---- loading ---------------------------------------------------------------

TEST_F(ImageFilesTest, TwentyFourBitLoadIsExactAndAdvancesPerRow)
{
    const std::string path = SandboxFile("load24.bmp");
    // 7 x 5 pixels of value x * 30 + y * 7 + c: channel 1 of pixel (2, 1) is 60 + 7 + 1 = 68.
    WriteAll(path, MakeBmp({7, 5, 24, {}, [](int x, int y, int c) { return x * 30 + y * 7 + c; }}));
    // RecordingProgress captures the progress calls made while it lives; a position of 5 means one
    // step per row.
    RecordingProgress progress;
    CQzImage img;
    ASSERT_TRUE(img.LoadImageFile(path));
    EXPECT_EQ(img.width, 7);
    EXPECT_EQ(img.height, 5);
    EXPECT_EQ(img.bytesPerPixel, 3);
    EXPECT_EQ(img.bitCount, 24);
    EXPECT_EQ(img.name, path);
    EXPECT_EQ(img.hImage, nullptr);
    EXPECT_EQ(progress.pos, 5);
    const std::vector<unsigned char> file = ReadAll(path);
    // Because MakeBmp uses the layer stride, the file's pixel area from byte 54 must equal the
    // layer exactly.
    EXPECT_EQ(std::memcmp(img.pixels, file.data() + 54, img.LayerSize()), 0);
}

TEST_F(ImageFilesTest, EightBitLoadExpandsThroughThePalette)
{
    // Every entry but 7 and 9 holds a filler colour, so a wrong index shows; RGBQUAD bytes are
    // blue, green, red, reserved.
    std::vector<RGBQUAD> palette(256, RGBQUAD{1, 2, 3, 0});
    palette[7] = RGBQUAD{0, 0, 0xFF, 0};      // red
    palette[9] = RGBQUAD{0x10, 0x20, 0x30, 0};
    const std::string path = SandboxFile("load8.bmp");
    WriteAll(path, MakeBmp({5, 3, 8, palette, [](int x, int, int) { return x == 0 ? 9 : 7; }}));
    RecordingProgress progress;
    CQzImage img;
    ASSERT_TRUE(img.LoadImageFile(path));
    EXPECT_EQ(progress.pos, 6);   // index rows, then the expansion
    // Column 0 uses index 9 (0x10, 0x20, 0x30) and columns 1 to 4 index 7 (0, 0, 0xFF). For width
    // 5 the stride is 16, so byte 15 is the one padding byte after 15 pixel bytes.
    const int stride = img.Stride();
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(img.pixels[y * stride + 0], 0x10);
        EXPECT_EQ(img.pixels[y * stride + 2], 0x30);
        EXPECT_EQ(img.pixels[y * stride + 3], 0x00);
        EXPECT_EQ(img.pixels[y * stride + 4], 0x00);
        EXPECT_EQ(img.pixels[y * stride + 5], 0xFF);
        EXPECT_EQ(img.pixels[y * stride + 15], 0);   // padding
    }
}

TEST_F(ImageFilesTest, PumpedLoadHandsEventsOverAndLeavesProgress)
{
    const std::string path = SandboxFile("pumped.bmp");
    WriteAll(path, MakeBmp({4, 4, 24, {}, [](int, int, int) { return 50; }}));
    RecordingProgress progress;
    bool ran = false;
    // The queued call runs only when the event loop is serviced, so ran being true shows the
    // pumped load processed events while loading.
    QMetaObject::invokeMethod(qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
    CQzImage img;
    ASSERT_TRUE(img.LoadImageFilePumped(path));
    EXPECT_TRUE(ran);
    EXPECT_EQ(progress.pos, 0);
    EXPECT_EQ(img.pixels[0], 50);
}

TEST_F(ImageFilesTest, FailedLoadsLeaveNoPixels)
{
    const std::string bad = SandboxFile("bad.jpg");
    // Eight bytes: a JPEG start marker and the beginning of an APP0 segment, then the file ends.
    WriteAll(bad, {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F'});
    // The object starts with 3 x 3 pixels; the failed load must free them while keeping its
    // earlier size and name.
    CQzImage img(3, 3, 1, 1, 1);
    EXPECT_FALSE(img.LoadImageFile(bad));
    EXPECT_EQ(img.pixels, nullptr);
    EXPECT_EQ(img.hImage, nullptr);
    EXPECT_EQ(img.width, 3);
    EXPECT_EQ(img.name, "ベタ画像");
    EXPECT_FALSE(img.LoadImageFilePumped(SandboxFile("missing.png")));
}

// A module that hands out another bit count (a stand-in built for the tests).
TEST_F(ImageFilesTest, OtherBitCountFailsAndReleasesPixels)
{
    // The modules come from the ik5-test folder, which offers FileLoad but not FileImageSize and
    // hands out a 4 x 2 image; folder and library are reset at the end.
    SetIk5ModuleFolder(Ik5ModuleFolder() + "/ik5-test");
    LoadIK5Library();
    ASSERT_NE(Ik5().FileLoad, nullptr);
    ASSERT_EQ(Ik5().FileImageSize, nullptr);
    CQzImage img(3, 3, 1, 1, 1);
    EXPECT_FALSE(img.LoadImageFile("any.bmp"));
    EXPECT_EQ(img.pixels, nullptr);
    EXPECT_EQ(img.hImage, nullptr);
    EXPECT_EQ(img.width, 4);   // the file's size and name stay
    EXPECT_EQ(img.height, 2);
    EXPECT_EQ(img.name, "any.bmp");
    EXPECT_FALSE(img.LoadImageFilePumped("any.bmp"));
    EXPECT_EQ(img.pixels, nullptr);
    // Without the header-only query the size comes from a whole load.
    CQzImage probe;
    // The probe keeps no codec handle after the fallback load either.
    const CSize s = probe.GetImageFileSize("any.bmp");
    EXPECT_EQ(s.cx, 4);
    EXPECT_EQ(s.cy, 2);
    EXPECT_EQ(probe.hImage, nullptr);
    // Resetting the folder and reloading keeps the later tests off the ik5-test modules.
    SetIk5ModuleFolder("");
    LoadIK5Library();
}

TEST_F(ImageFilesTest, SizeQuery)
{
    const std::string path = SandboxFile("size.bmp");
    WriteAll(path, MakeBmp({9, 4, 24, {}, [](int, int, int) { return 0; }}));
    CQzImage img;
    // The size query sets width and height but allocates no pixels, leaves bytesPerPixel at 0 and
    // the name empty.
    const CSize s = img.GetImageFileSize(path);
    EXPECT_EQ(s.cx, 9);
    EXPECT_EQ(s.cy, 4);
    EXPECT_EQ(img.width, 9);
    EXPECT_EQ(img.height, 4);
    EXPECT_EQ(img.pixels, nullptr);
    EXPECT_EQ(img.bytesPerPixel, 0);
    EXPECT_TRUE(img.name.empty());

    // A missing file gives 0 x 0 rather than failing any other way.
    const CSize none = img.GetImageFileSize(SandboxFile("does-not-exist.png"));
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(none.cy, 0);
}

// ---- saving ------------------------------------------------------------------

TEST_F(ImageFilesTest, UnknownTypesFailWithoutDialogOrFile)
{
    // Any dialog would be answered OK; dialogs staying empty proves types 4 and -1 are refused
    // before any option dialog.
    AnswerDialogs([](CDialog& dlg) { ClickDlgButton(&dlg, IDOK); });
    CQzImage img(4, 4, 1, 2, 3);
    for (int type : {4, -1}) {
        const std::string path = SandboxFile("type" + std::to_string(type));
        EXPECT_FALSE(img.SaveImageFile(path, type));
        EXPECT_FALSE(img.SaveImageFileQuality(path, type, 50));
        EXPECT_FALSE(FileExists(path));
    }
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(img.hImage, nullptr);
}

TEST_F(ImageFilesTest, BmpAndJpegRoundTrips)
{
    CQzImage img(13, 6, 0, 0, 0);
    const int stride = img.Stride();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 13 * 3; ++x)
            img.pixels[y * stride + x] = static_cast<BYTE>(x * 3 + y * 2);
    const std::string bmp = SandboxFile("rt.bmp");
    ASSERT_TRUE(img.SaveImageFile(bmp, 1));
    CQzImage back;
    ASSERT_TRUE(back.LoadImageFile(bmp));
    EXPECT_EQ(std::memcmp(back.pixels, img.pixels, img.LayerSize()), 0);

    const std::string jpg = SandboxFile("rt.jpg");
    ASSERT_TRUE(img.SaveImageFile(jpg, 0));   // quality 100
    // Type 0 saves a baseline file, with no progressive frame marker.
    EXPECT_FALSE(HasMarker(ReadAll(jpg), 0xC2));
    CQzImage fromJpeg;
    ASSERT_TRUE(fromJpeg.LoadImageFile(jpg));
    int worst = 0;
    for (size_t i = 0; i < img.LayerSize(); ++i)
        worst = std::max(worst, std::abs(fromJpeg.pixels[i] - img.pixels[i]));
    // At quality 100 no channel byte may move by more than 10.
    EXPECT_LE(worst, 10);
    const size_t q100 = ReadAll(jpg).size();
    // Quality 10 on the same picture must give a smaller file than quality 100.
    ASSERT_TRUE(img.SaveImageFileQuality(jpg, 0, 10));
    EXPECT_LT(ReadAll(jpg).size(), q100);
    // The BMP and JPEG saves with these types show no option dialog.
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(ImageFilesTest, PngInterlaceFromTheDialog)
{
    CQzImage img(8, 8, 10, 200, 30);
    const std::string png = SandboxFile("opt.png");
    for (int checked : {1, 0}) {
        // Type 2 shows dialog 169 on each save; 1192 is the interlace box, so byte 28, the IHDR
        // interlace byte after the 8-byte signature and 20 bytes into the chunk, must equal
        // checked.
        AnswerDialogs([checked](CDialog& dlg) {
            if (checked)
                ClickDlgButton(&dlg, 1192);
            ClickDlgButton(&dlg, IDOK);
        });
        ASSERT_TRUE(img.SaveImageFile(png, 2));
        EXPECT_EQ(ReadAll(png)[28], checked);   // IHDR interlace method
    }
    EXPECT_EQ(dialogs, (std::vector<UINT>{169, 169}));
    CQzImage back;
    ASSERT_TRUE(back.LoadImageFile(png));
    EXPECT_EQ(std::memcmp(back.pixels, img.pixels, img.LayerSize()), 0);
}

TEST_F(ImageFilesTest, TiffCompressionFromTheDialog)
{
    CQzImage img(64, 64, 250, 250, 250);
    const std::string tif = SandboxFile("opt.tif");
    // OK with no button chosen: uncompressed.
    AnswerDialogs([](CDialog& dlg) {
        // No radio button between 1059 and 1060 is checked when the dialog opens; OK then saves
        // uncompressed, at least 3 bytes per pixel.
        EXPECT_EQ(dlg.GetCheckedRadioButton(1059, 1060), 0);
        ClickDlgButton(&dlg, IDOK);
    });
    ASSERT_TRUE(img.SaveImageFile(tif, 3));
    EXPECT_GE(ReadAll(tif).size(), 64u * 64u * 3u);
    CQzImage back;
    ASSERT_TRUE(back.LoadImageFile(tif));
    EXPECT_EQ(std::memcmp(back.pixels, img.pixels, img.LayerSize()), 0);

    AnswerDialogs([](CDialog& dlg) {
        // Choosing 1060 gives PackBits; 64 x 64 of one grey compresses into runs well below one
        // byte per pixel.
        ClickDlgButton(&dlg, 1060);
        ClickDlgButton(&dlg, IDOK);
    });
    ASSERT_TRUE(img.SaveImageFile(tif, 3));
    EXPECT_LT(ReadAll(tif).size(), 64u * 64u);   // PackBits runs
    ASSERT_TRUE(back.LoadImageFile(tif));
    EXPECT_EQ(std::memcmp(back.pixels, img.pixels, img.LayerSize()), 0);
}

TEST_F(ImageFilesTest, CancelWritesNothing)
{
    AnswerDialogs([](CDialog& dlg) { ClickDlgButton(&dlg, IDCANCEL); });
    CQzImage img(4, 4, 1, 2, 3);
    // A mask layer exists so SaveMaskFile gets as far as its dialog; without one it returns false
    // with no dialog.
    img.maskPixels = CQzImage::AllocLayer(4, 4);
    for (int type : {2, 3}) {
        const std::string path = SandboxFile("cancel" + std::to_string(type));
        EXPECT_FALSE(img.SaveImageFile(path, type));
        EXPECT_FALSE(FileExists(path));
    }
    EXPECT_FALSE(img.SaveMaskFile(SandboxFile("cancel.jpg"), 0));
    EXPECT_FALSE(FileExists(SandboxFile("cancel.jpg")));
    // One dialog per save, in order: 169 for type 2, 168 for type 3 and 167 for the JPEG mask;
    // every cancel writes nothing.
    EXPECT_EQ(dialogs, (std::vector<UINT>{169, 168, 167}));
    EXPECT_EQ(img.hImage, nullptr);
}

TEST_F(ImageFilesTest, MaskSaveAsksJpegOptions)
{
    std::string editText;
    int sliderPos = -1;
    // The mask JPEG dialog opens with slider 1066 at 75 and edit box 1055 showing "75"; clicking
    // 1192 before OK makes the file progressive.
    AnswerDialogs([&](CDialog& dlg) {
        auto* slider = static_cast<CSliderCtrl*>(dlg.GetDlgItem(1066));
        sliderPos = slider->GetPos();
        editText = dlg.GetDlgItemTextString(1055);
        ClickDlgButton(&dlg, 1192);
        ClickDlgButton(&dlg, IDOK);
    });
    RecordingProgress progress;
    CQzImage img(10, 6, 0, 0, 0);
    img.maskPixels = CQzImage::AllocLayer(10, 6);
    std::memset(img.maskPixels, 128, img.LayerSize());
    const std::string path = SandboxFile("mask.jpg");
    ASSERT_TRUE(img.SaveMaskFile(path, 0));
    EXPECT_EQ(sliderPos, 75);
    EXPECT_EQ(editText, "75");
    EXPECT_TRUE(HasMarker(ReadAll(path), 0xC2));   // progressive box checked
    // One progress run whose position reaches the 6 rows of the mask.
    EXPECT_EQ(progress.begins, 1);
    EXPECT_EQ(progress.text, "マスクを保存　：　”" + path + "”");
    EXPECT_EQ(progress.high, 6);
    EXPECT_EQ(progress.pos, 6);

    const std::string bmp = SandboxFile("mask.bmp");
    // The BMP mask save shows no dialog, so the count stays at one; the mask value 128 is read
    // back from the first byte.
    ASSERT_TRUE(img.SaveMaskFile(bmp, 1));
    CQzImage back;
    ASSERT_TRUE(back.LoadImageFile(bmp));
    EXPECT_EQ(back.pixels[0], 128);
    EXPECT_EQ(dialogs.size(), 1u);

    CQzImage noMask(4, 4, 0, 0, 0);
    // Without a mask layer nothing is saved.
    EXPECT_FALSE(noMask.SaveMaskFile(SandboxFile("nomask.bmp"), 1));
}

TEST_F(ImageFilesTest, MaskOpenDialogChoices)
{
    AnswerDialogs([](CDialog& dlg) {
        // The dialog opens with 1059 checked among 1059 to 1061; picking 1061 gives m_choice 2,
        // and OK with no change gives 0. Before DoModal m_choice is -1.
        EXPECT_EQ(dlg.GetCheckedRadioButton(1059, 1061), 1059);
        ClickDlgButton(&dlg, 1061);
        ClickDlgButton(&dlg, IDOK);
    });
    CMaskOpenDlg dlg;
    EXPECT_EQ(dlg.m_choice, -1);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_choice, 2);

    AnswerDialogs([](CDialog& d) { ClickDlgButton(&d, IDOK); });
    CMaskOpenDlg first;
    ASSERT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(first.m_choice, 0);
}

// ---- BMP layers --------------------------------------------------------------

TEST_F(ImageFilesTest, LoadBmpBuildsTheCompositeBase)
{
    const std::string path = SandboxFile("base.bmp");
    WriteAll(path, MakeBmp({5, 3, 24, {}, [](int x, int y, int c) { return x + y * 10 + c * 100; }}));
    CQzImage img;
    // LoadBmp fills the source layer with the file's pixels, an over layer of 255 with zero
    // padding (width 5: bytes 0 to 14, padding at 15), a mask of 128, sets maskChanged and leaves
    // no composite pixels.
    img.LoadBmp(path);
    ASSERT_EQ(img.width, 5);
    ASSERT_EQ(img.height, 3);
    EXPECT_EQ(img.bytesPerPixel, 3);
    ASSERT_FALSE(img.IsSourceEmpty());
    const std::vector<unsigned char> file = ReadAll(path);
    EXPECT_EQ(std::memcmp(img.srcPixels, file.data() + 54, img.LayerSize()), 0);
    ASSERT_FALSE(img.IsOverEmpty());
    EXPECT_EQ(img.overPixels[0], 255);
    EXPECT_EQ(img.overPixels[14], 255);
    EXPECT_EQ(img.overPixels[15], 0);   // padding
    ASSERT_FALSE(img.IsMaskEmpty());
    EXPECT_EQ(img.maskPixels[7], 128);
    EXPECT_EQ(img.maskChanged, 1);
    EXPECT_EQ(img.pixels, nullptr);
}

TEST_F(ImageFilesTest, LoadBmpOfAnotherSizeDropsStalePixels)
{
    const std::string path = SandboxFile("base-large.bmp");
    WriteAll(path, MakeBmp({20, 10, 24, {}, [](int, int, int) { return 9; }}));
    CQzImage img(4, 4, 0, 0, 0);
    img.LoadBmp(path);
    EXPECT_EQ(img.pixels, nullptr);
    // Composite allocates pixels at the new 20 x 10 size; with source 9, over 255 and mask 128 the
    // result is (1143 + 32640) / 255 = 132.
    img.Composite();   // writes a buffer of the new size
    EXPECT_EQ(img.pixels[0], (9 * 127 + 255 * 128) / 255);
}

TEST_F(ImageFilesTest, OverBmpSizeCheckExpansionAndComposite)
{
    CQzImage img(4, 2, 0, 0, 0);
    // This over layer must survive the refused load: the 2 x 2 file differs from the 4 x 2 image,
    // so only the size message appears and the pointer stays the same.
    BYTE* over = CQzImage::AllocLayer(4, 2);
    img.overPixels = over;
    WriteAll(SandboxFile("over-small.bmp"), MakeBmp({2, 2, 24, {}, [](int, int, int) { return 1; }}));
    img.LoadOverBmp(SandboxFile("over-small.bmp"));
    EXPECT_EQ(messages, std::vector<std::string>{kSizeDiffers});
    EXPECT_EQ(img.overPixels, over);

    std::vector<RGBQUAD> palette(256, RGBQUAD{0, 0, 0, 0});
    palette[1] = RGBQUAD{40, 50, 60, 0};
    WriteAll(SandboxFile("over8.bmp"), MakeBmp({4, 2, 8, palette, [](int, int, int) { return 1; }}));
    // The current pixels become the source, and a mask of 255 lets the over layer win outright, so
    // the composite's first byte equals palette blue 40 and over byte 5 is the red 60 of pixel 1.
    img.CopyPixelsToSource();
    img.maskPixels = CQzImage::AllocLayer(4, 2);
    std::memset(img.maskPixels, 255, img.LayerSize());
    img.LoadOverBmp(SandboxFile("over8.bmp"));
    EXPECT_EQ(img.overPixels[0], 40);
    EXPECT_EQ(img.overPixels[5], 60);
    EXPECT_EQ(img.pixels[0], 40);   // composited at once
    EXPECT_EQ(img.overChanged, 0);
}

TEST_F(ImageFilesTest, MaskBmpReader)
{
    CQzImage img(16, 16, 0, 0, 0);
    img.maskPixels = CQzImage::AllocLayer(16, 16);
    std::memset(img.maskPixels, 128, img.LayerSize());
    BYTE* mask = img.maskPixels;
    // An 8 x 8 file for a 16 x 16 image is refused with the size message and leaves the mask
    // untouched.
    WriteAll(SandboxFile("mask8x8.bmp"), MakeBmp({8, 8, 24, {}, [](int, int, int) { return 0; }}));
    EXPECT_FALSE(img.LoadMaskBmp(SandboxFile("mask8x8.bmp")));
    EXPECT_EQ(messages, std::vector<std::string>{kSizeDiffers});
    EXPECT_EQ(img.maskPixels, mask);
    EXPECT_EQ(mask[0], 128);

    RecordingProgress progress;
    // Every channel holds x * 16, so at x = 15 the first byte of that pixel, offset 45, is 240;
    // progress runs over the 16 rows.
    WriteAll(SandboxFile("mask16.bmp"), MakeBmp({16, 16, 24, {}, [](int x, int, int) { return x * 16; }}));
    ASSERT_TRUE(img.LoadMaskBmp(SandboxFile("mask16.bmp")));
    EXPECT_EQ(progress.text, "マスクを開く");
    EXPECT_EQ(progress.high, 16);
    EXPECT_EQ(progress.pos, 16);
    EXPECT_EQ(img.maskPixels[15 * 3], 240);
    EXPECT_EQ(img.maskChanged, 0);

    // 32 bits: unsupported, mask unchanged.
    std::vector<unsigned char> d32 = MakeBmp({16, 16, 24, {}, [](int, int, int) { return 7; }});
    // Changing only the bit count to 32 makes the reader refuse with the unsupported message.
    d32[28] = 32;
    WriteAll(SandboxFile("mask32.bmp"), d32);
    BYTE* before = img.maskPixels;
    EXPECT_FALSE(img.LoadMaskBmp(SandboxFile("mask32.bmp")));
    EXPECT_EQ(messages.back(), kUnsupported);
    EXPECT_EQ(img.maskPixels, before);
    // A file that does not exist throws rather than returning false.
    EXPECT_THROW(img.LoadMaskBmp(SandboxFile("no-such-mask.bmp")), CFileException);
}

TEST_F(ImageFilesTest, OpenMaskFileCombines)
{
    // Left half black, right half white.
    WriteAll(SandboxFile("halves.bmp"),
             MakeBmp({16, 16, 24, {}, [](int x, int, int) { return x < 8 ? 0 : 255; }}));
    // The results match taking the smaller of mask and file when darker is true and the larger
    // otherwise: left 0 gives 0 or keeps 128, right 255 keeps 128 or gives 255. Progress reaches
    // 32 for the 16 rows.
    for (bool darker : {true, false}) {
        CQzImage img(16, 16, 0, 0, 0);
        img.maskPixels = CQzImage::AllocLayer(16, 16);
        std::memset(img.maskPixels, 128, img.LayerSize());
        RecordingProgress progress;
        ASSERT_TRUE(img.OpenMaskFile(SandboxFile("halves.bmp"), darker));
        EXPECT_EQ(progress.high, 32);
        EXPECT_EQ(progress.pos, 32);
        EXPECT_EQ(img.maskPixels[0], darker ? 0 : 128);
        EXPECT_EQ(img.maskPixels[15 * 3 + 2], darker ? 128 : 255);
        EXPECT_EQ(img.maskChanged, 0);
    }
    CQzImage noMask(16, 16, 0, 0, 0);
    // Without a mask layer there is nothing to combine with, so the call fails.
    EXPECT_FALSE(noMask.OpenMaskFile(SandboxFile("halves.bmp"), true));
}

TEST_F(ImageFilesTest, DamagedBmpFilesAreRefused)
{
    // Each case starts from a valid 16 x 16 24-bit file and changes one thing.
    const std::vector<unsigned char> good = MakeBmp({16, 16, 24, {}, [](int, int, int) { return 3; }});
    auto with = [&](std::function<void(std::vector<unsigned char>&)> change) {
        std::vector<unsigned char> d = good;
        change(d);
        return d;
    };
    auto put32 = [](std::vector<unsigned char>& d, size_t at, uint32_t v) { std::memcpy(d.data() + at, &v, 4); };
    struct Case {
        const char* name;
        std::vector<unsigned char> data;
    };
    // Offsets changed: 14 header size, 30 compression, 10 data offset. "header only" ends inside
    // the information header; "palette outside" sets 8 bits but ends at 54 + 256 bytes, before the
    // 1024-byte colour table and rows could fit.
    const Case cases[] = {
        {"signature", with([](auto& d) { d[0] = 'X'; })},
        {"small information header", with([&](auto& d) { put32(d, 14, 12); })},
        {"compressed", with([&](auto& d) { put32(d, 30, 1); })},
        {"bits offset beyond the file", with([&](auto& d) { put32(d, 10, 100000); })},
        {"rows cut short", with([](auto& d) { d.resize(d.size() - 10); })},
        {"header only", with([](auto& d) { d.resize(40); })},
        {"palette outside", with([](auto& d) {
             d[28] = 8;
             d.resize(54 + 16 * 16);
         })},
    };
    for (const Case& c : cases) {
        const std::string path = SandboxFile("damaged.bmp");
        WriteAll(path, c.data);
        messages.clear();
        CQzImage img(16, 16, 0, 0, 0);
        img.maskPixels = CQzImage::AllocLayer(16, 16);
        BYTE* mask = img.maskPixels;
        // Each damaged file must fail with exactly the unsupported message and keep the mask
        // pointer; OpenMaskFile refuses it, and LoadBmp leaves a fresh object with no size, source
        // or mask.
        EXPECT_FALSE(img.LoadMaskBmp(path)) << c.name;
        EXPECT_EQ(messages, std::vector<std::string>{kUnsupported}) << c.name;
        EXPECT_EQ(img.maskPixels, mask) << c.name;
        EXPECT_FALSE(img.OpenMaskFile(path, true)) << c.name;

        CQzImage base;
        base.LoadBmp(path);
        EXPECT_EQ(base.width, 0) << c.name;
        EXPECT_TRUE(base.IsSourceEmpty()) << c.name;
        EXPECT_TRUE(base.IsMaskEmpty()) << c.name;
    }
    // Sizes out of range are refused as well (zero, negative, huge).
    for (int32_t w : {0, -16, 1 << 21}) {
        std::vector<unsigned char> d = good;
        put32(d, 18, static_cast<uint32_t>(w));
        WriteAll(SandboxFile("badsize.bmp"), d);
        CQzImage base;
        base.LoadBmp(SandboxFile("badsize.bmp"));
        EXPECT_EQ(base.width, 0) << w;
        EXPECT_TRUE(base.IsSourceEmpty()) << w;
    }
}

}  // namespace
