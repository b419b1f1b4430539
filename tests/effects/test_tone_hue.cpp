// Hue gradients and the flips.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EffectTestUtil.h"
#include "effects/HexLattice.h"
#include "platform/gdi/Rgn.h"

using namespace fxtest;

namespace {

using Op = std::function<void(CQzImage&)>;

// The hue replacement of one pixel written out from the rule, for
// comparison with the operations.
Rgb Replace(Rgb p, double hueExpr)
{
    // Luma weights 0.30, 0.59 and 0.11 sum to 1, so a grey pixel p gives y = p, apart from
    // floating rounding.
    const double y = 0.30 * p.r + 0.59 * p.g + 0.11 * p.b;
    // For grey p, u = 0.89p - 0.89p and v = 0.70p - 0.70p are both zero, so s is 0 and no hue can
    // move the pixel.
    const double u = 0.89 * p.b - (0.30 * p.r + 0.59 * p.g);
    const double v = 0.70 * p.r - 0.59 * p.g - 0.11 * p.b;
    // s is the chroma magnitude; it and the luma are both clamped to 0..255 before the hue is
    // applied.
    double s = std::sqrt(u * u + v * v);
    const double yc = std::min(255.0, std::max(0.0, y));
    s = std::min(255.0, std::max(0.0, s));
    // The hue expression is truncated toward zero, not floored: -179.5 becomes -179 and 180.5
    // becomes 180.
    const int hd = static_cast<int>(hueExpr);
    // Whole degrees to radians; the last factor is 1/180.
    const double h = hd * 3.14159265358979 * 0.005555555555555556;
    // Each channel is truncated to int before it is clamped to 0..255, so 127.99 gives 127.
    auto tc = [](double x) {
        const int t = static_cast<int>(x);
        return t < 0 ? 0 : (t > 255 ? 255 : t);
    };
    // Red follows the sine and blue the cosine of the hue. Green is chosen so that 0.30r + 0.59g +
    // 0.11b stays at yc before truncation, and the last factor is 1/0.59.
    return Rgb{tc(yc + s * std::sin(h)),
               tc(yc + s * (-0.30 * std::sin(h) - 0.11 * std::cos(h)) * 1.6949152542372883),
               tc(yc + s * std::cos(h))};
}

}  // namespace

// Interval 10 and base 0 give a hue of 10 * y * 0.1, that is y degrees, so rows 0 to 3 take 0, 1,
// 2 and 3 degrees. All pixels of a row share one hue, so column 2 stands for its row.
TEST(HueGradients, HorizontalRowsFromTheRule)
{
    auto img = Solid(3, 4, {200, 100, 50});
    img->HueGradientHorizontal(10, 0);
    const Rgb want[4] = {{124, 104, 230}, {126, 103, 230}, {128, 102, 230}, {130, 101, 230}};
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(Get(*img, img->pixels, 2, y), want[y]) << "row " << y;
    // With base -180, row 1 gets -180 + 10 * 1 * 0.1 = -179 degrees.
    img->HueGradientHorizontal(10, -180);
    EXPECT_EQ(Get(*img, img->pixels, 0, 1), (Rgb{122, 145, 18}));
}

TEST(HueGradients, TruncationTowardZero)
{
    auto img = Solid(1, 2, {200, 100, 50});
    // Row 1 with interval 5 and base -180 gives -179.5, which truncation turns into -179 rather
    // than -180.
    img->HueGradientHorizontal(5, -180);
    EXPECT_EQ(Get(*img, img->pixels, 0, 1), Replace({200, 100, 50}, -179));
    // Base 180 gives 180.5 on row 1, which truncates to 180.
    img->HueGradientHorizontal(5, 180);
    EXPECT_EQ(Get(*img, img->pixels, 0, 1), Replace({200, 100, 50}, 180));
    // Interval 1: ten rows share one whole-degree hue.
    auto tall = Solid(1, 12, {30, 160, 90});
    tall->HueGradientHorizontal(1, 0);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(Get(*tall, tall->pixels, 0, y), Get(*tall, tall->pixels, 0, 0));
    // Row 10 reaches 1 * 10 * 0.1 = 1.0, the first whole degree.
    EXPECT_EQ(Get(*tall, tall->pixels, 0, 10), Replace({30, 160, 90}, 1));
}

