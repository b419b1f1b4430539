// The mosaic composer: the grid, the placement and matching rules, one exact
// run on tiny photos, the two dialogs, the enabling of the run, and the runs
// that cannot be completed (narrow target, unreadable photos, a tile that
// cannot be written) and the ending with and without an editor view.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppIds.h"
#include "app/EditorViewSink.h"
#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"
#include "image/Ik5Bridge.h"
#include "image/QzImage.h"
#include "layout/Mosaic.h"
#include "layout/MosaicDlgs.h"
#include "platform/frame/AfxIds.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/WinApp.h"
#include "platform/sys/CRand.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Progress.h"
#include "platform/ui/Command.h"
#include "tests/layout/DocumentFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UiDriver.h"

namespace {

// A colour as three ints; the defaulted equality and the stream operator below let EXPECT_EQ
// compare pixels and print them on failure.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// Pixel (x, stored row y) of an image.
Rgb PixelAt(CQzImage& image, int x, int y) { return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}; }

// Writes straight into the pixel buffer: row y starts at y times Stride, and each pixel is 3 bytes
// in blue, green, red order; x and y are not checked against the image size.
void SetPixel(CQzImage& image, int x, int y, Rgb c)
{
    BYTE* p = image.pixels + static_cast<size_t>(y) * image.Stride() + static_cast<size_t>(x) * 3;
    p[0] = static_cast<BYTE>(c.b);
    p[1] = static_cast<BYTE>(c.g);
    p[2] = static_cast<BYTE>(c.r);
}

// A 24-bit BMP (whatever the name's extension): colour of column x, stored
// row y (row 0 at the bottom, as the file stores it first).
void WriteBmp(const std::string& path, int w, int h, const std::function<Rgb(int, int)>& colour)
{
    // Rows are padded to a multiple of 4 bytes: width 6 gives 18 bytes, rounded up to 20; width 4
    // gives exactly 12.
    const int stride = (w * 3 + 3) & ~3;
    const int dataSize = stride * h;
    // 54 header bytes (14 for the file header, 40 for the info header) come before the pixels; the
    // zero fill leaves the row padding and the unset header fields, compression included, at zero.
    std::vector<unsigned char> f(54 + static_cast<size_t>(dataSize), 0);
    // Stores v little-endian in the four bytes from offset at.
    auto put32 = [&](int at, int v) {
        for (int i = 0; i < 4; ++i)
            f[static_cast<size_t>(at + i)] = static_cast<unsigned char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
    };
    f[0] = 'B';
    f[1] = 'M';
    // Total file size, then the offset where the pixels start.
    put32(2, 54 + dataSize);
    put32(10, 54);
    // Info header size 40, then the width and a positive height, which makes the rows bottom-up.
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    // One plane, 24 bits per pixel.
    f[26] = 1;
    f[28] = 24;
    // Pixel data size, then the two resolution fields in pixels per metre.
    put32(34, dataSize);
    put32(38, 2835);
    put32(42, 2835);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = colour(x, y);
            unsigned char* p = &f[54 + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
            p[0] = static_cast<unsigned char>(c.b);
            p[1] = static_cast<unsigned char>(c.g);
            p[2] = static_cast<unsigned char>(c.r);
        }
    // A failed open records a fatal failure and returns from this helper only; the calling test
    // goes on.
    QFile out(QString::fromStdString(path));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path;
    out.write(reinterpret_cast<const char*>(f.data()), static_cast<qint64>(f.size()));
}

// Text under a picture name, so loading it as a photo fails.
void WriteText(const std::string& path)
{
    ASSERT_TRUE(WriteFileBytes(path, "not a picture\n")) << path;
}


// Forwards the progress steps to the main frame and counts them.
class CountingProgress : public ProgressSink {
public:
    // Installs itself as the progress sink and puts next back when destroyed, so it must outlive
    // the run it watches; next must not be null, as every call is forwarded to it.
    explicit CountingProgress(ProgressSink* next) : m_next(next) { SetProgressSink(this); }
    ~CountingProgress() override { SetProgressSink(m_next); }
    void SetProgressRange(int lower, int upper) override { m_next->SetProgressRange(lower, upper); }
    void SetProgressPos(int pos) override
    {
        // Every call counts as a step, and highest keeps the largest position given, so a test can
        // check both how many steps came and how far they went.
        ++steps;
        if (pos > highest)
            highest = pos;
        m_next->SetProgressPos(pos);
    }
    int GetProgressPos() override { return m_next->GetProgressPos(); }
    int steps = 0;
    int highest = 0;

private:
    ProgressSink* m_next;
};

