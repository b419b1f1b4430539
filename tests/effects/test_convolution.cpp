// Convolution engine: the four operations against a plain per-pixel model of
// the rule (reflection, truncating division, the nine-rectangle order of the
// in-place pass) on small images and on images large enough to be shared
// among the row threads (odd sizes, several row blocks, smaller than the
// kernel), the median against a plain loop, the kernels of the blur family
// and the progress steps, one per interior row.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <tuple>
#include <random>
#include <vector>

#include "effects/EffectCommon.h"
#include "image/QzImage.h"
#include "tests/effects/EffectTestUtil.h"

using namespace fxtest;

namespace {

// Reflected at the edges, and kept inside an image smaller than the kernel.
int RefReflect(int c, int n)
{
    c = c < 0 ? -c : (c > n - 1 ? 2 * (n - 1) - c : c);
    return c < 0 ? 0 : (c > n - 1 ? n - 1 : c);
}

// One channel sum of the pixel (x, y) of a layer, read as it is now.
int RefSum(const CQzImage& img, const BYTE* layer, const std::vector<short>& k, int n, int x, int y, int ch)
{
    const int h = (n - 1) / 2;
    int s = 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const int sx = RefReflect(x - h + c, img.width);
            const int sy = RefReflect(y - h + r, img.height);
            s += k[r * n + c] * layer[sy * img.Stride() + sx * 3 + ch];
        }
    return s;
}

int Clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

enum class Op { Plain, Inverted, Unsharp };

std::vector<BYTE> RefConvolve(const CQzImage& img, const std::vector<short>& k, int n, int d, Op op, float amount = 0)
{
    std::vector<BYTE> out(img.LayerSize(), 0);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                const int q = RefSum(img, img.srcPixels, k, n, x, y, ch) / d;
                int v = Clamp(q);
                if (op == Op::Inverted)
                    v = Clamp(255 - q);
                if (op == Op::Unsharp) {
                    const double s = img.srcPixels[y * img.Stride() + x * 3 + ch];
                    const double kk = amount;
                    const double m = (1 + kk) * s - kk * q;
                    v = Clamp(static_cast<int>(m));
                }
                out[y * img.Stride() + x * 3 + ch] = static_cast<BYTE>(v);
            }
    return out;
}

// The in-place pass: interior rows upward, then the eight border rectangles,
// each pixel reading the layer as it is at that moment.
std::vector<BYTE> RefConvolveOver(const CQzImage& img, const std::vector<short>& k, int n, int d)
{
    std::vector<BYTE> buf(img.overPixels, img.overPixels + img.LayerSize());
    const int h = (n - 1) / 2, W = img.width, H = img.height;
    auto rect = [&](int y0, int y1, int x0, int x1) {
        y0 = std::max(y0, 0);
        x0 = std::max(x0, 0);
        y1 = std::min(y1, H - 1);
        x1 = std::min(x1, W - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                int q[3];
                for (int ch = 0; ch < 3; ++ch)
                    q[ch] = RefSum(img, buf.data(), k, n, x, y, ch) / d;
                for (int ch = 0; ch < 3; ++ch)
                    buf[y * img.Stride() + x * 3 + ch] = static_cast<BYTE>(Clamp(q[ch]));
            }
    };
    rect(h, H - h - 1, h, W - h - 1);
    rect(H - h, H - 1, W - h, W - 1);
    rect(h, H - h - 1, W - h, W - 1);
    rect(H - h, H - 1, h, W - h - 1);
    rect(0, h - 1, 0, h - 1);
    rect(h, H - h - 1, 0, h - 1);
    rect(0, h - 1, h, W - h - 1);
    rect(0, h - 1, W - h, W - 1);
    rect(H - h, H - 1, 0, h - 1);
    return buf;
}

std::vector<short> RandomKernel(std::mt19937& gen, int n, int lo, int hi)
{
    std::uniform_int_distribution<int> dist(lo, hi);
    std::vector<short> k(n * n);
    for (auto& v : k)
        v = static_cast<short>(dist(gen));
    return k;
}

std::vector<BYTE> Layer(const CQzImage& img, const BYTE* p) { return std::vector<BYTE>(p, p + img.LayerSize()); }

