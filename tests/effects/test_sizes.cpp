// Every effect operation of the convolution, neighbourhood, colour, point and
// levels families runs on a 1 x 1, a 3 x 2 and a 640 x 480 image, with the
// layers it reads present, stays inside its buffers (run under the address
// sanitizer to see that) and repeats its result.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/sys/MessageBox.h"
#include "tests/effects/EffectTestUtil.h"

using namespace fxtest;

namespace {

// Pairs a name, used in the trace, with the operation to run on an image.
struct Op {
    const char* name;
    std::function<void(CQzImage&)> run;
};

// The kernels are static so the capture-free lambdas can refer to them. They are refilled with the
// same values each time AllOps is called, and the test calls it once per size.
std::vector<Op> AllOps()
{
    static short blur3[9], blur11[121], sharpen[9], motion[121], custom[121];
    CQzImage::BlurKernel(3, blur3);
    CQzImage::BlurKernel(11, blur11);
    CQzImage::SharpenKernel(5, sharpen);
    CQzImage::MotionBlurKernel(4, motion);
    // i % 7 - 3 cycles through -3 to 3, giving the custom filter both negative and positive
    // weights. For example, i = 0 gives -3, i = 3 gives 0 and i = 6 gives 3.
    for (int i = 0; i < 121; ++i)
        custom[i] = static_cast<short>(i % 7 - 3);
    return {
        {"Convolve3", [](CQzImage& i) { i.Convolve(blur3, 3, 64); }},
        {"Convolve11", [](CQzImage& i) { i.Convolve(blur11, 11, 472); }},
        {"ConvolveOver11", [](CQzImage& i) { i.CopySourceToOver(); i.ConvolveOver(blur11, 11, 472); }},
        {"ConvolveInverted", [](CQzImage& i) { i.ConvolveInverted(sharpen, 3, 1); }},
        {"UnsharpMask", [](CQzImage& i) { i.UnsharpMask(blur11, 11, 472, 2.5f); }},
        {"ApplyBlur", [](CQzImage& i) { i.ApplyBlur(5); }},
        {"ApplySharpen", [](CQzImage& i) { i.ApplySharpen(3); }},
        {"ApplyStrongBlur", [](CQzImage& i) { i.ApplyStrongBlur(1); }},
        {"ApplyMotionBlur", [](CQzImage& i) { i.ApplyMotionBlur(3); }},
        {"ApplyCustomFilter", [](CQzImage& i) { i.ApplyCustomFilter(custom, 5); }},
        {"AddNoiseGrid", [](CQzImage& i) { i.AddNoiseGrid(1, 2, 3, 4, 5, 6, 7); }},
        {"AddNoiseRandom", [](CQzImage& i) { i.AddNoiseRandom(1, 2, 3, 2, 2, 3); }},
        {"RemoveNoise", [](CQzImage& i) { i.RemoveNoise(); }},
        {"DoubleImage", [](CQzImage& i) { i.DoubleImage(5, -3); }},
        {"BrightnessMax", [](CQzImage& i) { i.BrightnessMax(20, 0); }},
        {"BrightnessMin", [](CQzImage& i) { i.BrightnessMin(9, 8); }},
        {"RankFilter", [](CQzImage& i) { i.ApplyRankFilter(7, 100); }},
        {"OilPainting", [](CQzImage& i) { i.OilPainting(4, 10); }},
        {"ChangeRGB", [](CQzImage& i) { i.ChangeRGB(10, -20, 30); }},
        {"ChangeBrightness", [](CQzImage& i) { i.ChangeBrightness(-40); }},
        {"ChangeHSB", [](CQzImage& i) { i.ChangeHSB(-90, 40, 20); }},
        {"ChangeCMY", [](CQzImage& i) { i.ChangeCMY(10, 20, -30); }},
        {"ColorAverage", [](CQzImage& i) { i.ColorAverage(100, 120, 140); }},
        {"ChangeOverRGB", [](CQzImage& i) { i.CopySourceToOver(); i.ChangeOverRGB(1, 2, 3); }},
        {"ChangeOverCMY", [](CQzImage& i) { i.CopySourceToOver(); i.ChangeOverCMY(1, 2, 3); }},
        {"ChangeOverHSB", [](CQzImage& i) { i.CopySourceToOver(); i.ChangeOverHSB(1, 2, 3); }},
        {"ColorOverAverage", [](CQzImage& i) { i.CopySourceToOver(); i.ColorOverAverage(1, 2, 3); }},
        {"FillColor", [](CQzImage& i) { i.FillColor(1, 2, 3); }},
        {"ChangeGamma", [](CQzImage& i) { i.ChangeGamma(0.5, 2.0, 5.0); }},
        {"Invert", [](CQzImage& i) { i.Invert(); }},
        {"ToGray", [](CQzImage& i) { i.ToGray(); }},
        {"Posterize", [](CQzImage& i) { i.Posterize(10); }},
        {"ToBinary", [](CQzImage& i) { i.ToBinary(128); }},
        {"SingleHue", [](CQzImage& i) { i.ColorFilterSingleHue(-120); }},
        {"HighDensity", [](CQzImage& i) { i.ColorFilterHighDensity(0xFF00FF); }},
        {"MediumDensity", [](CQzImage& i) { i.ColorFilterMediumDensity(0xFF00FF); }},
        {"LowDensity", [](CQzImage& i) { i.ColorFilterLowDensity(0xFF00FF); }},
        {"LightenWithSource", [](CQzImage& i) { i.LightenWithSource(); }},
        {"ChangeLevels", [](CQzImage& i) { i.ChangeLevels(0, 255, 16, 239, 0); }},
        {"ChangeLevelsGreen", [](CQzImage& i) { i.ChangeLevels(0, 255, 200, 50, 2); }},
        {"GetHistogram", [](CQzImage& i) {
             // The histogram arrays have 256 entries per channel. The test only checks that
             // filling them stays inside the image buffers.
             int r[256], g[256], b[256];
             i.GetHistogram(r, g, b);
         }},
    };
}

}  // namespace