class MosaicTest : public DocumentTest {
public:
    using DocumentTest::doc;
    using DocumentTest::folder;

    // Opens the document and records the frame's caption bits so that ExpectFrameBack can check
    // they come back after each run.
    void SetUp() override
    {
        OpenDocument("mosaic-test", "mosaic");
        captionStyle = g_pMainFrame->GetStyle() & WS_CAPTION;
    }

    void TearDown() override
    {
        // The sink is cleared first, as its functions capture locals of a test that are gone once
        // the test ends.
        SetEditorViewSink({});
        // Removes any directory left at tile paths 0 to 7, such as the one the unwritable-tile
        // case makes.
        if (doc)
            for (int i = 0; i < 8; ++i)
                QDir(QString::fromStdString(doc->GetTilePath(i))).removeRecursively();
        CloseDocument();
    }

    // Lists the given names of the folder (mark 1), without the side list.
    void List(const std::vector<std::string>& names)
    {
        // File names and marks are kept the same length, every name marked 1; the folder is given
        // with a trailing slash.
        doc->m_source_folder = folder + "/";
        doc->m_file_names = names;
        doc->m_marks.assign(names.size(), 1);
    }

    // Two or more small solid photos.
    void SolidPhotos(const std::vector<Rgb>& colours)
    {
        // Each photo is a 6 x 4 BMP named p<i>.jpg in one colour, so each tile stands for one
        // known colour.
        std::vector<std::string> names;
        for (size_t i = 0; i < colours.size(); ++i) {
            names.push_back("p" + std::to_string(i) + ".jpg");
            const Rgb c = colours[i];
            WriteBmp(folder + "/" + names.back(), 6, 4, [c](int, int) { return c; });
        }
        List(names);
    }

    // The document's image: w x h in one colour.
    CQzImage& SetImage(int w, int h, Rgb c = {255, 255, 255})
    {
        // The document owns m_image: the old image is deleted before the new one replaces it.
        delete doc->m_image;
        doc->m_image = new CQzImage(w, h, c.r, c.g, c.b);
        return *doc->m_image;
    }

    std::vector<BYTE> ImageBytes() const
    {
        CQzImage& im = *doc->m_image;
        // A copy of the main layer's LayerSize bytes, for comparing the image before and after a
        // run.
        return std::vector<BYTE>(im.pixels, im.pixels + im.LayerSize());
    }

    // 実行 with dialog 204 answered: OK with `mode`.
    void Run(UiDriver& ui, int mode)
    {
        // The answer is registered before the command is sent, since the material dialog opens
        // inside SendCommand; mode indexes radios, so it must be 0 to 4 in the order upright,
        // upright right, upright left, in turn, random.
        ui.OnDialog(IDD_MOSAIC_MATERIAL, [mode](CDialog& dlg) {
            static const int radios[] = {IDC_MOSAIC_UPRIGHT, IDC_MOSAIC_UPRIGHT_RIGHT, IDC_MOSAIC_UPRIGHT_LEFT,
                                         IDC_MOSAIC_IN_TURN, IDC_MOSAIC_RANDOM};
            UiDriver::Click(dlg, radios[mode]);
            UiDriver::PressOK(dlg);
        });
        ASSERT_TRUE(SendCommand(ID_MOSAIC_RUN));
    }

    void ExpectFrameBack()
    {
        // After each run checked here, completed or not, the frame is enabled again and has its
        // caption bits back.
        EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
        EXPECT_EQ(g_pMainFrame->GetStyle() & WS_CAPTION, captionStyle);
    }

    int ProgressUpper()
    {
        int lo = 0, hi = 0;
        // The upper end of the progress range that the run set.
        g_pMainFrame->GetProgressCtrl()->GetRange(lo, hi);
        return hi;
    }

    DWORD captionStyle = 0;
};

// ---- grid ---------------------------------------------------------------------------

