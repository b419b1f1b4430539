// Colour model and point operations: pixel rules from worked values, the
// over-layer operations with their messages, and the buffers they touch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "effects/EffectCommon.h"
#include "platform/sys/MessageBox.h"
#include "tests/effects/EffectTestUtil.h"

using namespace fxtest;

namespace {

// Runs op on a 1 x 1 image of the colour and returns pixels.
Rgb OnPixel(Rgb in, const std::function<void(CQzImage&)>& op)
{
    auto img = Solid(1, 1, in);
    // Solid has already put the colour in both the pixels and the source layer, so the result is
    // the same whichever of the two layers op reads from.
    op(*img);
    return Get(*img, img->pixels, 0, 0);
}

// Copies the pixels into the over layer first so that over-layer operations find a buffer, and
// reads the result back from overPixels rather than pixels.
Rgb OnOver(Rgb in, const std::function<void(CQzImage&)>& op)
{
    auto img = Solid(1, 1, in);
    img->CopyPixelsToOver();
    op(*img);
    return Get(*img, img->overPixels, 0, 0);
}

// Installs a message-box answerer that records each text and box type and answers IDOK. The lambda
// holds this, so a Recorder must outlive every box raised while it is installed; the destructor
// clears the answerer.
struct Recorder {
    Recorder()
    {
        SetMessageBoxAnswerer([this](const std::string& text, const std::string&, UINT type) {
            texts.push_back(text);
            types.push_back(type);
            return IDOK;
        });
    }
    ~Recorder() { SetMessageBoxAnswerer({}); }
    std::vector<std::string> texts;
    std::vector<UINT> types;
};

}  // namespace

TEST(ColourModel, LumaOrderAndModel)
{
    // The grey 128 truncates to 127 through the luma; pure red to 76.
    EXPECT_EQ(qzfx::TruncClamp(qzfx::LumaGRB(128, 128, 128)), 127);
    EXPECT_EQ(qzfx::TruncClamp(qzfx::LumaGRB(255, 0, 0)), 76);
    const qzfx::Hsb c = qzfx::HsbFromRGB(255, 0, 0);
    // The sign of v and the range of h are the only parts of the model that this test pins down.
    EXPECT_GT(c.v, 0.0);   // red lies towards +V: hue between 0 and 180
    EXPECT_GT(c.h, 0.0);
    EXPECT_LT(c.h, 180.0);
    EXPECT_EQ(qzfx::ClampChannel(300), 255);
    EXPECT_EQ(qzfx::ClampChannel(-1), 0);
    EXPECT_EQ(qzfx::ClampChannel(65536 + 7), 7);   // taken as a 16-bit value
    EXPECT_EQ(qzfx::TruncClamp(-0.9), 0);
    EXPECT_EQ(qzfx::TruncClamp(254.99), 254);
}

TEST(ColourModel, HueSaturationBrightness)
{
    struct Case {
        short hue, sat, bri;
        Rgb in, out;
    };
    // Saturation -300 flattens the colour to grey. Hue -180 and 180 give the same colour.
    const Case cases[] = {
        {0, -300, 0, {200, 100, 50}, {124, 124, 124}},
        {0, 0, 200, {200, 100, 50}, {255, 230, 180}},
        {-180, 0, 0, {200, 100, 50}, {48, 149, 198}},
        {180, 0, 0, {200, 100, 50}, {48, 149, 198}},
        {0, 50, 0, {200, 100, 50}, {235, 88, 14}},
        {120, 0, 0, {50, 100, 200}, {209, 40, 83}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hue << "," << c.sat << "," << c.bri);
        EXPECT_EQ(OnPixel(c.in, [&](CQzImage& i) { i.ChangeHSB(c.hue, c.sat, c.bri); }), c.out);
        // For every case, the over-layer variant gives the same colour as the pixel variant.
        EXPECT_EQ(OnOver(c.in, [&](CQzImage& i) { i.ChangeOverHSB(c.hue, c.sat, c.bri); }), c.out);
    }
    EXPECT_EQ(OnPixel({200, 100, 50}, [](CQzImage& i) { i.ColorFilterSingleHue(90); }), (Rgb{230, 70, 124}));
    EXPECT_EQ(OnPixel({200, 100, 50}, [](CQzImage& i) { i.ColorFilterSingleHue(0); }), (Rgb{124, 104, 230}));
}