// One image and kernel for the four operations against the model.
struct ModelCase {
    std::string name;
    int w, h;
    unsigned seed;   // of the noise image
    int n;
    std::vector<short> k;
    int divisor;
    float amount;    // of the unsharp mask
    int passes;      // of the in-place pass, each reading the one before
};

std::vector<ModelCase> ModelCases()
{
    std::vector<ModelCase> cases;
    // Random kernels from small to extreme cells, divisors of either sign.
    std::mt19937 gen(7);
    const struct {
        int w, h, n, lo, hi, d;
    } small[] = {
        {23, 17, 3, -20, 20, 7},   {23, 17, 5, -20, 20, 13},   {31, 12, 7, -9, 30, 50},
        {14, 19, 9, -5, 5, 1},     {25, 21, 11, -20, 20, 97},  {10, 10, 11, 0, 9, 472},
        {12, 11, 11, -32768, 32767, 3}, {16, 9, 3, -32768, 32767, -5}, {40, 40, 11, 0, 20, 1},
    };
    for (const auto& c : small) {
        const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h) + " n=" + std::to_string(c.n) +
                                 " d=" + std::to_string(c.d);
        cases.push_back({name, c.w, c.h, static_cast<unsigned>(c.w * 131 + c.n), c.n, RandomKernel(gen, c.n, c.lo, c.hi),
                         c.d, 1.7f, 1});
    }
    // The blur kernels and heavy, negative and zero cells (sums leave 0..255
    // both ways and the 32-bit path is taken) on sizes large enough for the
    // row threads with each kernel, wide enough for several rows of the
    // in-place pass under way at once, taller than one block of rows, odd
    // widths and heights, and smaller than the kernel.
    struct Kernel {
        const char* name;
        int n;
        std::vector<short> k;
        int divisor;
    };
    std::vector<Kernel> kernels;
    for (int n : {3, 11}) {
        std::vector<short> k(static_cast<size_t>(n) * n);
        const int sum = CQzImage::BlurKernel(n, k.data());
        kernels.push_back({n == 3 ? "blur 3" : "blur 11", n, k, sum});
    }
    std::mt19937 mixedGen(7);
    std::vector<short> mixed(121);
    for (short& v : mixed)
        v = static_cast<short>(static_cast<int>(mixedGen() % 401) - 150);
    for (int i = 0; i < 121; i += 5)
        mixed[i] = 0;
    kernels.push_back({"mixed 11", 11, mixed, 97});
    const struct {
        int w, h;
    } large[] = {{389, 307}, {1031, 37}, {131, 97}, {61, 541}, {7, 300}, {4, 5}, {1, 1}};
    for (const Kernel& kc : kernels)
        for (const auto& sz : large)
            cases.push_back({std::string(kc.name) + " on " + std::to_string(sz.w) + " x " + std::to_string(sz.h), sz.w,
                             sz.h, static_cast<unsigned>(sz.w * 31 + sz.h), kc.n, kc.k, kc.divisor, 1.5f, 2});
    return cases;
}

}  // namespace

TEST(Convolution, IssueExampleInPlaceAndPlain)
{
    const std::vector<int> row{10, 20, 30, 40, 50};
    auto img = GreyRows({row, row, row});
    std::vector<short> k(9, 0);
    k[1 * 3 + 0] = 1;   // cell (r = 1, c = 0): the pixel to the left

    img->Convolve(k.data(), 3, 1);
    EXPECT_EQ(RedRows(*img, img->pixels),
              (std::vector<std::vector<int>>{{20, 10, 20, 30, 40}, {20, 10, 20, 30, 40}, {20, 10, 20, 30, 40}}));

    img->CopySourceToOver();
    img->ConvolveOver(k.data(), 3, 1);
    EXPECT_EQ(RedRows(*img, img->overPixels),
              (std::vector<std::vector<int>>{{20, 20, 20, 20, 20}, {10, 10, 10, 10, 10}, {10, 10, 10, 10, 40}}));
}