TEST(MosaicGridRule, CellsAndSizes)
{
    // Each case gives the target size, the final size F and the tile size, then the scaled size,
    // the cell counts and the result size. The longer side is scaled to F and the other in
    // proportion: 2000 x 1500 at F = 1000 gives 1000 x 750; with tiles of 40 that is 25 columns
    // and 750 / 40 = 18 rows, so the result is 1000 x 720. Likewise 1 x 200 scales to 15 x 3000,
    // and 15 / 30 gives 0 columns and a width of 0.
    struct Case {
        int w, h, finalSize, tile;
        int scaledW, scaledH, columns, rows, resultW, resultH;
    };
    const Case cases[] = {
        {4000, 3000, 3000, 30, 3000, 2250, 100, 75, 3000, 2250},
        {3000, 4000, 3000, 30, 2250, 3000, 75, 100, 2250, 3000},
        {2000, 1500, 1000, 40, 1000, 750, 25, 18, 1000, 720},   // dialog positions 1 and 4
        {1000, 700, 1000, 200, 1000, 700, 5, 3, 1000, 600},     // the rest of the height is dropped
        {500, 500, 3000, 30, 3000, 3000, 100, 100, 3000, 3000}, // square: F x F
        {1, 200, 3000, 30, 15, 3000, 0, 100, 0, 3000},          // too narrow for one cell
    };
    for (const Case& c : cases) {
        const MosaicGrid g = ComputeMosaicGrid(c.w, c.h, c.finalSize, c.tile);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(g.scaledWidth, c.scaledW);
        EXPECT_EQ(g.scaledHeight, c.scaledH);
        EXPECT_EQ(g.columns, c.columns);
        EXPECT_EQ(g.rows, c.rows);
        // Width and Height are the cell counts times the tile size, so the rest of the scaled size
        // is dropped.
        EXPECT_EQ(g.Width(c.tile), c.resultW);
        EXPECT_EQ(g.Height(c.tile), c.resultH);
    }
}

// ---- placement and matching -----------------------------------------------------------

TEST(MosaicPlacement, ModesOnTheTwoBottomRows)
{
    using T = MosaicTurn;
    // Cells (0,0), (1,0), (0,1), (1,1) of modes 0-3.
    const std::array<std::array<T, 4>, 4> expected = {{
        {T::Up, T::Up, T::Up, T::Up},
        {T::Right, T::Up, T::Up, T::Right},
        {T::Left, T::Up, T::Up, T::Left},
        {T::Down, T::Right, T::Left, T::Up},
    }};
    // Cells as (column, row), row 0 being the bottom stored row.
    const int cells[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int mode = 0; mode < 4; ++mode)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(MosaicCellTurn(mode, cells[i][0], cells[i][1]), expected[mode][i])
                << "mode " << mode << " cell " << i;
    // Mode 3 repeats every two columns and rows.
    EXPECT_EQ(MosaicCellTurn(MOSAIC_IN_TURN, 4, 6), T::Down);
    // In turn depends only on parity: both even turns Down, an odd column Right, an odd row Left,
    // both odd Up; (4, 6) and (5, 7) repeat (0, 0) and (1, 1).
    EXPECT_EQ(MosaicCellTurn(MOSAIC_IN_TURN, 5, 7), T::Up);
}

TEST(MosaicPlacement, RandomModeFollowsTheSeededGenerator)
{
    // The generator's own sequence from seed 0, mod 4: 0 up, 1 quarter
    // clockwise, 2 half, 3 quarter anticlockwise.
    const MosaicTurn byNumber[] = {MosaicTurn::Up, MosaicTurn::Right, MosaicTurn::Down, MosaicTurn::Left};
    // Recomputes the generator after seeding with 0: state times 214013 plus 2531011, bits 16 to
    // 30 as the draw, which mod 4 picks the turn. Each MosaicCellTurn call in random mode takes
    // the next draw whatever cell it is given, so the order of the calls decides the turns.
    unsigned state = 0;
    crt::srand(0);
    for (int i = 0; i < 40; ++i) {
        state = state * 214013u + 2531011u;
        const int n = static_cast<int>((state >> 16) & 0x7FFF) % 4;
        EXPECT_EQ(MosaicCellTurn(MOSAIC_RANDOM, i % 5, i / 5), byNumber[n]) << "draw " << i;
    }
}