// Every mode against the rule on a noise image, plus its progress.
TEST(HueGradients, EveryModeFollowsItsExpression)
{
    // The expressions below use (4, 3), the integer halves of W and H, as the centre.
    const int W = 9, H = 6;
    struct Case {
        std::string name;
        Op op;
        std::function<double(int, int)> hue;
    } cases[] = {
        {"horizontal", [](CQzImage& i) { i.HueGradientHorizontal(7, 20); }, [](int, int y) { return 20 + 7 * y * 0.1; }},
        {"vertical", [](CQzImage& i) { i.HueGradientVertical(13, -40); }, [](int x, int) { return -40 + 13 * x * 0.1; }},
        {"left diagonal", [](CQzImage& i) { i.HueGradientLeftDiagonal(30, 5); },
         [](int x, int y) { return 5 + 30 * (x + y) * 0.1; }},
        {"right diagonal", [](CQzImage& i) { i.HueGradientRightDiagonal(30, 5); },
         [](int x, int y) { return 5 + 30 * (x - y) * 0.1; }},
        {"concentric", [](CQzImage& i) { i.HueGradientConcentric(25, 0); },
         [](int x, int y) {
             // Concentric takes the Euclidean distance from (4, 3) truncated to whole pixels. For
             // example, (6, 5) is 2.83 away, so d = 2 and the hue is 25 * 2 * 0.1 = 5 degrees.
             const int d = static_cast<int>(std::sqrt(double((4 - x) * (4 - x) + (3 - y) * (3 - y))));
             return 0 + 25 * d * 0.1;
         }},
        {"rotation", [](CQzImage& i) { i.HueGradientRotation(15, 10); },
         [](int x, int y) {
             // Rotation scales the atan2 of the offsets to the centre by 360/pi; the centre pixel
             // itself counts as angle 0.
             const double a = (x == 4 && y == 3) ? 0.0 : std::atan2(4 - x, 3 - y) * 360 / 3.14159265358979;
             return 10 + 15 * a * 0.1;
         }},
    };
    for (const Case& c : cases) {
        // Each case makes its own sink, and the test expects its position to reach H = 6, one step
        // per row.
        CountingSink sink;
        // The expected values are computed from srcPixels after the operation has run, so the
        // check relies on the operation writing only pixels.
        auto img = Noise(W, H, 21);
        c.op(*img);
        EXPECT_EQ(sink.pos, H) << c.name;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(Get(*img, img->pixels, x, y), Replace(Get(*img, img->srcPixels, x, y), c.hue(x, y)))
                    << c.name << " at " << x << "," << y;
    }
}

TEST(HueGradients, CentresTakeTheBaseHue)
{
    // On a 101 x 101 picture the centre falls exactly on pixel (50, 50).
    auto img = Solid(101, 101, {200, 100, 50});
    img->HueGradientConcentric(10, 30);
    // At the centre the distance is 0, so the pixel takes the base hue of 30.
    EXPECT_EQ(Get(*img, img->pixels, 50, 50), Replace({200, 100, 50}, 30));
    // (51, 51) lies sqrt(2) = 1.41 away, which truncates to 1, the same as (51, 50).
    EXPECT_EQ(Get(*img, img->pixels, 51, 51), Get(*img, img->pixels, 51, 50));
    img->HueGradientRotation(5, 30);
    EXPECT_EQ(Get(*img, img->pixels, 50, 50), Replace({200, 100, 50}, 30));
    // (50, 10) lies straight along y from the centre: atan2(0, 40) = 0, so the base 30 stays.
    EXPECT_EQ(Get(*img, img->pixels, 50, 10), Replace({200, 100, 50}, 30));
    // For (20, 50), atan2(30, 0) = pi/2, which 360/pi scales to 180, and 30 + 5 * 180 * 0.1 = 120.
    EXPECT_EQ(Get(*img, img->pixels, 20, 50), Replace({200, 100, 50}, 120));
}