TEST(Convolution, MatchesPerPixelModelForEverySize)
{
    for (const ModelCase& c : ModelCases()) {
        SCOPED_TRACE(c.name);
        auto img = Noise(c.w, c.h, c.seed);
        img->Convolve(c.k.data(), c.n, c.divisor);
        EXPECT_EQ(Layer(*img, img->pixels), RefConvolve(*img, c.k, c.n, c.divisor, Op::Plain));
        img->ConvolveInverted(c.k.data(), c.n, c.divisor);
        EXPECT_EQ(Layer(*img, img->pixels), RefConvolve(*img, c.k, c.n, c.divisor, Op::Inverted));
        img->UnsharpMask(c.k.data(), c.n, c.divisor, c.amount);
        EXPECT_EQ(Layer(*img, img->pixels), RefConvolve(*img, c.k, c.n, c.divisor, Op::Unsharp, c.amount));
        img->CopySourceToOver();
        for (int pass = 0; pass < c.passes; ++pass) {
            const std::vector<BYTE> expect = RefConvolveOver(*img, c.k, c.n, c.divisor);
            img->ConvolveOver(c.k.data(), c.n, c.divisor);
            EXPECT_EQ(Layer(*img, img->overPixels), expect) << "pass " << pass;
        }
        img->FreeOver();
    }
}

TEST(Convolution, EdgeCases)
{
    auto img = Noise(9, 7, 3);
    std::vector<short> id(9, 0);
    id[4] = 1;
    img->Convolve(id.data(), 3, 1);
    EXPECT_EQ(Bytes(*img, img->pixels), Bytes(*img, img->srcPixels));
    img->UnsharpMask(id.data(), 3, 1, 0.0f);
    EXPECT_EQ(Bytes(*img, img->pixels), Bytes(*img, img->srcPixels));

    std::vector<short> zero(9, 0);
    img->Convolve(zero.data(), 3, 1);
    for (BYTE b : Bytes(*img, img->pixels))
        ASSERT_EQ(b, 0);
    img->ConvolveInverted(zero.data(), 3, 1);
    for (BYTE b : Bytes(*img, img->pixels))
        ASSERT_EQ(b, 255);

    // Sums divide toward zero: -7 / 2 = -3 gives 0, 600 / 2 = 300 gives 255.
    auto one = Solid(4, 4, Rgb{7, 100, 0});
    std::vector<short> neg(9, 0);
    neg[4] = -1;
    one->Convolve(neg.data(), 3, 2);
    EXPECT_EQ(Get(*one, one->pixels, 1, 1), (Rgb{0, 0, 0}));
    std::vector<short> six(9, 0);
    six[4] = 6;
    one->Convolve(six.data(), 3, 2);
    EXPECT_EQ(Get(*one, one->pixels, 1, 1), (Rgb{21, 255, 0}));

    // The left edge reads column 1 in place of column -1, the right edge
    // column W-2 in place of column W.
    auto ramp = GreyRows({{0, 10, 20, 30}, {0, 10, 20, 30}, {0, 10, 20, 30}});
    std::vector<short> left(9, 0), right(9, 0);
    left[3] = 1;
    right[5] = 1;
    ramp->Convolve(left.data(), 3, 1);
    EXPECT_EQ(Get(*ramp, ramp->pixels, 0, 1).r, 10);
    ramp->Convolve(right.data(), 3, 1);
    EXPECT_EQ(Get(*ramp, ramp->pixels, 3, 1).r, 20);

    // Flat area: the unsharp mask of amount 1 with the blur kernel keeps it.
    auto flat = Solid(12, 12, Rgb{90, 140, 200});
    short blur[9];
    const int sum = CQzImage::BlurKernel(3, blur);
    flat->UnsharpMask(blur, 3, sum, 1.0f);
    EXPECT_EQ(Get(*flat, flat->pixels, 5, 5), (Rgb{90, 140, 200}));
}

TEST(Convolution, InPlaceBlurDiffersFromPlainButRepeats)
{
    auto img = Noise(20, 15, 11);
    short k[9];
    const int sum = CQzImage::BlurKernel(3, k);
    img->Convolve(k, 3, sum);
    img->CopySourceToOver();
    img->ConvolveOver(k, 3, sum);
    const auto first = Layer(*img, img->overPixels);
    EXPECT_NE(Bytes(*img, img->overPixels), Bytes(*img, img->pixels));
    img->CopySourceToOver();
    img->ConvolveOver(k, 3, sum);
    EXPECT_EQ(Layer(*img, img->overPixels), first);
}

