#pragma once
// Pixel rules of the two-colour filter, the two-colour gradients and the hue
// replacement, written once for the effects on the whole image and for the
// settings dialogs' previews (which run them on their own buffers).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "effects/EffectCommon.h"

namespace qzfx {

constexpr double kInv255 = 0.00392156862745098;  // 1/255

// The two-colour filter: colour 1 on white (y = 255), colour 2 on black.
inline BYTE TwoColourValue(int c1, int c2, double y)
{
    return TruncClamp((c1 * y + c2 * (255.0 - y)) * kInv255);
}

// A gradient value: above 255 gives 255, anything not at least 0 (negative,
// or the quotient of a divisor 0) gives 0, the rest is truncated.
inline BYTE GradientClamp(double v)
{
    if (v > 255.0)
        return 255;
    if (!(v >= 0.0))
        return 0;
    return static_cast<BYTE>(static_cast<int>(v));
}

// One channel of a gradient with end colour e, start colour s, weights wE,
// wS, divisor n and the pixel's luma y; black or white base.
inline BYTE GradientValue(bool whiteBase, int e, int s, double wE, double wS, double n, double y)
{
    if (n == 0.0)
        return 0;  // no reach: the quotient is undefined, the pixel is black
    if (whiteBase)
        return GradientClamp(255.0 - ((255 - e) * wE + (255 - s) * wS) / n * (255.0 - y) * kInv255);
    return GradientClamp((e * wE + s * wS) / n * y * kInv255);
}

enum class GradientShape { LeftRight, TopBottom, Radial, CentreHorizontal, CentreVertical, Square };

// The weights of every pixel of a width x height area for one shape and
// point. Coordinates are columns and rows counted from the bottom.
class GradientPlan {
public:
    GradientPlan(GradientShape shape, int width, int height, int cx, int cy)
        : shape_(shape), w_(width), h_(height), cx_(cx), cy_(cy)
    {
        const double corners[4][2] = {{0.0, 0.0},
                                      {width - 1.0, 0.0},
                                      {0.0, height - 1.0},
                                      {width - 1.0, height - 1.0}};
        switch (shape) {
        case GradientShape::LeftRight:
        case GradientShape::TopBottom:
            break;
        case GradientShape::Radial: {
            double best = 0.0;
            for (const auto& c : corners) {
                const double dx = cx - c[0], dy = cy - c[1];
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d > best)
                    best = d;
            }
            reach_ = static_cast<double>(static_cast<long long>(best));
            break;
        }
        case GradientShape::CentreHorizontal:
            reach_ = std::max(std::llabs(cx), std::llabs(static_cast<long long>(cx) - (width - 1)));
            break;
        case GradientShape::CentreVertical:
            reach_ = std::max(std::llabs(cy), std::llabs(static_cast<long long>(cy) - (height - 1)));
            break;
        case GradientShape::Square: {
            long long best = 0;
            for (const auto& c : corners) {
                const long long d = std::max(std::llabs(cx - static_cast<long long>(c[0])),
                                             std::llabs(cy - static_cast<long long>(c[1])));
                if (d > best)
                    best = d;
            }
            reach_ = static_cast<double>(best);
            break;
        }
        }
    }

    double Reach() const { return reach_; }

    // End weight, start weight and divisor of the pixel (x, y).
    void Weights(int x, int y, double& wE, double& wS, double& n) const
    {
        wE = 0.0;
        switch (shape_) {
        case GradientShape::LeftRight:
            wE = x;
            wS = w_ - 1 - x;
            n = w_;
            return;
        case GradientShape::TopBottom:
            wE = h_ - 1 - y;
            wS = y;
            n = h_;
            return;
        case GradientShape::Radial: {
            const double dx = cx_ - x, dy = cy_ - y;
            wE = std::sqrt(dx * dx + dy * dy);
            break;
        }
        case GradientShape::CentreHorizontal:
            wE = static_cast<double>(std::llabs(static_cast<long long>(cx_) - x));
            break;
        case GradientShape::CentreVertical:
            wE = static_cast<double>(std::llabs(static_cast<long long>(cy_) - y));
            break;
        case GradientShape::Square:
            wE = static_cast<double>(std::max(std::llabs(static_cast<long long>(cx_) - x),
                                              std::llabs(static_cast<long long>(cy_) - y)));
            break;
        }
        wS = reach_ - wE;
        n = reach_;
    }

private:
    GradientShape shape_;
    int w_, h_;
    int cx_, cy_;
    double reach_ = 0.0;
};

// The sine and cosine of a whole-degree hue (h x pi x 1/180 radians), kept
// for the hues met last: neighbouring pixels of a hue gradient share their
// hue, and the values are the same as computed afresh.
class HueTrig {
public:
    HueTrig()
    {
        for (int& k : key_)
            k = kNone;
    }
    void Get(int h, double& sn, double& cs)
    {
        const unsigned slot = static_cast<unsigned>(h) & (kSize - 1);
        if (key_[slot] != h) {
            const double rad = h * kPi * kDegToRad;
            sin_[slot] = std::sin(rad);
            cos_[slot] = std::cos(rad);
            key_[slot] = h;
        }
        sn = sin_[slot];
        cs = cos_[slot];
    }

private:
    static constexpr unsigned kSize = 1024;
    static constexpr int kNone = -2147483647 - 1;
    int key_[kSize];
    double sin_[kSize];
    double cos_[kSize];
};

// The hue replacement: the pixel keeps its luma and saturation (each clamped
// to 0..255) and takes the hue, truncated to whole degrees.
inline void HueReplace(int r, int g, int b, double hueDeg, BYTE& outR, BYTE& outG, BYTE& outB,
                       HueTrig* trig = nullptr)
{
    const double y = LumaRGB(r, g, b);
    const double u = 0.89 * b - (0.30 * r + 0.59 * g);
    const double v = 0.70 * r - 0.59 * g - 0.11 * b;
    double s = std::sqrt(u * u + v * v);
    const double yc = y < 0.0 ? 0.0 : (y > 255.0 ? 255.0 : y);
    s = s < 0.0 ? 0.0 : (s > 255.0 ? 255.0 : s);
    const int h = static_cast<int>(hueDeg);
    if (!trig) {
        HsbToRGB(yc, s, static_cast<double>(h), outR, outG, outB);
        return;
    }
    // The channels exactly as HsbToRGB forms them.
    double sn, cs;
    trig->Get(h, sn, cs);
    outR = TruncClamp(yc + s * sn);
    outB = TruncClamp(yc + s * cs);
    outG = TruncClamp(yc + s * (-0.30 * sn - 0.11 * cs) * kInvGreen);
}

// The angle term of the wheels: atan2(a, b) x 360 / pi (0 where both are 0).
inline double WheelAngle(double a, double b)
{
    if (a == 0.0 && b == 0.0)
        return 0.0;
    return std::atan2(a, b) * 360.0 / kPi;
}

}  // namespace qzfx