TEST(HueGradients, BlackStaysBlackGreyStaysGrey)
{
    // Modes 0 to 5 are the six gradients, and mode 6 is the hexagon lattice.
    for (int mode = 0; mode < 7; ++mode) {
        auto img = GreyRows({{0, 0, 128}, {255, 40, 0}});
        switch (mode) {
        case 0: img->HueGradientHorizontal(10, 0); break;
        case 1: img->HueGradientVertical(10, 0); break;
        case 2: img->HueGradientLeftDiagonal(10, 0); break;
        case 3: img->HueGradientRightDiagonal(10, 0); break;
        case 4: img->HueGradientConcentric(10, 0); break;
        case 5: img->HueGradientRotation(10, 0); break;
        default: img->HueGradientHexagon(5, 10, 0); break;
        }
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const Rgb s = Get(*img, img->srcPixels, x, y);
                const Rgb p = Get(*img, img->pixels, x, y);
                // A black source has y = 0 and s = 0, so every hue must leave it exactly black.
                if (s.r == 0) {
                    EXPECT_EQ(p, (Rgb{0, 0, 0})) << mode;
                } else if (mode != 6 || p != s) {
                    EXPECT_LE(std::abs(p.r - s.r), 1) << mode;
                    EXPECT_LE(std::abs(p.g - s.g), 1) << mode;
                    EXPECT_LE(std::abs(p.b - s.b), 1) << mode;
                }
            }
    }
}

TEST(HueHexagon, CellsTurnAroundTheirCentresAndLeaveTheNotch)
{
    CountingSink sink;
    auto img = Noise(100, 100, 4);
    // Side 20, factor 5 and base 0 are used on a 100 x 100 noise picture.
    img->HueGradientHexagon(20, 5, 0);
    EXPECT_EQ(sink.pos, 8 * 17);  // eight bands, each the row step
    // (5, 5) lies in the first cell of the first pass (centre (-10, -2)),
    // (20, 20) in the first cell of the second pass (centre (20, 15)).
    const Rgb s = Get(*img, img->srcPixels, 5, 5);
    // The argument order is factor, base, source red, green and blue, the cell centre, then the
    // point. The centre (-10, -2) lies outside the picture, but its cell still reaches (5, 5).
    const COLORREF c = CQzImage::HueRotatePixel(5, 0, s.r, s.g, s.b, -10, -2, 5, 5);
    EXPECT_EQ(Get(*img, img->pixels, 5, 5), (Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}));
    const Rgb t = Get(*img, img->srcPixels, 20, 20);
    // (20, 20) turns around the second pass's first centre, (20, 15).
    const COLORREF d = CQzImage::HueRotatePixel(5, 0, t.r, t.g, t.b, 20, 15, 20, 20);
    EXPECT_EQ(Get(*img, img->pixels, 20, 20), (Rgb{GetRValue(d), GetGValue(d), GetBValue(d)}));
    // The notch of row 32 keeps what pixels held.
    for (int x = 90; x < 100; ++x)
        EXPECT_EQ(Get(*img, img->pixels, x, 32), Get(*img, img->srcPixels, x, 32)) << x;
}