// The arguments are the tiles' mean red, green and blue, a written flag per tile, the tile count,
// the cell's colour, then the column and the row; tiles 0 and 2 both match (100, 50, 20) at
// distance 0.
TEST(MosaicMatch, NearestTileAndTies)
{
    // Tiles 0 and 2 share one mean colour; tile 1 is far.
    const BYTE red[] = {100, 0, 100};
    const BYTE green[] = {50, 0, 50};
    const BYTE blue[] = {20, 255, 20};
    const BYTE all[] = {1, 1, 1};
    EXPECT_EQ(MatchMosaicTile(red, green, blue, all, 3, 100, 50, 20, 0, 0), 0);   // r + c even: the first
    EXPECT_EQ(MatchMosaicTile(red, green, blue, all, 3, 100, 50, 20, 1, 0), 2);   // r + c odd: the last
    // For (0, 0, 250), tile 1 is 0 + 0 + 5 = 5 away and the others are 100 + 50 + 230 = 380 away.
    EXPECT_EQ(MatchMosaicTile(red, green, blue, all, 3, 0, 0, 250, 1, 1), 1);
    // The distance sums the three channels: 10 + 10 + 10 beats 0 + 0 + 31.
    const BYTE r2[] = {10, 0};
    const BYTE g2[] = {10, 0};
    const BYTE b2[] = {10, 31};
    // Tile 0 is 30 away against tile 1's 31, so the sum of the channel differences decides, not
    // the largest single one.
    EXPECT_EQ(MatchMosaicTile(r2, g2, b2, all, 2, 0, 0, 0, 0, 0), 0);
    // The largest distance still takes the cell.
    const BYTE white[] = {255};
    // A sole tile at the largest distance, 255 in each channel or 765 in all, still wins.
    EXPECT_EQ(MatchMosaicTile(white, white, white, all, 1, 0, 0, 0, 0, 0), 0);
    // A tile that was never written is never chosen.
    const BYTE firstMissing[] = {0, 1, 1};
    // A flag of 0 drops tile 0, so the tie is gone and tile 2 wins; with no tile written the
    // result is -1.
    EXPECT_EQ(MatchMosaicTile(red, green, blue, firstMissing, 3, 100, 50, 20, 0, 0), 2);
    const BYTE none[] = {0, 0, 0};
    EXPECT_EQ(MatchMosaicTile(red, green, blue, none, 3, 100, 50, 20, 0, 0), -1);
}

// ---- runs ---------------------------------------------------------------------------

TEST_F(MosaicTest, ExactRunInTurn)
{
    // Three photos give three tiles of different colours: a0 solid red, a1 a portrait with two
    // black bottom rows and a white top-left pixel, a2 blue between white edge columns.
    const Rgb white{255, 255, 255};
    WriteBmp(folder + "/a0.jpg", 6, 4, [](int, int) { return Rgb{200, 40, 40}; });
    WriteBmp(folder + "/a1.jpg", 4, 6, [white](int x, int y) {
        if (y < 2)
            return Rgb{0, 0, 0};
        if (y == 5 && x == 0)
            return white;
        return Rgb{40, 200, 40};
    });
    WriteBmp(folder + "/a2.jpg", 6, 4, [white](int x, int) { return x == 0 || x == 5 ? white : Rgb{40, 40, 200}; });
    List({"a0.jpg", "a1.jpg", "a2.jpg"});

    // An 8 x 4 white target with a few pixels set; with final size 40 and tiles of 10 it becomes
    // 40 x 20, that is 4 columns and 2 rows.
    CQzImage& target = SetImage(8, 4);
    SetPixel(target, 0, 0, {120, 40, 120});
    SetPixel(target, 1, 0, {120, 40, 120});
    SetPixel(target, 3, 0, {40, 200, 40});
    SetPixel(target, 5, 0, {0, 0, 255});
    SetPixel(target, 0, 1, {255, 0, 0});
    SetPixel(target, 1, 1, {120, 40, 120});
    SetPixel(target, 3, 1, {45, 201, 45});
    SetPixel(target, 5, 1, {10, 10, 10});
    // Layers left by editing commands, at the old size.
    target.CopyPixelsToSource();
    // Extra layers at the target's old size, which the run is expected to drop.
    target.CopyPixelsToOver();
    target.maskPixels = CQzImage::AllocLayer(8, 4);
    doc->m_final_size = 40;
    doc->m_tile_size = 10;

    UiDriver ui;
    // CountingProgress forwards to the sink already in place, so one must exist.
    ASSERT_NE(GetProgressSink(), nullptr);
    CountingProgress counter(GetProgressSink());
    Run(ui, MOSAIC_IN_TURN);
    EXPECT_TRUE(ui.MessageTexts().empty());

    CQzImage& out = *doc->m_image;
    ASSERT_EQ(out.width, 40);
    ASSERT_EQ(out.height, 20);
    // 3 photos plus 2 steps for each of the 8 cells give 19; the whole-run cases below fit the
    // same count with 2 photos.
    EXPECT_EQ(ProgressUpper(), 19);
    EXPECT_EQ(counter.steps, 19);
    EXPECT_EQ(counter.highest, 19);
    // One mean colour per tile, in photo order.
    EXPECT_EQ(doc->m_tile_red, (std::vector<BYTE>{199, 45, 40}));
    EXPECT_EQ(doc->m_tile_green, (std::vector<BYTE>{40, 201, 40}));
    EXPECT_EQ(doc->m_tile_blue, (std::vector<BYTE>{40, 45, 199}));
    EXPECT_EQ(GetProfileInt("counter", "zq_temp_file", -1), 2);
    // The run leaves no extra layer and sets the undo history back to -1.
    EXPECT_EQ(out.srcPixels, nullptr);
    EXPECT_EQ(out.overPixels, nullptr);
    EXPECT_EQ(out.maskPixels, nullptr);
    EXPECT_EQ(doc->m_history_count, -1);
    EXPECT_EQ(doc->m_history_pos, -1);

    // Every cell holds its tile, placed as the alternating mode says.
    const int tileOf[2][4] = {{0, 2, 1, 2}, {0, 0, 1, 0}};
    // tileOf is indexed by row, then column. Each expected cell pastes the same tile file into a
    // black 10 x 10 image with the turn the in-turn mode gives that cell, then counts the pixels
    // that differ from the output at column times 10, row times 10.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            CQzImage expected(10, 10, 0, 0, 0);
            const std::string path = doc->GetTilePath(tileOf[r][c]);
            if (c % 2 == 1 && r % 2 == 1)
                expected.PasteTileUp(0, 0, 10, path);
            else if (c % 2 == 1)
                expected.PasteTileRight(0, 0, 10, path);
            else if (r % 2 == 1)
                expected.PasteTileLeft(0, 0, 10, path);
            else
                expected.PasteTileDown(0, 0, 10, path);
            int wrong = 0;
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    wrong += PixelAt(expected, x, y) == PixelAt(out, c * 10 + x, r * 10 + y) ? 0 : 1;
            EXPECT_EQ(wrong, 0) << "cell (" << c << ", " << r << ")";
        }
    // a1's white corner after a half turn and after a quarter anticlockwise
    // turn; a2 upright in the middle of a cell turned clockwise.
    EXPECT_EQ(PixelAt(out, 29, 0), (Rgb{190, 238, 190}));
    // Cell (2, 1) holds tile 1 turned Left; cell (1, 0) holds tile 2 turned Right, whose middle
    // stays blue.
    EXPECT_EQ(PixelAt(out, 20, 10), (Rgb{190, 238, 190}));
    EXPECT_EQ(PixelAt(out, 10, 0), (Rgb{40, 40, 200}));

    // Without an editor view the run itself sets the progress back to 0 and clears its text.
    ExpectFrameBack();
    // No editor view: the run ended the progress display itself.
    EXPECT_EQ(g_pMainFrame->GetProgressPos(), 0);
    EXPECT_EQ(g_pMainFrame->m_wndDlgBar.GetDlgItemTextString(IDC_PROGRESS_TEXT), "");
}

