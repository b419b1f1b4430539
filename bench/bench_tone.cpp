// Tone, colour, two-colour, gradient, hue and print effects on a 4000 x 3000
// image. bench/tone.sh runs this program and the nearest ImageMagick
// operations in one go and prints the ratios.
//
// With QZ_TONE_DUMP=<folder> the program first writes the input (in.ppm)
// and its results of the operations that ImageMagick computes by the same
// rule (brightness.ppm, levels.ppm, gamma.ppm), so the script can check
// that both sides did the same work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "image/QzImage.h"

namespace {

using benchpic::Image;
using benchpic::kH;
using benchpic::kW;
using benchpic::WritePpm;

void Dump(const std::string& dir)
{
    CQzImage& img = Image();
    WritePpm(dir + "/in.ppm", img, img.srcPixels);
    img.ChangeBrightness(40);
    WritePpm(dir + "/brightness.ppm", img, img.pixels);
    img.ChangeLevels(0, 255, 24, 231, 0);
    WritePpm(dir + "/levels.ppm", img, img.pixels);
    img.ChangeGamma(2.0, 2.0, 2.0);
    WritePpm(dir + "/gamma.ppm", img, img.pixels);
}

const benchpic::ImageOp kOps[] = {
    {"ChangeLevels", [](CQzImage& img) { img.ChangeLevels(0, 255, 24, 231, 0); }},
    {"ChangeBrightness", [](CQzImage& img) { img.ChangeBrightness(40); }},
    {"ChangeHSB", [](CQzImage& img) { img.ChangeHSB(10, 20, 5); }},
    {"ChangeGamma", [](CQzImage& img) { img.ChangeGamma(2.0, 2.0, 2.0); }},
    {"Posterize", [](CQzImage& img) { img.Posterize(4); }},
    {"ToBinary", [](CQzImage& img) { img.ToBinary(128); }},
    {"ColorFilterTwoColors", [](CQzImage& img) { img.ColorFilterTwoColors(255, 255, 0, 0, 0, 255); }},
    {"GradientRadialBlack",
     [](CQzImage& img) { img.GradientRadialBlack(RGB(255, 0, 0), RGB(0, 0, 255), kW / 2, kH / 2); }},
    {"HueGradientHorizontal", [](CQzImage& img) { img.HueGradientHorizontal(10, 0); }},
    {"HueGradientHexagon", [](CQzImage& img) { img.HueGradientHexagon(20, 5, 0); }},
    {"PrintTwoColorsOrdered",
     [](CQzImage& img) {
         int m[16];
         CQzImage::FillOrderedDitherMatrix(m);
         img.PrintTwoColorsOrdered(m, 4, RGB(0, 0, 255), RGB(255, 255, 0));
     }},
    {"PrintTwoColorsDiffusion", [](CQzImage& img) { img.PrintTwoColorsDiffusion(RGB(0, 0, 255), RGB(255, 255, 0)); }},
};
[[maybe_unused]] const bool kOpsRegistered = benchpic::RegisterImageOps("BM_", Image, kOps, benchpic::kCountPixels);

}  // namespace

int main(int argc, char** argv)
{
    if (const char* dir = std::getenv("QZ_TONE_DUMP"))
        Dump(dir);
    return benchpic::RunBenchmarks(argc, argv);
}
