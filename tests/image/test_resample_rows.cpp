// The bilinear resizers on sizes where the rows are shared among the row
// threads and the values are computed several at a time: every byte equals a
// plain loop over the rule (positions, neighbours, both groupings, truncation),
// row padding included, whatever the widths and heights.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "image/FrameResample.h"
#include "image/QzImage.h"

namespace {

// Old index, neighbour and fraction of every new position.
struct Pos {
    int i0, i1;
    double d, omd;
};

std::vector<Pos> Positions(int newLen, int oldLen)
{
    std::vector<Pos> p(newLen);
    const double s = static_cast<double>(newLen) / static_cast<double>(oldLen - 1);
    for (int x = 0; x < newLen; ++x) {
        const double f = static_cast<double>(x) / s;
        const int i = static_cast<int>(f);
        p[x].i0 = i;
        p[x].i1 = i + 1 < oldLen ? i + 1 : i;
        p[x].d = f - static_cast<double>(i);
        p[x].omd = 1.0 - p[x].d;
    }
    return p;
}

// The whole new layer, padding 0.
std::vector<BYTE> RefBilinear(const BYTE* src, int W, int H, int W2, int H2, bool pumped)
{
    const int stride = CQzImage::StrideFor(W), stride2 = CQzImage::StrideFor(W2);
    const std::vector<Pos> cols = Positions(W2, W), rows = Positions(H2, H);
    std::vector<BYTE> out(static_cast<size_t>(stride2) * H2, 0);
    for (int y = 0; y < H2; ++y)
        for (int x = 0; x < W2; ++x)
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int r, int i) { return static_cast<double>(src[r * stride + i * 3 + c]); };
                const double P00 = at(rows[y].i0, cols[x].i0), P01 = at(rows[y].i0, cols[x].i1);
                const double P10 = at(rows[y].i1, cols[x].i0), P11 = at(rows[y].i1, cols[x].i1);
                const double dx = cols[x].d, omdx = cols[x].omd, dy = rows[y].d, omdy = rows[y].omd;
                const double v = pumped
                    ? ((P11 * dx + omdx * P10) * dy + (omdy * P01) * dx) + (omdx * omdy) * P00
                    : (((omdx * P10) * dy + (omdy * P01) * dx) + (P11 * dy) * dx) + (omdx * omdy) * P00;
                out[static_cast<size_t>(y) * stride2 + x * 3 + c] = static_cast<BYTE>(static_cast<int>(v));
            }
    return out;
}

// Noise over a gradient, with flat white and black patches where the two
// groupings part in the last bit.
void Fill(CQzImage& im, unsigned seed)
{
    std::mt19937 gen(seed);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            BYTE* p = im.pixels + static_cast<size_t>(y) * im.Stride() + x * 3;
            const bool flat = (x / 16 + y / 16) % 5 == 0;
            for (int c = 0; c < 3; ++c)
                p[c] = flat ? (c == 1 ? 0 : 255) : static_cast<BYTE>((x + 2 * y + (gen() & 63)) & 255);
        }
}

std::vector<BYTE> Layer(const CQzImage& im) { return std::vector<BYTE>(im.pixels, im.pixels + im.LayerSize()); }

}  // namespace

TEST(ResizeRows, EveryResizerMatchesThePlainLoop)
{
    // Same width (side-by-side neighbours), one column less, wider, narrower,
    // taller, a little wider (side-by-side runs of every length between the
    // repeated columns), a one-pixel-wide and a one-row source; large enough
    // for the row threads and small odd ones.
    const struct {
        int w, h, w2, h2;
    } cases[] = {
        {401, 300, 401, 267}, {401, 300, 400, 311}, {203, 157, 406, 330}, {640, 241, 397, 299},
        {300, 211, 300, 433}, {1, 97, 257, 300},    {299, 1, 299, 260},   {5, 4, 5, 3},
        {3, 3, 37, 2},        {70, 33, 71, 70},     {300, 100, 331, 220}, {250, 90, 262, 260},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " -> " << c.w2 << " x " << c.h2);
        CQzImage im(c.w, c.h, 0, 0, 0);
        Fill(im, static_cast<unsigned>(c.w * 7 + c.h));
        const std::vector<BYTE> old = Layer(im);
        const std::vector<BYTE> plain = RefBilinear(old.data(), c.w, c.h, c.w2, c.h2, false);

        CQzImage a(c.w, c.h, 0, 0, 0);
        std::memcpy(a.pixels, old.data(), old.size());
        a.CopyPixelsToSource();
        a.ResizeBilinear(c.w2, c.h2);
        EXPECT_EQ(Layer(a), plain) << "ResizeBilinear";

        CQzImage b(c.w, c.h, 0, 0, 0);
        std::memcpy(b.pixels, old.data(), old.size());
        b.ResizeBilinearPumped(c.w2, c.h2);
        EXPECT_EQ(Layer(b), plain) << "ResizeBilinearPumped";

        if (c.w2 >= c.w || c.h2 >= c.h) {   // otherwise it averages blocks
            CQzImage p(c.w, c.h, 0, 0, 0);
            std::memcpy(p.pixels, old.data(), old.size());
            p.ResizePumped(c.w2, c.h2);
            EXPECT_EQ(Layer(p), RefBilinear(old.data(), c.w, c.h, c.w2, c.h2, true)) << "ResizePumped";
        }
    }
}

TEST(ResizeRows, StretchIntoSquareKeepsThePictureOnTop)
{
    const struct {
        int w, h, h2;
    } cases[] = {{401, 300, 267}, {301, 400, 301}, {257, 190, 1}, {6, 9, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " -> " << c.w << " x " << c.h2);
        CQzImage im(c.w, c.h, 0, 0, 0);
        Fill(im, static_cast<unsigned>(c.h));
        const std::vector<BYTE> stretched = RefBilinear(im.pixels, c.w, c.h, c.w, c.h2, false);
        im.CopyPixelsToSource();
        ResizeBilinearIntoSquare(im, c.h2);
        ASSERT_EQ(im.width, c.w);
        ASSERT_EQ(im.height, c.w);
        EXPECT_TRUE(im.IsSourceEmpty());
        const int stride = im.Stride();
        std::vector<BYTE> expect(static_cast<size_t>(stride) * c.w, 0);
        for (int y = 0; y < c.w - c.h2; ++y)
            std::memset(expect.data() + static_cast<size_t>(y) * stride, 255, static_cast<size_t>(c.w) * 3);
        std::memcpy(expect.data() + static_cast<size_t>(c.w - c.h2) * stride, stretched.data(), stretched.size());
        EXPECT_EQ(Layer(im), expect);
    }
}