TEST_F(MosaicTest, GridOfWholeRuns)
{
    // Whole runs through the command on large targets: the result size follows the grid rule and
    // the progress range is 2 photos plus 2 steps per cell, 2 + 2 x 7500 for 100 x 75 cells.
    struct Case {
        int w, h, finalSize, tile;
        int resultW, resultH, upper;
    };
    const Case cases[] = {
        {4000, 3000, 3000, 30, 3000, 2250, 2 + 15000},
        {3000, 4000, 3000, 30, 2250, 3000, 2 + 15000},
        {2000, 1500, 1000, 40, 1000, 720, 2 + 900},
        {1000, 700, 1000, 200, 1000, 600, 2 + 30},
    };
    SolidPhotos({{200, 40, 40}, {40, 40, 200}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SetImage(c.w, c.h, {200, 40, 40});
        doc->m_final_size = c.finalSize;
        doc->m_tile_size = c.tile;
        UiDriver ui;
        Run(ui, MOSAIC_UPRIGHT);
        EXPECT_TRUE(ui.MessageTexts().empty());
        EXPECT_EQ(doc->m_image->width, c.resultW);
        EXPECT_EQ(doc->m_image->height, c.resultH);
        EXPECT_EQ(ProgressUpper(), c.upper);
    }
}

// ---- dialogs --------------------------------------------------------------------------

TEST_F(MosaicTest, ConditionDialog)
{
    EXPECT_TRUE(QueryCommandState(ID_MOSAIC_CONDITIONS).enabled);
    UiDriver ui;
    auto slider = [](CDialog& dlg, int id) { return static_cast<CSliderCtrl*>(dlg.GetDlgItem(id)); };
    // The sliders run 1 to 10 for the final size and 2 to 20 for the tile; OK stores the final
    // size as position times 1000 and the tile as position times 10, so 10 and 2 give 10000 and
    // 20.
    ui.OnDialog(IDD_MOSAIC_CONDITIONS, [&](CDialog& dlg) {
        EXPECT_EQ(slider(dlg, IDC_MOSAIC_FINAL_SIZE)->GetRangeMin(), 1);
        EXPECT_EQ(slider(dlg, IDC_MOSAIC_FINAL_SIZE)->GetRangeMax(), 10);
        EXPECT_EQ(slider(dlg, IDC_MOSAIC_TILE_SIZE)->GetRangeMin(), 2);
        EXPECT_EQ(slider(dlg, IDC_MOSAIC_TILE_SIZE)->GetRangeMax(), 20);
        EXPECT_EQ(slider(dlg, IDC_MOSAIC_FINAL_SIZE)->GetPos(), 3);
        EXPECT_EQ(slider(dlg, IDC_MOSAIC_TILE_SIZE)->GetPos(), 3);
        UiDriver::SetSliderPos(dlg, IDC_MOSAIC_FINAL_SIZE, 10);
        UiDriver::SetSliderPos(dlg, IDC_MOSAIC_TILE_SIZE, 2);
        UiDriver::PressOK(dlg);
    });
    ASSERT_TRUE(SendCommand(ID_MOSAIC_CONDITIONS));
    EXPECT_EQ(doc->m_final_size, 10000);
    EXPECT_EQ(doc->m_tile_size, 20);

    ui.OnDialog(IDD_MOSAIC_CONDITIONS, [&](CDialog& dlg) {
        // The sliders open at the stored values; Cancel after moving them leaves both sizes as
        // they were.
        EXPECT_EQ(slider(dlg, IDC_MOSAIC_FINAL_SIZE)->GetPos(), 10);
        EXPECT_EQ(slider(dlg, IDC_MOSAIC_TILE_SIZE)->GetPos(), 2);
        UiDriver::SetSliderPos(dlg, IDC_MOSAIC_FINAL_SIZE, 5);
        UiDriver::SetSliderPos(dlg, IDC_MOSAIC_TILE_SIZE, 7);
        UiDriver::PressCancel(dlg);
    });
    ASSERT_TRUE(SendCommand(ID_MOSAIC_CONDITIONS));
    EXPECT_EQ(doc->m_final_size, 10000);
    EXPECT_EQ(doc->m_tile_size, 20);
}

TEST_F(MosaicTest, MaterialDialogStartsUprightAndCancelChangesNothing)
{
    // A random run comes first, so the choice the dialog offers next can be seen not to follow it.
    SolidPhotos({{200, 40, 40}, {40, 40, 200}});
    SetImage(40, 20, {40, 40, 200});
    doc->m_final_size = 40;
    doc->m_tile_size = 10;
    UiDriver ui;
    Run(ui, MOSAIC_RANDOM);
    ASSERT_EQ(doc->m_image->width, 40);
    const std::vector<BYTE> before = ImageBytes();

    // The frame must start with a caption for the check on its removal to mean anything.
    ASSERT_NE(captionStyle, 0u);
    ui.OnDialog(IDD_MOSAIC_MATERIAL, [&](CDialog& dlg) {
        // The last choice is not remembered; the frame waits without its
        // caption.
        EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_MOSAIC_UPRIGHT, IDC_MOSAIC_RANDOM), IDC_MOSAIC_UPRIGHT);
        EXPECT_FALSE(g_pMainFrame->IsWindowEnabled());
        EXPECT_EQ(g_pMainFrame->GetStyle() & WS_CAPTION, 0u);
        UiDriver::PressCancel(dlg);
    });
    ASSERT_TRUE(SendCommand(ID_MOSAIC_RUN));
    // Cancel leaves the image bytes, its size and the messages unchanged.
    EXPECT_EQ(ImageBytes(), before);
    EXPECT_EQ(doc->m_image->width, 40);
    EXPECT_EQ(doc->m_image->height, 20);
    EXPECT_TRUE(ui.MessageTexts().empty());
    ExpectFrameBack();

    // A frame without a caption (full screen) gets none.
    g_pMainFrame->ModifyStyle(WS_CAPTION, 0);
    ui.OnDialog(IDD_MOSAIC_MATERIAL, [](CDialog& dlg) { UiDriver::PressCancel(dlg); });
    ASSERT_TRUE(SendCommand(ID_MOSAIC_RUN));
    EXPECT_EQ(g_pMainFrame->GetStyle() & WS_CAPTION, 0u);
    EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
}

