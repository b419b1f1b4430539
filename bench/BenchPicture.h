#pragma once
// The benchmarks' test picture and a way to write a layer out for the
// peers' comparisons.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "image/QzImage.h"

namespace benchpic {

constexpr int kW = 4000;
constexpr int kH = 3000;

// kW x kH gradients with noise from a fixed seed, made once; the source
// layer holds a copy of it.
inline CQzImage& Image()
{
    static std::unique_ptr<CQzImage> img;
    if (!img) {
        img = std::make_unique<CQzImage>(kW, kH, 0, 0, 0);
        std::mt19937 gen(1);
        const int stride = img->Stride();
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                BYTE* p = img->pixels + static_cast<size_t>(y) * stride + 3 * x;
                const unsigned n = gen();
                p[0] = static_cast<BYTE>((x * 255 / kW + (n & 63)) & 255);
                p[1] = static_cast<BYTE>((y * 255 / kH + ((n >> 8) & 63)) & 255);
                p[2] = static_cast<BYTE>(((x + y) * 127 / kW + ((n >> 16) & 63)) & 255);
            }
        img->CopyPixelsToSource();
    }
    return *img;
}

// The layer as a binary PPM, top row first.
inline void WritePpm(const std::string& path, const CQzImage& img, const BYTE* layer)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fprintf(f, "P6\n%d %d\n255\n", img.width, img.height);
    std::string row(static_cast<size_t>(img.width) * 3, '\0');
    for (int y = img.height - 1; y >= 0; --y) {
        const BYTE* p = layer + static_cast<size_t>(y) * img.Stride();
        for (int x = 0; x < img.width; ++x) {
            row[3 * x] = static_cast<char>(p[3 * x + 2]);
            row[3 * x + 1] = static_cast<char>(p[3 * x + 1]);
            row[3 * x + 2] = static_cast<char>(p[3 * x]);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    std::fclose(f);
}

}  // namespace benchpic
