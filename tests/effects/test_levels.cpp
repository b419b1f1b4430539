// Levels (single-precision rounding of the mapped value, widened empty
// ranges, channel selection) and the histogram.
#include <gtest/gtest.h>

#include <vector>

#include "tests/effects/EffectTestUtil.h"

using namespace fxtest;

namespace {

// Maps every value 0..255 through the levels of the red channel.
std::vector<int> Map(float inLow, float inHigh)
{
    // One row of 256 grey pixels, with value v in column v, so a column index is the input value.
    std::vector<std::vector<int>> row(1, std::vector<int>(256));
    for (int v = 0; v < 256; ++v)
        row[0][v] = v;
    auto img = GreyRows(row);
    // The output range is fixed at 0..255 and only the input range varies. Channel 0 adjusts all
    // three channels, and Map reads red only.
    img->ChangeLevels(0.0f, 255.0f, inLow, inHigh, 0);
    return RedRows(*img, img->pixels)[0];
}

}  // namespace

TEST(Levels, Mapping)
{
    struct Case {
        float inLow, inHigh;
        std::vector<std::pair<int, int>> map;
    };
    // Example for (8, 247): input 127 maps to (127 - 8) * 255 / 239 = 126.96, truncated to 126,
    // while 128 gives 128.03 and maps to 128. For (100, 155), input 101 gives 4.6 and maps to 4.
    // For (-100, 355), input 0 gives 56.04 and maps to 56. An inverted range (200, 50) maps 50 and
    // below to 255, and 200 and above to 0.
    const Case cases[] = {
        {8, 247, {{0, 0}, {8, 0}, {9, 1}, {127, 126}, {128, 128}, {246, 253}, {247, 255}, {255, 255}}},
        {24, 231, {{231, 255}}},   // single precision first: 254.99999... becomes 255
        {100, 155, {{100, 0}, {101, 4}, {155, 255}}},
        {-100, 355, {{0, 56}, {255, 198}}},
        {50, 50, {{0, 0}, {50, 0}, {51, 255}, {255, 255}}},
        {255, 255, {{253, 0}, {254, 0}, {255, 255}}},
        {200, 50, {{0, 255}, {50, 255}, {200, 0}, {255, 0}}},
    };
    for (const Case& c : cases) {
        const std::vector<int> m = Map(c.inLow, c.inHigh);
        for (auto [in, out] : c.map)
            EXPECT_EQ(m[in], out) << "(" << c.inLow << "," << c.inHigh << ") at " << in;
    }
}

TEST(Levels, ChannelSelectionAndNoProgress)
{
    CountingSink sink;
    struct Case {
        int channel;
        Rgb out;
    };
    // Inverting levels on (10, 20, 30) with pixels holding (1, 2, 3).
    const Case cases[] = {{0, {245, 235, 225}}, {1, {245, 2, 3}}, {2, {1, 235, 3}}, {3, {1, 2, 225}}, {7, {1, 2, 3}}};
    for (const Case& c : cases) {
        auto img = Solid(3, 2, Rgb{10, 20, 30});
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                Set(*img, img->pixels, x, y, Rgb{1, 2, 3});
        img->ChangeLevels(0, 255, 255, 0, c.channel);
        EXPECT_EQ(Get(*img, img->pixels, 2, 1), c.out) << "channel " << c.channel;
    }
    // Levels reports no progress steps.
    EXPECT_EQ(sink.pos, 0);

    auto img = Solid(2, 2, Rgb{10, 20, 30});
    CQzImage::FreeLayer(img->pixels);
    // With pixels freed, the call allocates a fresh layer. Channel 7 writes no channel, and the
    // new layer reads (0, 0, 0).
    img->ChangeLevels(0, 255, 0, 255, 7);
    ASSERT_NE(img->pixels, nullptr);
    EXPECT_EQ(Get(*img, img->pixels, 1, 1), (Rgb{0, 0, 0}));
}

TEST(Histogram, CountsPerChannel)
{
    auto img = Solid(3, 2, Rgb{255, 0, 0});
    // Each bin starts at -1, so the checks prove that every bin is written, including the empty
    // ones, which become 0.
    std::vector<int> r(256, -1), g(256, -1), b(256, -1);
    img->GetHistogram(r.data(), g.data(), b.data());
    for (int v = 0; v < 256; ++v) {
        // A 3 x 2 picture has 6 pixels, all counted in one bin per channel.
        EXPECT_EQ(r[v], v == 255 ? 6 : 0);
        EXPECT_EQ(g[v], v == 0 ? 6 : 0);
        EXPECT_EQ(b[v], v == 0 ? 6 : 0);
    }
}

TEST(Histogram, CompositesWhenPixelsAreAbsent)
{
    auto img = Solid(2, 1, Rgb{200, 200, 200});
    img->CopyPixelsToOver();
    Set(*img, img->overPixels, 0, 0, Rgb{100, 100, 100});
    Set(*img, img->overPixels, 1, 0, Rgb{100, 100, 100});
    // The mask layer is allocated with three bytes per pixel, so 2 pixels need the six bytes set
    // below.
    img->maskPixels = CQzImage::AllocLayer(2, 1, true);
    for (int i = 0; i < 6; ++i)
        img->maskPixels[i] = 128;
    CQzImage::FreeLayer(img->pixels);
    std::vector<int> r(256), g(256), b(256);
    img->GetHistogram(r.data(), g.data(), b.data());
    EXPECT_EQ(r[149], 2);   // (200 * 127 + 100 * 128) / 255

    // Without the layers of the composite there is nothing to count.
    auto bare = Solid(2, 1, Rgb{1, 1, 1});
    CQzImage::FreeLayer(bare->pixels);
    // Bins start at 9 and must all be cleared to 0. The bare image has no over or mask layer, and
    // the call must not allocate pixels either.
    std::vector<int> r2(256, 9), g2(256, 9), b2(256, 9);
    bare->GetHistogram(r2.data(), g2.data(), b2.data());
    EXPECT_EQ(r2, std::vector<int>(256, 0));
    EXPECT_EQ(bare->pixels, nullptr);
}
