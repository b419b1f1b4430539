#pragma once
// Small fixtures for the effect tests: images built from pixel lists or a
// seeded pattern, pixel access by (x, memory row y), and a progress sink that
// counts the steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

#include "image/QzImage.h"
#include "platform/sys/Progress.h"
#include "tests/support/CountingSink.h"

namespace fxtest {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

inline BYTE* At(const CQzImage& img, BYTE* layer, int x, int y)
{
    return layer + static_cast<std::ptrdiff_t>(y) * img.Stride() + 3 * x;
}

inline Rgb Get(const CQzImage& img, BYTE* layer, int x, int y)
{
    const BYTE* p = At(img, layer, x, y);
    return Rgb{p[2], p[1], p[0]};
}

inline void Set(const CQzImage& img, BYTE* layer, int x, int y, Rgb c)
{
    BYTE* p = At(img, layer, x, y);
    p[0] = static_cast<BYTE>(c.b);
    p[1] = static_cast<BYTE>(c.g);
    p[2] = static_cast<BYTE>(c.r);
}

// An image of the size whose pixels and source layer hold the colour.
inline std::unique_ptr<CQzImage> Solid(int w, int h, Rgb c)
{
    auto img = std::make_unique<CQzImage>(w, h, c.r, c.g, c.b);
    img->CopyPixelsToSource();
    return img;
}

// A grey image from rows of values (rows[0] is memory row 0, the bottom).
inline std::unique_ptr<CQzImage> GreyRows(const std::vector<std::vector<int>>& rows)
{
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows[0].size());
    auto img = std::make_unique<CQzImage>(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Set(*img, img->pixels, x, y, Rgb{rows[y][x], rows[y][x], rows[y][x]});
    img->CopyPixelsToSource();
    return img;
}

// An image of seeded random colours (pixels and source layer alike).
inline std::unique_ptr<CQzImage> Noise(int w, int h, unsigned seed)
{
    auto img = std::make_unique<CQzImage>(w, h, 0, 0, 0);
    std::mt19937 gen(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Set(*img, img->pixels, x, y, Rgb{int(gen() & 255), int(gen() & 255), int(gen() & 255)});
    img->CopyPixelsToSource();
    return img;
}

using Rows = std::vector<std::vector<int>>;

// w x h grey values f(x, y), y the memory row.
inline Rows GreyOf(int w, int h, const std::function<int(int, int)>& f)
{
    Rows r(h, std::vector<int>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            r[y][x] = f(x, y);
    return r;
}

// The red values of memory row y of a layer.
inline std::vector<int> RedRow(const CQzImage& img, BYTE* layer, int y)
{
    std::vector<int> out;
    for (int x = 0; x < img.width; ++x)
        out.push_back(Get(img, layer, x, y).r);
    return out;
}

// Row values of the red channel of a layer (memory rows, bottom first).
inline std::vector<std::vector<int>> RedRows(const CQzImage& img, BYTE* layer)
{
    std::vector<std::vector<int>> out;
    for (int y = 0; y < img.height; ++y)
        out.push_back(RedRow(img, layer, y));
    return out;
}

// A grey image, an operation and the values the operation leaves.
struct GreyCase {
    const char* name;
    Rows input;
    std::function<void(CQzImage&)> run;
    Rows expected;
};

// The case's image after its operation, its red rows checked.
inline std::unique_ptr<CQzImage> ExpectGreyCase(const GreyCase& c)
{
    auto img = GreyRows(c.input);
    c.run(*img);
    EXPECT_EQ(RedRows(*img, img->pixels), c.expected);
    return img;
}

// The image bytes of a layer without the row padding.
inline std::vector<BYTE> Bytes(const CQzImage& img, const BYTE* layer)
{
    std::vector<BYTE> out;
    for (int y = 0; y < img.height; ++y) {
        const BYTE* row = layer + static_cast<std::ptrdiff_t>(y) * img.Stride();
        out.insert(out.end(), row, row + 3 * img.width);
    }
    return out;
}

// Counts the steps; the position is never limited.
using ::CountingSink;

// An operation on a w x h image and the progress steps it counts.
struct StepCase {
    const char* name;
    int w, h;
    std::function<void(CQzImage&)> run;
    int steps;
};

// Runs each case on an image of seeded noise of its size and checks the
// steps it counted.
inline void ExpectSteps(const std::vector<StepCase>& cases, unsigned seed)
{
    for (const StepCase& c : cases) {
        auto img = Noise(c.w, c.h, seed);
        CountingSink sink;
        c.run(*img);
        EXPECT_EQ(sink.pos, c.steps) << c.name;
    }
}

}  // namespace fxtest