TEST(EffectSizes, EveryOperationOnSmallAndLargeImages)
{
    // Any message box an operation raises is answered with IDOK at once, so the loop never waits
    // for input.
    SetMessageBoxAnswerer([](const std::string&, const std::string&, UINT) { return IDOK; });
    // At 1 x 1 and 3 x 2 the image is smaller than the 11 x 11 kernels, so every neighbourhood
    // reaches past the edges.
    for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {640, 480}}) {
        for (const Op& op : AllOps()) {
            SCOPED_TRACE(testing::Message() << op.name << " on " << w << "x" << h);
            // Two images come from the same seed, 17, and each gets the same operation. Equal
            // bytes afterwards show the operation repeats its result.
            auto a = Noise(w, h, 17);
            auto b = Noise(w, h, 17);
            op.run(*a);
            op.run(*b);
            // The pixel layer must exist before Bytes reads it.
            ASSERT_NE(a->pixels, nullptr);
            EXPECT_EQ(Bytes(*a, a->pixels), Bytes(*b, b->pixels));
            // The over layer is compared only when this run left one, since most operations here
            // never copy the source into it.
            if (a->overPixels) {
                EXPECT_EQ(Bytes(*a, a->overPixels), Bytes(*b, b->overPixels));
            }
            // The padding bytes of a row are never written.
            const int pad = a->Stride() - 3 * w;
            for (int y = 0; y < h; ++y)
                for (int i = 0; i < pad; ++i)
                    ASSERT_EQ(a->pixels[y * a->Stride() + 3 * w + i], 0);
        }
    }
    // An empty answerer is installed so tests that run later do not inherit the automatic IDOK.
    SetMessageBoxAnswerer({});
}
