// The pane's copy of a photo, made as the photo's rows come: each pixel the
// mean of at most 4 x 4 samples of its block, the same as sampling the whole
// picture at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QImage>

#include "image/QzImage.h"
#include "layout/PhotoAhead.h"

namespace {

// The copy sampled from the whole picture (rows bottom first, padded).
QImage Reference(const std::vector<unsigned char>& rows, int W, int H, int w, int h)
{
    QImage out(w, h, QImage::Format_RGB32);
    const size_t stride = static_cast<size_t>(CQzImage::StrideFor(W));
    for (int y = 0; y < h; ++y) {
        const int a = static_cast<int>(static_cast<long long>(y) * H / h);
        const int b = std::max(a + 1, static_cast<int>(static_cast<long long>(y + 1) * H / h));
        const int stepY = std::max(1, (b - a) / 4);
        for (int x = 0; x < w; ++x) {
            const int c0 = static_cast<int>(static_cast<long long>(x) * W / w);
            const int c1 = std::max(c0 + 1, static_cast<int>(static_cast<long long>(x + 1) * W / w));
            const int stepX = std::max(1, (c1 - c0) / 4);
            unsigned sb = 0, sg = 0, sr = 0, n = 0;
            for (int sy = a; sy < b; sy += stepY)
                for (int sx = c0; sx < c1; sx += stepX) {
                    const unsigned char* p = rows.data() + static_cast<size_t>(H - 1 - sy) * stride + sx * 3;
                    sb += p[0];
                    sg += p[1];
                    sr += p[2];
                    ++n;
                }
            out.setPixel(x, y, qRgb(static_cast<int>(sr / n), static_cast<int>(sg / n), static_cast<int>(sb / n)));
        }
    }
    return out;
}

TEST(PaneCopy, RowByRowMatchesSamplingTheWholePicture)
{
    struct Case { int W, H, w, h; };
    const Case cases[] = {
        {640, 480, 320, 240},   // halved
        {1000, 750, 123, 92},   // uneven blocks, up to 4 x 4 samples of larger ones
        {97, 61, 97, 61},       // its own size
        {50, 7, 64, 20},        // rows read by several rows of the copy
        {300, 1, 64, 1},        // one row
    };
    for (const Case& c : cases) {
        const size_t stride = static_cast<size_t>(CQzImage::StrideFor(c.W));
        std::vector<unsigned char> rows(stride * static_cast<size_t>(c.H), 0);
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < c.W * 3; ++x)
                rows[static_cast<size_t>(y) * stride + x] = static_cast<unsigned char>((x * 7 + y * 13 + x * y) & 255);
        const QImage expected = Reference(rows, c.W, c.H, c.w, c.h);
        const QImage whole = ScaledPaneCopy(rows.data(), c.W, c.H, c.w, c.h);
        PaneCopyStream stream(c.W, c.H, c.w, c.h);
        for (int y = c.H - 1; y >= 0; --y)
            stream.AddRow(rows.data() + static_cast<size_t>(y) * stride);
        const QImage streamed = stream.Take();
        ASSERT_EQ(whole.size(), expected.size()) << c.W << "x" << c.H;
        EXPECT_TRUE(whole == expected) << c.W << "x" << c.H << " -> " << c.w << "x" << c.h;
        EXPECT_TRUE(streamed == expected) << c.W << "x" << c.H << " -> " << c.w << "x" << c.h;
    }
    EXPECT_TRUE(ScaledPaneCopy(nullptr, 10, 10, 5, 5).isNull());
    EXPECT_TRUE(PaneCopyStream(10, 10, 0, 5).Take().isNull());
}

}  // namespace
