// Levels (a linear map of an input range onto an output range, per channel)
// and the per-channel histogram of the current image.
#include <cstring>

#include "effects/EffectCommon.h"

using namespace qzfx;

void CQzImage::ChangeLevels(float outLow, float outHigh, float inLow, float inHigh, int channel)
{
    EnsureLayer(*this, pixels);
    if (!srcPixels || channel < 0 || channel > 3)
        return;

    // An empty input range is widened by one step.
    if (inHigh == inLow) {
        if (inLow == 255.0f)
            inLow = inHigh - 1.0f;
        else
            inHigh = inLow + 1.0f;
    }
    const double m = (static_cast<double>(outHigh) - outLow) / (static_cast<double>(inHigh) - inLow);

    // The mapped value is rounded to single precision before it is limited
    // and truncated.
    BYTE lut[256];
    for (int v = 0; v < 256; ++v) {
        const double x = outLow + (v - static_cast<double>(inLow)) * m;
        const float f = static_cast<float>(x);
        if (f > 255.0f)
            lut[v] = 255;
        else if (f < 0.0f)
            lut[v] = 0;
        else
            lut[v] = static_cast<BYTE>(static_cast<int>(f));
    }

    const int W = width;
    if (channel == 0) {
        const int n = W * 3;
        MapRowsShared(*this, srcPixels, pixels, false, [&](const BYTE* s, BYTE* d, int) {
            for (int i = 0; i < n; ++i)
                d[i] = lut[s[i]];
        });
    } else {
        const int c = 3 - channel;   // red is byte 2, green 1, blue 0
        MapRowsShared(*this, srcPixels, pixels, false, [&](const BYTE* s, BYTE* d, int) {
            for (int x = 0; x < W; ++x)
                d[3 * x + c] = lut[s[3 * x + c]];
        });
    }
}

void CQzImage::GetHistogram(int* red, int* green, int* blue)
{
    std::memset(red, 0, 256 * sizeof(int));
    std::memset(green, 0, 256 * sizeof(int));
    std::memset(blue, 0, 256 * sizeof(int));
    if (!pixels) {
        // The composite needs all three layers; without them there is
        // nothing to count.
        if (!srcPixels || !overPixels || !maskPixels)
            return;
        Composite();
    }
    const int W = width;
    MapRows(*this, pixels, pixels, false, [&](const BYTE* s, BYTE*, int) {
        for (int x = 0; x < W; ++x) {
            ++blue[s[3 * x + 0]];
            ++green[s[3 * x + 1]];
            ++red[s[3 * x + 2]];
        }
    });
}