TEST(Convolution, Kernels)
{
    const int sizes[] = {3, 5, 7, 9, 11};
    const int sums[] = {64, 156, 264, 376, 472};
    for (int i = 0; i < 5; ++i) {
        std::vector<short> k(sizes[i] * sizes[i]);
        EXPECT_EQ(CQzImage::BlurKernel(sizes[i], k.data()), sums[i]);
        EXPECT_EQ(k[(sizes[i] / 2) * sizes[i] + sizes[i] / 2], 8);
    }
    short k11[121];
    CQzImage::BlurKernel(11, k11);
    EXPECT_EQ(std::vector<short>(k11 + 55, k11 + 66), (std::vector<short>{3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3}));
    EXPECT_EQ(k11[0], 1);
    EXPECT_EQ(k11[120], 1);

    short s[9];
    EXPECT_EQ(CQzImage::SharpenKernel(2, s), 4);
    EXPECT_EQ(s[4], 12);
    EXPECT_EQ(s[0], -1);

    struct Motion {
        int d, div;
        std::vector<int> cells;
    };
    const Motion motions[] = {
        {0, 2, {5 * 11 + 0, 5 * 11 + 10}}, {1, 2, {0 * 11 + 5, 10 * 11 + 5}},
        {2, 2, {0, 120}},                  {3, 2, {10, 110}},
        {4, 4, {0, 10, 110, 120}},         {5, 4, {5, 55, 65, 115}},
    };
    for (const Motion& m : motions) {
        short k[121];
        EXPECT_EQ(CQzImage::MotionBlurKernel(m.d, k), m.div);
        std::vector<int> ones;
        for (int i = 0; i < 121; ++i) {
            if (k[i] == 1)
                ones.push_back(i);
            else
                EXPECT_EQ(k[i], 0);
        }
        EXPECT_EQ(ones, m.cells) << "direction " << m.d;
    }

    short grid[121], kernel[121];
    for (int i = 0; i < 121; ++i)
        grid[i] = static_cast<short>(i);
    CQzImage::CustomFilterKernel(grid, kernel);
    EXPECT_EQ(kernel[0], 110);    // grid row 10 becomes kernel row 0
    EXPECT_EQ(kernel[120], 10);
}

TEST(Convolution, MotionBlurOfOneWhiteColumn)
{
    auto img = Solid(21, 12, Rgb{0, 0, 0});
    for (int y = 0; y < 12; ++y) {
        Set(*img, img->pixels, 10, y, Rgb{255, 255, 255});
        Set(*img, img->srcPixels, 10, y, Rgb{255, 255, 255});
    }
    img->ApplyMotionBlur(0);
    EXPECT_EQ(Get(*img, img->pixels, 5, 6).r, 127);
    EXPECT_EQ(Get(*img, img->pixels, 15, 6).r, 127);
    EXPECT_EQ(Get(*img, img->pixels, 10, 6).r, 0);
    EXPECT_EQ(Get(*img, img->pixels, 9, 6).r, 0);
}

TEST(Convolution, StrongBlurRunsThroughTheOverLayer)
{
    auto img = Noise(16, 14, 5);
    auto ref = Noise(16, 14, 5);
    short k[121];
    const int sum = CQzImage::BlurKernel(11, k);
    ref->CopyPixelsToOver();
    ref->ConvolveOver(k, 11, sum);
    ref->ConvolveOver(k, 11, sum);
    img->ApplyStrongBlur(1);
    EXPECT_EQ(Bytes(*img, img->pixels), Bytes(*ref, ref->overPixels));
    EXPECT_EQ(img->overPixels, nullptr);
}

// One step per interior row, counted on from the bar's position: the plain
// convolution takes none.
TEST(Convolution, OneProgressStepPerInteriorRow)
{
    for (auto [w, h, n, seed] : {std::tuple{30, 20, 5, 1u}, {61, 541, 11, 3u}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h << " n=" << n);
        std::vector<short> k(static_cast<size_t>(n) * n);
        const int sum = CQzImage::BlurKernel(n, k.data());
        const int rows = h - (n - 1);
        CountingSink sink;
        auto img = Noise(w, h, seed);
        img->Convolve(k.data(), n, sum);
        EXPECT_EQ(sink.pos, 0);
        img->ConvolveInverted(k.data(), n, sum);
        EXPECT_EQ(sink.pos, rows);
        img->UnsharpMask(k.data(), n, sum, 0.5f);
        EXPECT_EQ(sink.pos, 2 * rows);
        img->CopySourceToOver();
        img->ConvolveOver(k.data(), n, sum);
        EXPECT_EQ(sink.pos, 3 * rows);
    }
}