TEST(PointOps, PixelRules)
{
    struct Case {
        const char* name;
        Rgb in, out;
        std::function<void(CQzImage&)> op;
    };
    // Gamma traces: 255 (64/255)^(1/2) = 127.7, truncated to 127. 255 (128/255)^2 = 64.25,
    // truncated to 64. Grey 128 sits between thresholds 127 and 128, so ToBinary turns it white
    // under 127 and black under 128.
    const std::vector<Case> cases = {
        {"gray 128", {128, 128, 128}, {127, 127, 127}, [](CQzImage& i) { i.ToGray(); }},
        {"gray red", {255, 0, 0}, {76, 76, 76}, [](CQzImage& i) { i.ToGray(); }},
        {"binary 127", {128, 128, 128}, {255, 255, 255}, [](CQzImage& i) { i.ToBinary(127); }},
        {"binary 128", {128, 128, 128}, {0, 0, 0}, [](CQzImage& i) { i.ToBinary(128); }},
        {"rgb", {10, 250, 100}, {0, 255, 150}, [](CQzImage& i) { i.ChangeRGB(-20, 10, 50); }},
        {"brightness", {10, 250, 100}, {0, 240, 90}, [](CQzImage& i) { i.ChangeBrightness(-10); }},
        {"cmy", {100, 100, 100}, {70, 110, 110}, [](CQzImage& i) { i.ChangeCMY(10, 0, 0); }},
        {"invert", {0, 100, 255}, {255, 155, 0}, [](CQzImage& i) { i.Invert(); }},
        {"fill", {1, 2, 3}, {9, 8, 7}, [](CQzImage& i) { i.FillColor(9, 8, 7); }},
        {"gamma 2", {64, 128, 255}, {127, 180, 255}, [](CQzImage& i) { i.ChangeGamma(2.0, 2.0, 2.0); }},
        {"gamma 0.5", {64, 128, 0}, {16, 64, 0}, [](CQzImage& i) { i.ChangeGamma(0.5, 0.5, 0.5); }},
        {"gamma per channel", {128, 128, 0}, {180, 64, 0}, [](CQzImage& i) { i.ChangeGamma(2.0, 0.5, 1.0); }},
    };
    for (const Case& c : cases) {
        // ChangeCMY writes the over layer, as the balance test below also shows, so its result is
        // read there. Cyan 10 takes 30 from red and adds 10 to green and blue: 100 becomes 70,
        // 110, 110.
        if (std::string(c.name) == "cmy")
            EXPECT_EQ(OnOver(c.in, c.op), c.out) << c.name;
        else
            EXPECT_EQ(OnPixel(c.in, c.op), c.out) << c.name;
    }
}

TEST(PointOps, Posterize)
{
    struct Case {
        int levels;
        std::vector<std::pair<int, int>> map;
    };
    // With 4 levels the bands are 63 wide and each input maps to the top of its band, with the
    // last band going to 255. For example, 62 maps to 63, 125 to 126 and 189 to 255.
    const Case cases[] = {
        {4, {{0, 63}, {62, 63}, {63, 126}, {125, 126}, {126, 189}, {188, 189}, {189, 255}, {255, 255}}},
        {2, {{0, 127}, {126, 127}, {127, 255}, {255, 255}}},
        {10, {{24, 25}, {225, 255}, {255, 255}}},
        {1, {{0, 255}, {200, 255}}},
        {0, {{0, 255}}},   // fewer than one level behaves as one
    };
    for (const Case& c : cases)
        for (auto [in, out] : c.map)
            EXPECT_EQ(OnPixel({in, in, in}, [&](CQzImage& i) { i.Posterize(c.levels); }).g, out)
                << c.levels << " levels, " << in;
}

TEST(PointOps, OverLayerBalanceClampsEachPass)
{
    // The over variant clamps after each ink's pass. Green becomes 250 + 10 = 260, clamped to 255,
    // then 255 - 30 = 225. ChangeCMY sums the changes first: 250 + 10 - 30 = 230. Blue is 255
    // either way.
    EXPECT_EQ(OnOver({250, 250, 250}, [](CQzImage& i) { i.ChangeOverCMY(10, 10, 0); }), (Rgb{230, 225, 255}));
    EXPECT_EQ(OnOver({250, 250, 250}, [](CQzImage& i) { i.ChangeCMY(10, 10, 0); }), (Rgb{230, 230, 255}));
    EXPECT_EQ(OnOver({100, 100, 100}, [](CQzImage& i) { i.ChangeOverRGB(-200, 5, 200); }), (Rgb{0, 105, 255}));
}

