// Convolution and median on images large enough to be shared among the row
// threads: every result equals a plain pixel-by-pixel loop (whatever the
// number of threads), on odd sizes, over several row blocks, and on images
// smaller than the kernel; the progress steps stay one per row.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "image/QzImage.h"
#include "tests/effects/EffectTestUtil.h"

using namespace fxtest;

namespace {

int RefReflect(int c, int n)
{
    c = c < 0 ? -c : (c > n - 1 ? 2 * (n - 1) - c : c);
    return c < 0 ? 0 : (c > n - 1 ? n - 1 : c);
}

int Clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// One channel sum of pixel (x, y) of a layer as it is now.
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

enum class Op { Plain, Inverted, Unsharp, Over };

std::vector<BYTE> RefConvolve(const CQzImage& img, const std::vector<short>& k, int n, int d, Op op)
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
                    const double amount = 1.5f;
                    v = Clamp(static_cast<int>((1 + amount) * s - amount * q));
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

std::vector<BYTE> Layer(const CQzImage& img, const BYTE* p) { return std::vector<BYTE>(p, p + img.LayerSize()); }

struct KernelCase {
    const char* name;
    int n;
    std::vector<short> k;
    int divisor;
};

std::vector<KernelCase> Kernels()
{
    std::vector<KernelCase> ks;
    for (int n : {3, 11}) {
        std::vector<short> k(static_cast<size_t>(n) * n);
        const int sum = CQzImage::BlurKernel(n, k.data());
        ks.push_back({n == 3 ? "blur 3" : "blur 11", n, k, sum});
    }
    // Heavy and negative cells, some zero: sums leave 0..255 both ways and
    // the 32-bit path is taken.
    std::mt19937 gen(7);
    std::vector<short> mixed(121);
    for (short& v : mixed)
        v = static_cast<short>(static_cast<int>(gen() % 401) - 150);
    for (int i = 0; i < 121; i += 5)
        mixed[i] = 0;
    ks.push_back({"mixed 11", 11, mixed, 97});
    return ks;
}

}  // namespace

TEST(ConvolveRows, EveryOperationMatchesThePlainLoop)
{
    // Sizes: large enough for the row threads with each kernel, wide enough
    // for several rows of the in-place pass under way at once, taller than
    // one block of rows, odd widths and heights, and smaller than the kernel.
    const struct {
        int w, h;
    } sizes[] = {{389, 307}, {1031, 37}, {131, 97}, {61, 541}, {7, 300}, {4, 5}, {1, 1}};
    for (const KernelCase& kc : Kernels())
        for (const auto& sz : sizes) {
            SCOPED_TRACE(testing::Message() << kc.name << " on " << sz.w << " x " << sz.h);
            auto img = Noise(sz.w, sz.h, static_cast<unsigned>(sz.w * 31 + sz.h));
            img->Convolve(kc.k.data(), kc.n, kc.divisor);
            EXPECT_EQ(Layer(*img, img->pixels), RefConvolve(*img, kc.k, kc.n, kc.divisor, Op::Plain));
            img->ConvolveInverted(kc.k.data(), kc.n, kc.divisor);
            EXPECT_EQ(Layer(*img, img->pixels), RefConvolve(*img, kc.k, kc.n, kc.divisor, Op::Inverted));
            img->UnsharpMask(kc.k.data(), kc.n, kc.divisor, 1.5f);
            EXPECT_EQ(Layer(*img, img->pixels), RefConvolve(*img, kc.k, kc.n, kc.divisor, Op::Unsharp));
            // Two passes in place: the second reads the first one's values.
            img->CopySourceToOver();
            for (int pass = 0; pass < 2; ++pass) {
                const std::vector<BYTE> expect = RefConvolveOver(*img, kc.k, kc.n, kc.divisor);
                img->ConvolveOver(kc.k.data(), kc.n, kc.divisor);
                EXPECT_EQ(Layer(*img, img->overPixels), expect) << "pass " << pass;
            }
            img->FreeOver();
        }
}

TEST(ConvolveRows, MedianMatchesThePlainLoop)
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

TEST(ConvolveRows, OneProgressStepPerInteriorRow)
{
    std::vector<short> k(121);
    const int sum = CQzImage::BlurKernel(11, k.data());
    auto img = Noise(61, 541, 3);
    {
        CountingSink progress;
        img->ConvolveInverted(k.data(), 11, sum);
        EXPECT_EQ(progress.pos, 541 - 10);
    }
    {
        CountingSink progress;
        img->Convolve(k.data(), 11, sum);   // no steps
        EXPECT_EQ(progress.pos, 0);
    }
    img->CopySourceToOver();
    {
        CountingSink progress;
        img->ConvolveOver(k.data(), 11, sum);
        EXPECT_EQ(progress.pos, 541 - 10);
    }
    img->FreeOver();
}