TEST(Convolution, MedianMatchesThePlainLoop)
{
    const struct {
        int w, h;
    } sizes[] = {{263, 251}, {173, 389}, {3, 3}, {2, 700}};
    for (const auto& sz : sizes) {
        SCOPED_TRACE(testing::Message() << sz.w << " x " << sz.h);
        auto img = Noise(sz.w, sz.h, static_cast<unsigned>(sz.w + sz.h));
        // Low contrast, so that windows share values.
        for (int y = 0; y < sz.h; ++y)
            for (int x = 0; x < sz.w; ++x) {
                Rgb c = Get(*img, img->srcPixels, x, y);
                Set(*img, img->srcPixels, x, y, Rgb{c.r % 5 * 50, c.g % 3 * 90, c.b});
            }
        std::vector<BYTE> expect = Bytes(*img, img->pixels);   // the edges keep what pixels held
        for (int y = 1; y < sz.h - 1; ++y)
            for (int x = 1; x < sz.w - 1; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    BYTE w[9];
                    int i = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            w[i++] = At(*img, img->srcPixels, x + dx, y + dy)[ch];
                    std::sort(w, w + 9);
                    expect[(static_cast<size_t>(y) * sz.w + x) * 3 + ch] = w[4];
                }
        CountingSink progress;
        img->RemoveNoise();
        EXPECT_EQ(Bytes(*img, img->pixels), expect);
        EXPECT_EQ(progress.pos, sz.h - 2);
    }
}

TEST(Convolution, AllocatesAbsentPixels)
{
    auto img = Noise(12, 12, 2);
    CQzImage::FreeLayer(img->pixels);
    short k[9];
    const int sum = CQzImage::BlurKernel(3, k);
    img->Convolve(k, 3, sum);
    ASSERT_NE(img->pixels, nullptr);
    EXPECT_EQ(Layer(*img, img->pixels), RefConvolve(*img, std::vector<short>(k, k + 9), 3, sum, Op::Plain));
}

TEST(Convolution, ImagesSmallerThanTheKernelStayInside)
{
    // An 11 x 11 kernel on images narrower or lower than 10 pixels reads
    // clamped reflections; the result is defined and repeatable.
    short k[121];
    const int sum = CQzImage::BlurKernel(11, k);
    for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {6, 30}, {30, 4}}) {
        auto a = Noise(w, h, 9);
        auto b = Noise(w, h, 9);
        a->Convolve(k, 11, sum);
        b->Convolve(k, 11, sum);
        EXPECT_EQ(Bytes(*a, a->pixels), Bytes(*b, b->pixels));
        a->CopySourceToOver();
        a->ConvolveOver(k, 11, sum);
        a->ConvolveInverted(k, 11, sum);
        a->UnsharpMask(k, 11, sum, 2.0f);
    }
    // A flat small image stays flat under a normalised kernel.
    auto flat = Solid(6, 3, Rgb{40, 80, 120});
    flat->Convolve(k, 11, sum);
    EXPECT_EQ(Get(*flat, flat->pixels, 5, 2), (Rgb{40, 80, 120}));
}

TEST(Convolution, DividerMatchesIntegerDivision)
{
    std::mt19937 gen(3);
    const int divisors[] = {1, 2, 3, 5, 7, 64, 156, 472, 1000, 65535, 1 << 20, INT_MAX, -1, -2, -3, -472, INT_MIN};
    std::uniform_int_distribution<int> any(INT_MIN + 1, INT_MAX);
    for (int d : divisors) {
        const qzfx::Divider div(d);
        for (int n : {0, 1, -1, 2, -2, 471, 472, -472, 473, INT_MAX, INT_MIN + 1})
            ASSERT_EQ(div.Div(n), n / d) << n << " / " << d;
        for (int i = 0; i < 20000; ++i) {
            const int n = any(gen);
            ASSERT_EQ(div.Div(n), n / d) << n << " / " << d;
        }
    }
}