TEST(PointOps, MeanColourShift)
{
    auto img = GreyRows({{10, 21}});
    img->ColorAverage(100, 100, 100);
    EXPECT_EQ(Get(*img, img->overPixels, 0, 0).r, 95);
    EXPECT_EQ(Get(*img, img->overPixels, 1, 0).r, 106);
    EXPECT_EQ(img->overChanged, 1);

    // Cleared so the next check proves that ColorOverAverage sets the flag itself.
    img->overChanged = 0;
    // The over mean is (95 + 106) / 2 = 100, so red shifts by -50: 45 and 56. Green and blue shift
    // by -40 and -30.
    img->ColorOverAverage(50, 60, 70);   // over mean is 100 now
    EXPECT_EQ(Get(*img, img->overPixels, 0, 0), (Rgb{45, 55, 65}));
    EXPECT_EQ(Get(*img, img->overPixels, 1, 0), (Rgb{56, 66, 76}));
    EXPECT_EQ(img->overChanged, 1);
}

TEST(PointOps, OverOperationsWithoutOverLayerReport)
{
    // Solid makes no over layer, so each over operation reports instead of writing. ChangeOverCMY
    // raises the ChangeOverRGB message three times, one per pass.
    Recorder rec;
    auto img = Solid(2, 2, Rgb{1, 2, 3});
    img->ChangeOverRGB(1, 2, 3);
    img->ChangeOverHSB(1, 2, 3);
    img->ColorOverAverage(1, 2, 3);
    img->ChangeOverCMY(1, 2, 3);
    const std::string rgb = "void CQzImage::ChangeOverRGB(short red, short green, short blue) overPixelsが存在しません。";
    EXPECT_EQ(rec.texts, (std::vector<std::string>{
                             rgb,
                             "void CQzImage::ChangeOverHSB(short hue, short sat, short bri) overPixelsが存在しません。",
                             "void CQzImage::ColorOverAverage(BYTE red, BYTE green, BYTE blue) overPixelsが存在しません。",
                             rgb, rgb, rgb}));
    for (UINT t : rec.types)
        EXPECT_EQ(t, MB_OK);
    // Reporting allocates no over layer and leaves the flag clear.
    EXPECT_EQ(img->overPixels, nullptr);
    EXPECT_EQ(img->overChanged, 0);
}

TEST(PointOps, PatternedFilters)
{
    const COLORREF red = RGB(255, 0, 0);
    struct Case {
        std::function<void(CQzImage&)> op;
        std::vector<std::vector<bool>> coloured;   // [y][x]
    };
    // Each row of coloured is [y][x] over the 2 x 2 cell. High density colours three pixels,
    // medium colours the diagonal, and low colours only (1, 1).
    const Case cases[] = {
        {[&](CQzImage& i) { i.ColorFilterHighDensity(red); }, {{false, true}, {true, true}}},
        {[&](CQzImage& i) { i.ColorFilterMediumDensity(red); }, {{true, false}, {false, true}}},
        {[&](CQzImage& i) { i.ColorFilterLowDensity(red); }, {{false, false}, {false, true}}},
    };
    for (const Case& c : cases) {
        auto img = Solid(2, 2, Rgb{0, 0, 200});
        c.op(*img);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(Get(*img, img->pixels, x, y), c.coloured[y][x] ? (Rgb{255, 0, 0}) : (Rgb{0, 0, 200}))
                    << x << "," << y;
    }
}

TEST(PointOps, LightenWithSource)
{
    auto img = Solid(1, 1, Rgb{10, 200, 30});
    Set(*img, img->pixels, 0, 0, Rgb{50, 100, 30});
    // Each channel takes the larger of pixel and source: (50, 100, 30) against (10, 200, 30) gives
    // (50, 200, 30).
    img->LightenWithSource();
    EXPECT_EQ(Get(*img, img->pixels, 0, 0), (Rgb{50, 200, 30}));
    EXPECT_EQ(img->overChanged, 1);

    CQzImage::FreeLayer(img->pixels);
    // With the pixels freed, the result is the source itself.
    img->LightenWithSource();
    EXPECT_EQ(Get(*img, img->pixels, 0, 0), (Rgb{10, 200, 30}));
}

