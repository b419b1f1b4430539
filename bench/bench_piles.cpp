// Speed of the piles, rolls, edges, thumbnails and flips on a 4000 x 3000
// image: PileHorizontalFromStart(100, 10, 1, 1), PileVerticalFromEnd(100, 10,
// 50, 1), RollHorizontal and RollVertical with the arguments their commands
// compute at the roll dialog's opening settings (shade 0, angle 0),
// EdgeShaded(1, -50) (the edge command's opening settings),
// ThumbnailKaleidoscope(10), FlipVertical and FlipHorizontal; and repaints of
// the pile dialog (every mode), the roll dialog (both rolls) and the
// random-shape dialog (both shapes, finest) on the same image. bench/piles.sh runs this program and ImageMagick in one go and
// prints the ratios.
//
// With PILES_DIR set, the input and our flips, edges and one unmirrored tile
// of the kaleidoscope thumbnail are written there as PPM files first, so the
// script can compare ImageMagick's outputs with ours.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchPicture.h"
#include "bench/BenchRepaint.h"
#include "dialogs/texture/PileDlg.h"
#include "dialogs/texture/RandomPolygonDlg.h"
#include "dialogs/texture/RollDlg.h"
#include "image/QzImage.h"
#include "platform/ui/Ui.h"

namespace {

using benchpic::Image;

using benchpic::kW;
using benchpic::kH;

// The picture back at full size from the source copy (after a roll has
// replaced the current layer by a narrower or lower one).
void Restore(CQzImage& img)
{
    img.width = kW;
    img.height = kH;
    CQzImage::FreeLayer(img.pixels);
    img.pixels = CQzImage::AllocLayer(kW, kH, false);
    std::copy(img.srcPixels, img.srcPixels + static_cast<size_t>(img.Stride()) * kH, img.pixels);
}

// Columns x0 .. x0 + w - 1 of stored rows y0 .. y0 + h - 1 of a layer as a
// binary PPM, top row first.
void WritePpm(const std::string& path, const CQzImage& img, const BYTE* layer, int x0, int y0, int w, int h)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    std::string row(static_cast<size_t>(w) * 3, '\0');
    for (int y = y0 + h - 1; y >= y0; --y) {
        const BYTE* p = layer + static_cast<size_t>(y) * img.Stride() + 3 * static_cast<size_t>(x0);
        for (int x = 0; x < w; ++x) {
            row[3 * x] = static_cast<char>(p[3 * x + 2]);
            row[3 * x + 1] = static_cast<char>(p[3 * x + 1]);
            row[3 * x + 2] = static_cast<char>(p[3 * x]);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    std::fclose(f);
}

void WritePpm(const std::string& path, const CQzImage& img, const BYTE* layer)
{
    WritePpm(path, img, layer, 0, 0, img.width, img.height);
}

// The roll commands' arguments for a shade and an angle of the dialog.
double RollShade(int shade, int side) { return (-static_cast<double>(shade) / side) * 30; }
int RollTurn(int angle, int side) { return static_cast<int>(angle * side * 0.002777777777777778); }

#define PILES_BENCH(name, call)                  \
    void name(benchmark::State& state)           \
    {                                            \
        CQzImage& img = Image();                 \
        for (auto _ : state)                     \
            call;                                \
    }                                            \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)

PILES_BENCH(BM_PileHorizontalFromStart, img.PileHorizontalFromStart(100, 10, 1, 1));
PILES_BENCH(BM_PileVerticalFromEnd, img.PileVerticalFromEnd(100, 10, 50, 1));
PILES_BENCH(BM_EdgeShaded, img.EdgeShaded(1, -50));
PILES_BENCH(BM_ThumbnailKaleidoscope10, img.ThumbnailKaleidoscope(10));
PILES_BENCH(BM_FlipVertical, img.FlipVertical());
PILES_BENCH(BM_FlipHorizontal, img.FlipHorizontal());

// A roll narrows (lowers) the image: each run starts again from the full
// size, which costs only two stores (the roll itself reads the source layer
// and builds its own new layer).
void BM_RollHorizontal(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state) {
        img.width = kW;
        img.RollHorizontal(RollShade(0, kW), RollTurn(0, kW));
    }
    Restore(img);
}
BENCHMARK(BM_RollHorizontal)->Unit(benchmark::kMillisecond);

void BM_RollVertical(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state) {
        img.height = kH;
        img.RollVertical(RollShade(0, kH), RollTurn(0, kH));
    }
    Restore(img);
}
BENCHMARK(BM_RollVertical)->Unit(benchmark::kMillisecond);

// One repaint of an open dialog: thumbnail, frame, region and preview, after
// setup has set its members and, once it is open, opened has set its
// controls.
template <class Dlg>
void DialogRepaint(benchmark::State& state, const std::function<void(Dlg&)>& setup,
                   const std::function<void(CDialog&)>& opened = {})
{
    Image();
    Dlg dlg;
    setup(dlg);
    benchpic::TimeRepaints(state, dlg, opened);
}

void BM_PileDialogRepaint(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    DialogRepaint<CPileDlg>(state, [mode](CPileDlg& d) { d.m_mode = mode; });
}
BENCHMARK(BM_PileDialogRepaint)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

void BM_RollDialogRepaint(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    DialogRepaint<CRollDlg>(state, [mode](CRollDlg& d) { d.m_mode = mode; });
}
BENCHMARK(BM_RollDialogRepaint)->DenseRange(1, 2)->Unit(benchmark::kMillisecond);

// The random-shape dialog as its commands open it on the image (fineness
// min(W, H) div 25 .. min(W, H) div 2), slider at the finest end: triangles
// (mode 0) and quadrilaterals (mode 1).
void BM_RandomPolygonDialogRepaintFinest(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const int m = std::min(kW, kH);
    DialogRepaint<CRandomPolygonDlg>(
        state,
        [mode, m](CRandomPolygonDlg& d) {
            d.m_mode = mode;
            d.m_imageWidth = kW;
            d.m_imageHeight = kH;
            d.m_minFineness = m / 25;
            d.m_maxFineness = m / 2;
        },
        [m](CDialog& d) { static_cast<CSliderCtrl*>(d.GetDlgItem(1066))->SetPos(m / 2); });
}
BENCHMARK(BM_RandomPolygonDialogRepaintFinest)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    CQzImage* img = &Image();
    if (const char* env = std::getenv("PILES_DIR")) {
        const std::string dir(env);
        WritePpm(dir + "/in.ppm", *img, img->srcPixels);
        img->FlipVertical();
        WritePpm(dir + "/flip.ppm", *img, img->pixels);
        img->FlipHorizontal();
        WritePpm(dir + "/flop.ppm", *img, img->pixels);
        img->EdgeShaded(1, -50);
        WritePpm(dir + "/edge.ppm", *img, img->pixels);
        // The reduced picture stands unmirrored in the second tile of the
        // second row of tiles (counted from the bottom, as stored).
        img->ThumbnailKaleidoscope(10);
        const int w1 = kW / 10, h1 = kH / 10;
        WritePpm(dir + "/thumb.ppm", *img, img->pixels, w1, h1, w1, h1);
        Restore(*img);
    }
    SetPreviewImageSource([img] { return img; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetPreviewImageSource({});
    return 0;
}