TEST_F(MosaicTest, RunEnabling)
{
    struct Case {
        const char* name;
        int photos;
        bool marked;
        bool image;
        int composite;
        bool enabled;
    };
    // Running needs at least two photos, an image and composite mode 0; the marks make no
    // difference.
    const Case cases[] = {
        {"one photo", 1, true, true, 0, false},
        {"two photos", 2, true, true, 0, true},
        {"two photos marked x", 2, false, true, 0, true},
        {"no image", 2, true, false, 0, false},
        {"composite mode", 2, true, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Rgb> colours(static_cast<size_t>(c.photos), Rgb{10, 20, 30});
        SolidPhotos(colours);
        // The marks cover every photo, all 1 or all 0.
        doc->m_marks.assign(colours.size(), c.marked ? 1 : 0);
        delete doc->m_image;
        doc->m_image = nullptr;
        if (c.image)
            SetImage(40, 20);
        doc->m_composite_mode = static_cast<BYTE>(c.composite);
        EXPECT_EQ(QueryCommandState(ID_MOSAIC_RUN).enabled, c.enabled);
        if (!c.enabled) {
            // Reached anyway, the handler does nothing.
            UiDriver ui;
            // Called directly while disabled, the handler opens no dialog.
            doc->OnRunMosaic();
            EXPECT_TRUE(ui.OpenedDialogs().empty());
        }
    }
    // Composite mode goes back to 0 after the last case set it to 1.
    doc->m_composite_mode = 0;
}

// ---- runs that cannot be completed, and the ending -----------------------------------

TEST_F(MosaicTest, RunsThatCannotBeCompleted)
{
    // Each case prepares the folder and the image, gives the messages expected in order, and says
    // whether the image may change.
    struct Case {
        const char* name;
        std::function<void(MosaicTest&)> prepare;
        std::function<std::vector<std::string>(CVelmoraDoc&)> messages;
        bool imageChanged;
    };
    const Case cases[] = {
        {"narrow target",
         [](MosaicTest& t) {
             t.SolidPhotos({{200, 40, 40}, {40, 40, 200}});
             t.SetImage(1, 200);
             // 1 x 200 at final size 3000 with tiles of 30 gives 0 columns, as in the grid rule.
             t.doc->m_final_size = 3000;
             t.doc->m_tile_size = 30;
         },
         [](CVelmoraDoc&) { return std::vector<std::string>{"画像が細長すぎるため、モザイクを作成できません。"}; },
         false},
        {"a text file among the photos",
         [](MosaicTest& t) {
             WriteBmp(t.folder + "/p0.jpg", 6, 4, [](int, int) { return Rgb{200, 40, 40}; });
             WriteText(t.folder + "/bad.jpg");
             WriteBmp(t.folder + "/p2.jpg", 6, 4, [](int, int) { return Rgb{40, 40, 200}; });
             t.List({"p0.jpg", "bad.jpg", "p2.jpg"});
             // A black tile 1 left by an earlier run; the black cells would
             // take it if it counted.
             CQzImage stale(10, 10, 0, 0, 0);
             // A black tile saved at index 1, the index of bad.jpg, so that tile would match the
             // black cells if it were counted.
             stale.SaveSnapshot(t.doc->GetTilePath(1));
             // 4 x 2 at final size 20 with tiles of 10 gives 2 cells in one row.
             t.SetImage(4, 2, {0, 0, 0});
             t.doc->m_final_size = 20;
             t.doc->m_tile_size = 10;
         },
         [](CVelmoraDoc&) { return std::vector<std::string>{"次のファイルを読み込めませんでした。\nbad.jpg"}; },
         true},
        {"no readable photo",
         [](MosaicTest& t) {
             WriteText(t.folder + "/x.jpg");
             WriteText(t.folder + "/y.jpg");
             t.List({"x.jpg", "y.jpg"});
             t.SetImage(4, 2, {0, 0, 0});
             t.doc->m_final_size = 20;
             t.doc->m_tile_size = 10;
         },
         [](CVelmoraDoc&) { return std::vector<std::string>{"次のファイルを読み込めませんでした。\nx.jpg\ny.jpg"}; },
         false},
        {"a tile that cannot be written",
         [](MosaicTest& t) {
             t.SolidPhotos({{200, 40, 40}, {40, 40, 200}});
             // A directory at tile path 1 makes saving that tile fail.
             QDir().mkpath(QString::fromStdString(t.doc->GetTilePath(1)));
             t.SetImage(4, 2, {0, 0, 0});
             t.doc->m_final_size = 20;
             t.doc->m_tile_size = 10;
         },
         [](CVelmoraDoc& d) { return std::vector<std::string>{"ファイルを保存できませんでした。\n" + d.GetTilePath(1)}; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Directories and files at tile paths 0 to 2 are removed before each case so one case's
        // tiles cannot feed the next.
        for (int i = 0; i < 3; ++i)
            QDir(QString::fromStdString(doc->GetTilePath(i))).removeRecursively();
        for (int i = 0; i < 3; ++i)
            QFile::remove(QString::fromStdString(doc->GetTilePath(i)));
        c.prepare(*this);
        const int w = doc->m_image->width;
        const int h = doc->m_image->height;
        const std::vector<BYTE> before = ImageBytes();

        UiDriver ui;
        // Every message comes before the image shows a result: the photos
        // left out are named first.
        std::vector<std::string> texts;
        // Each message is recorded and answered with OK; checking the width at that moment shows
        // that the messages come before the image is replaced.
        SetMessageBoxAnswerer([&](const std::string& text, const std::string&, UINT) {
            texts.push_back(text);
            EXPECT_EQ(doc->m_image->width, w) << text;
            return IDOK;
        });
        Run(ui, MOSAIC_UPRIGHT);
        EXPECT_EQ(texts, c.messages(*doc));
        if (c.imageChanged) {
            // Both black cells tie between the readable tiles: the first
            // keeps (0, 0), the last takes (1, 0); the stale tile is never
            // used.
            ASSERT_EQ(doc->m_image->width, 20);
            // Pixel (5, 5) lies in the cell at column 0 and (15, 5) in the cell at column 1.
            EXPECT_EQ(PixelAt(*doc->m_image, 5, 5), (Rgb{200, 40, 40}));
            EXPECT_EQ(PixelAt(*doc->m_image, 15, 5), (Rgb{40, 40, 200}));
        } else {
            EXPECT_EQ(doc->m_image->width, w);
            EXPECT_EQ(doc->m_image->height, h);
            EXPECT_EQ(ImageBytes(), before);
        }
        // The narrow target stops before any tile is written or any mean is stored.
        if (std::string(c.name) == "narrow target") {
            EXPECT_FALSE(Exists(doc->GetTilePath(0)));
            EXPECT_TRUE(doc->m_tile_red.empty());
        }
        ExpectFrameBack();
        // In every case the progress ends at 0 with empty text, as no editor view is set.
        EXPECT_EQ(g_pMainFrame->GetProgressPos(), 0);
        EXPECT_EQ(g_pMainFrame->m_wndDlgBar.GetDlgItemTextString(IDC_PROGRESS_TEXT), "");
    }
}

TEST_F(MosaicTest, EditorViewShowsTheResultAndEndsTheProgress)
{
    int shown = 0;
    // A view sink for this test only; TearDown clears it.
    EditorViewSink sink;
    // Called once per run and once per cancel; the width check shows the resize is done before the
    // view is told.
    sink.showResizedImage = [&] {
        // The image already has its new size when the view is told.
        EXPECT_EQ(doc->m_image->width, 40);
        ++shown;
    };
    sink.showImage = [] {};
    SetEditorViewSink(sink);
    ASSERT_TRUE(HasEditorView());

    SolidPhotos({{200, 40, 40}, {40, 40, 200}});
    SetImage(8, 4);
    doc->m_final_size = 40;
    doc->m_tile_size = 10;
    UiDriver ui;
    Run(ui, MOSAIC_UPRIGHT_LEFT);
    EXPECT_EQ(shown, 1);
    // The progress display is left to the view's repaint.
    EXPECT_EQ(g_pMainFrame->GetProgressPos(), 2 + 16);
    // With a view, the run leaves the progress at its end, 2 photos + 2 x 8 cells = 18, with its
    // text still shown.
    EXPECT_EQ(g_pMainFrame->m_wndDlgBar.GetDlgItemTextString(IDC_PROGRESS_TEXT), "処理しています。");

    // Cancel refreshes the view too.
    ui.OnDialog(IDD_MOSAIC_MATERIAL, [](CDialog& dlg) { UiDriver::PressCancel(dlg); });
    // Cancel calls showResizedImage too, bringing the count to 2.
    ASSERT_TRUE(SendCommand(ID_MOSAIC_RUN));
    EXPECT_EQ(shown, 2);
    ExpectFrameBack();
}

} // namespace