TEST(PointOps, AllocateAbsentPixelsAndCountRows)
{
    const std::vector<std::pair<const char*, std::function<void(CQzImage&)>>> ops = {
        {"FillColor", [](CQzImage& i) { i.FillColor(5, 6, 7); }},
        {"ChangeRGB", [](CQzImage& i) { i.ChangeRGB(1, 2, 3); }},
        {"ChangeHSB", [](CQzImage& i) { i.ChangeHSB(10, 10, 10); }},
        {"ChangeGamma", [](CQzImage& i) { i.ChangeGamma(1.5, 1.5, 1.5); }},
        {"Invert", [](CQzImage& i) { i.Invert(); }},
        {"ToGray", [](CQzImage& i) { i.ToGray(); }},
        {"Posterize", [](CQzImage& i) { i.Posterize(3); }},
        {"ToBinary", [](CQzImage& i) { i.ToBinary(100); }},
        {"SingleHue", [](CQzImage& i) { i.ColorFilterSingleHue(30); }},
        {"HighDensity", [](CQzImage& i) { i.ColorFilterHighDensity(0x123456); }},
    };
    // Noise copies its pixels to the source, so ref shows the result from a full pixel layer.
    // Matching it after FreeLayer shows that each operation reads only the source and allocates
    // the pixels.
    for (const auto& [name, op] : ops) {
        auto ref = Noise(5, 3, 4);
        op(*ref);
        auto img = Noise(5, 3, 4);
        CQzImage::FreeLayer(img->pixels);
        CountingSink sink;
        op(*img);
        ASSERT_NE(img->pixels, nullptr) << name;
        EXPECT_EQ(Bytes(*img, img->pixels), Bytes(*ref, ref->pixels)) << name;
        // One progress step per row: the height is 3.
        EXPECT_EQ(sink.pos, 3) << name;
        EXPECT_EQ(img->overChanged, 0) << name;
    }
    // The over-layer writers add no steps.
    CountingSink sink;
    auto img = Noise(5, 3, 4);
    img->ChangeCMY(1, 2, 3);
    img->ColorAverage(1, 2, 3);
    img->ChangeOverRGB(1, 2, 3);
    img->ChangeOverHSB(1, 2, 3);
    img->ColorOverAverage(1, 2, 3);
    EXPECT_EQ(sink.pos, 0);
}

TEST(PointOps, RowThreadsKeepEachPixelsRule)
{
    // Large enough for the row threads: grey, the levels stretch of the
    // drawing styles and the mask inversion, each against its rule.
    const int w = 300, h = 230;
    auto img = Noise(w, h, 11);
    CountingSink sink;
    img->ToGray();
    // ToGray counts one step per row.
    EXPECT_EQ(sink.pos, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb s = Get(*img, img->srcPixels, x, y);
            const int g = qzfx::TruncClamp(qzfx::LumaGRB(s.r, s.g, s.b));
            ASSERT_EQ(Get(*img, img->pixels, x, y), (Rgb{g, g, g})) << x << "," << y;
        }
    // The levels stretch reads the source, not the grey pixels, and maps 200..255 onto 0..255. For
    // example, 228 gives 28 × 255 / 55 = 129.8, which truncates to 129; inputs below 200 go to 0.
    img->ChangeLevels(0.0f, 255.0f, 200.0f, 255.0f, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const int v = At(*img, img->srcPixels, x, y)[c];
                const float f = static_cast<float>(0.0 + (v - 200.0) * (255.0 / 55.0));
                const int expect = f > 255.0f ? 255 : (f < 0.0f ? 0 : static_cast<int>(f));
                ASSERT_EQ(At(*img, img->pixels, x, y)[c], expect) << x << "," << y;
            }
    // The mask takes the stretched pixels, and InvertMask turns each byte into 255 minus it. The
    // check covers the 3w image bytes of each row, not the row padding.
    img->MaskFromPixels();
    img->InvertMask();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x)
            ASSERT_EQ(img->maskPixels[y * img->Stride() + x], 255 - img->pixels[y * img->Stride() + x]);
}