// On pictures large enough for the row threads, with rows that do not divide
// into their runs, and on one-column and one-row pictures, the pixels of the
// plain walk: every cell in the lattice's order, every point of its box
// tested against its region, each turned by HueRotatePixel.
TEST(HueHexagon, SharedRowsGiveThePlainWalk)
{
    // The cases cover odd sizes, a negative factor, and a single column or a single row of 66001
    // pixels.
    for (auto [w, h, side, factor, base] :
         {std::tuple{331, 211, 13, -7, 40}, {263, 257, 5, 10, 0}, {1, 66001, 4, 3, 0}, {66001, 1, 20, 5, 10}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h << " side " << side);
        auto img = Noise(w, h, static_cast<unsigned>(w * 3 + h));
        // The expected layer starts from the pixels before the call, so points that no cell covers
        // keep those bytes.
        std::vector<BYTE> plain = Bytes(*img, img->pixels);
        // The lattice gets the same side and size as the operation. Its first callback is ignored
        // here, and the second visits each cell in order.
        const qzfx::HexLattice lattice(side, w, h);
        lattice.ForEachCell([](int) {}, [&](const qzfx::HexLattice::Cell& cell) {
            CRgn rgn;
            // The six corners form a polygon region, and PtInRegion decides each point of the
            // cell's box.
            ASSERT_TRUE(rgn.CreatePolygonRgn(cell.corners, 6, ALTERNATE));
            // The box is clamped to the picture because cells may start outside it, as the centre
            // (-10, -2) above shows.
            for (int y = std::max(cell.yFrom, 0); y <= std::min(cell.yTo, h - 1); ++y)
                for (int x = std::max(cell.xFrom, 0); x <= std::min(cell.xTo, w - 1); ++x) {
                    if (!rgn.PtInRegion(x, y))
                        continue;
                    const Rgb s = Get(*img, img->srcPixels, x, y);
                    const COLORREF c =
                        CQzImage::HueRotatePixel(factor, base, s.r, s.g, s.b, cell.centre.x, cell.centre.y, x, y);
                    // The layer holds 3 bytes per pixel in blue, green, red order, with rows w * 3
                    // bytes apart. A point inside two regions keeps the later cell's colour.
                    BYTE* o = plain.data() + (static_cast<size_t>(y) * w + x) * 3;
                    o[0] = GetBValue(c);
                    o[1] = GetGValue(c);
                    o[2] = GetRValue(c);
                }
        });
        img->HueGradientHexagon(side, factor, base);
        // The layers must match byte for byte, including the points no cell covered.
        EXPECT_EQ(Bytes(*img, img->pixels), plain);
    }
}

TEST(HueHexagon, SideBelowTwoOnlyAllocates)
{
    for (int side : {0, 1}) {
        auto img = Solid(6, 5, {10, 200, 30});
        // Freeing the pixel layer first means the call must allocate a new one.
        CQzImage::FreeLayer(img->pixels);
        img->HueGradientHexagon(side, 5, 0);
        ASSERT_NE(img->pixels, nullptr);
        // The newly allocated layer is expected to read black at (3, 3), not the solid's colour.
        EXPECT_EQ(Get(*img, img->pixels, 3, 3), (Rgb{0, 0, 0}));
    }
}

TEST(HueRotatePixel, AngleAroundTheCentre)
{
    // Left of the centre the angle is 180 degrees: factor 5 turns it by 90.
    const COLORREF c = CQzImage::HueRotatePixel(5, 0, 200, 100, 50, 10, 10, 0, 10);
    const Rgb w = Replace({200, 100, 50}, 90);
    EXPECT_EQ((Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}), w);
    // At the centre itself the angle is 0, so only the base 0 applies.
    const COLORREF same = CQzImage::HueRotatePixel(5, 0, 200, 100, 50, 10, 10, 10, 10);
    const Rgb w0 = Replace({200, 100, 50}, 0);
    EXPECT_EQ((Rgb{GetRValue(same), GetGValue(same), GetBValue(same)}), w0);
}

TEST(Flips, MirrorAndRestore)
{
    CountingSink sink;
    auto img = Noise(5, 3, 9);
    // FlipVertical reads srcPixels, and row y takes source row 2 - y.
    img->FlipVertical();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Get(*img, img->pixels, x, y), Get(*img, img->srcPixels, x, 2 - y));
    // FlipHorizontal also starts from srcPixels, not from the vertical flip, so column x takes
    // source column 4 - x.
    img->FlipHorizontal();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Get(*img, img->pixels, x, y), Get(*img, img->srcPixels, 4 - x, y));
    // Two flips of 3 rows each advance the sink by 6.
    EXPECT_EQ(sink.pos, 6);
    // Twice restores; a one-row image is unchanged by the vertical flip.
    const auto before = Bytes(*img, img->srcPixels);
    img->FlipHorizontal();
    // Making the mirrored picture the source lets the second flip mirror it back to the original.
    img->CopyPixelsToSource();
    img->FlipHorizontal();
    EXPECT_EQ(Bytes(*img, img->pixels), before);
    auto row = Noise(4, 1, 2);
    // With one row, row 0 maps onto itself.
    row->FlipVertical();
    EXPECT_EQ(Bytes(*row, row->pixels), Bytes(*row, row->srcPixels));
}
