#pragma once
// The benchmarks' test pictures, in memory and as files (the PPM files the
// peers compare with ours, the photos the layout and loading benchmarks
// read), and the timing of operations on a picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "image/QzImage.h"

namespace benchpic {

constexpr int kW = 4000;
constexpr int kH = 3000;

// ---- pictures in memory ----------------------------------------------------------------

// Sets every pixel of the picture, stored rows in order (the bottom row
// first): fill(x, y, p) writes the blue, green and red bytes at p.
template <class Fill>
void FillPixels(CQzImage& img, Fill&& fill)
{
    const int stride = img.Stride();
    for (int y = 0; y < img.height; ++y) {
        BYTE* row = img.pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < img.width; ++x)
            fill(x, y, row + 3 * x);
    }
}

// A w x h picture so filled, its source layer a copy of it.
template <class Fill>
std::unique_ptr<CQzImage> MakePicture(int w, int h, Fill&& fill)
{
    auto img = std::make_unique<CQzImage>(w, h, 0, 0, 0);
    FillPixels(*img, fill);
    img->CopyPixelsToSource();
    return img;
}

// The shared picture, made once: kW x kH gradients with noise from a fixed
// seed.
inline CQzImage& Image()
{
    static const std::unique_ptr<CQzImage> img = MakePicture(kW, kH, [gen = std::mt19937(1)](int x, int y, BYTE* p) mutable {
        const unsigned n = gen();
        p[0] = static_cast<BYTE>((x * 255 / kW + (n & 63)) & 255);
        p[1] = static_cast<BYTE>((y * 255 / kH + ((n >> 8) & 63)) & 255);
        p[2] = static_cast<BYTE>(((x + y) * 127 / kW + ((n >> 16) & 63)) & 255);
    });
    return *img;
}

// A kW x kH smooth colour field (every channel below 250) with one highlight
// in a thousand pixels, so that glows have a photo's share of lights; made
// once.
inline CQzImage& LitImage()
{
    static const std::unique_ptr<CQzImage> img = MakePicture(kW, kH, [gen = std::mt19937(1)](int x, int y, BYTE* p) mutable {
        const unsigned n = gen();
        if (n % 1000 == 0) {
            p[0] = 200;
            p[1] = 240;
            p[2] = 255;
            return;
        }
        p[0] = static_cast<BYTE>(x * 200 / kW + (n & 31));
        p[1] = static_cast<BYTE>(y * 200 / kH + ((n >> 8) & 31));
        p[2] = static_cast<BYTE>((x + y) * 100 / kW + ((n >> 16) & 31));
    });
    return *img;
}

// A smooth gradient with some noise over the whole picture, so neither
// resampling sees a uniform area.
inline void FillSmoothNoise(CQzImage& img)
{
    uint32_t state = 12345;
    FillPixels(img, [&](int x, int y, BYTE* p) {
        state = state * 214013u + 2531011u;
        const int noise = static_cast<int>((state >> 16) & 31);
        p[0] = static_cast<BYTE>((x / 16 + noise) & 255);
        p[1] = static_cast<BYTE>((y / 16 + noise) & 255);
        p[2] = static_cast<BYTE>(((x + y) / 32 + noise) & 255);
    });
}

// Sawtooth bands in every channel, each of its own slope.
inline void FillSawtooth(CQzImage& img)
{
    FillPixels(img, [](int x, int y, BYTE* p) {
        p[0] = static_cast<BYTE>(23 * x + 7 * y);
        p[1] = static_cast<BYTE>(5 * x + 31 * y);
        p[2] = static_cast<BYTE>(x * x + 3 * y);
    });
}

// A smooth colour field over the whole range of colours.
inline void FillColourField(CQzImage& img)
{
    const int w = img.width, h = img.height;
    FillPixels(img, [w, h](int x, int y, BYTE* p) {
        p[0] = static_cast<BYTE>(x * 255 / w);
        p[1] = static_cast<BYTE>(y * 255 / h);
        p[2] = static_cast<BYTE>((x + y) * 255 / (w + h));
    });
}

// Every byte of the layer, padding included, from its offset and a seed.
inline void FillBytes(CQzImage& img, int seed)
{
    const size_t n = img.LayerSize();
    for (size_t i = 0; i < n; ++i)
        img.pixels[i] = static_cast<BYTE>((i * 31 + static_cast<size_t>(seed)) >> 3);
}

// The current layer back from the source layer.
inline void RestorePixels(CQzImage& img) { std::copy(img.srcPixels, img.srcPixels + img.LayerSize(), img.pixels); }

// The same after an operation that left a current layer of another size (a
// roll narrows or lowers the picture): back to w x h first.
inline void RestorePixels(CQzImage& img, int w, int h)
{
    if (img.width != w || img.height != h) {
        img.width = w;
        img.height = h;
        CQzImage::FreeLayer(img.pixels);
        img.pixels = CQzImage::AllocLayer(w, h, false);
    }
    RestorePixels(img);
}

// ---- files for the peers ---------------------------------------------------------------

// Columns x0 .. x0 + w - 1 of stored rows y0 .. y0 + h - 1 of a layer as a
// binary PPM, top row first, channels red, green, blue, as the peers read
// it. False when it could not be written.
inline bool WritePpm(const std::string& path, const CQzImage& img, const BYTE* layer, int x0, int y0, int w, int h)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    std::vector<BYTE> row(static_cast<size_t>(w) * 3);
    for (int y = y0 + h - 1; y >= y0; --y) {
        const BYTE* p = layer + static_cast<size_t>(y) * img.Stride() + 3 * static_cast<size_t>(x0);
        for (int x = 0; x < w; ++x) {
            row[3 * x] = p[3 * x + 2];
            row[3 * x + 1] = p[3 * x + 1];
            row[3 * x + 2] = p[3 * x];
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

// The whole layer so.
inline bool WritePpm(const std::string& path, const CQzImage& img, const BYTE* layer)
{
    return WritePpm(path, img, layer, 0, 0, img.width, img.height);
}

// A tone curve as a 256 x 1 grey PPM: ImageMagick's colour table for -clut.
inline bool WriteCurvePpm(const std::string& path, const BYTE* curve)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n256 1\n255\n");
    for (int v = 0; v < 256; ++v)
        for (int c = 0; c < 3; ++c)
            std::fputc(curve[v], f);
    return std::fclose(f) == 0;
}

// An n x n kernel as ImageMagick's kernel text, "7x7:a,b,...", its cells in
// the order given.
inline bool WriteKernelText(const std::string& path, int n, const short* cells)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    std::fprintf(f, "%dx%d:", n, n);
    for (int i = 0; i < n * n; ++i)
        std::fprintf(f, i ? ",%d" : "%d", cells[i]);
    std::fprintf(f, "\n");
    return std::fclose(f) == 0;
}

// ---- photo files -----------------------------------------------------------------------

// A photo-like picture of w x h (fixed seed): a sky gradient over hills, soft
// patches of light, hard-edged objects, a fine texture and sensor noise, so
// smoothing, edge and statistics effects all have real work. Stored as the
// image object keeps it (blue, green, red, bottom row first, rows padded to
// 4 bytes), which is also the layout of a 24-bit BMP file's rows.
inline std::vector<BYTE> PhotoRows(int w, int h)
{
    const int stride = CQzImage::StrideFor(w);
    std::vector<BYTE> rows(static_cast<size_t>(stride) * static_cast<size_t>(h), 0);
    std::mt19937 gen(7);
    // Texture: values on a coarse lattice, interpolated.
    const int cell = 12;
    const int lw = w / cell + 2, lh = h / cell + 2;
    std::vector<float> lattice(static_cast<size_t>(lw) * static_cast<size_t>(lh));
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (float& v : lattice)
        v = unit(gen);
    // Objects: rectangles and discs in picture fractions.
    struct Shape {
        bool disc;
        double x0, y0, x1, y1;
        int r, g, b;
    };
    std::vector<Shape> shapes;
    std::uniform_real_distribution<double> pos(0.05, 0.95), size(0.03, 0.14);
    std::uniform_int_distribution<int> colour(20, 235);
    for (int i = 0; i < 18; ++i) {
        const double cx = pos(gen), cy = 0.35 + 0.6 * pos(gen), sx = size(gen), sy = size(gen);
        shapes.push_back({i % 3 == 0, cx - sx, cy - sy, cx + sx, cy + sy, colour(gen), colour(gen), colour(gen)});
    }
    std::vector<double> horizon(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        const double fx = static_cast<double>(x) / w;
        horizon[x] = 0.42 + 0.06 * std::sin(fx * 7.0) + 0.025 * std::sin(fx * 23.0 + 1.0);
    }
    std::uniform_int_distribution<int> noise(-5, 5);
    for (int row = 0; row < h; ++row) {
        const int top = h - 1 - row;   // rows from the top
        const double fy = static_cast<double>(top) / h;
        BYTE* p = rows.data() + static_cast<size_t>(row) * static_cast<size_t>(stride);
        for (int x = 0; x < w; ++x) {
            const double fx = static_cast<double>(x) / w;
            double r, g, b;
            if (fy < horizon[x]) {   // sky
                r = 95 + 110 * fy;
                g = 145 + 80 * fy;
                b = 235 - 30 * fy;
            } else {   // ground: fields in bands
                const double band = std::sin(fx * 5.0 + fy * 11.0);
                r = 90 + 50 * band + 40 * fy;
                g = 120 + 35 * band;
                b = 50 + 25 * fy;
            }
            // A soft patch of light.
            const double dx = fx - 0.7, dy = fy - 0.25;
            const double light = 60 * std::exp(-(dx * dx + dy * dy) * 30);
            r += light;
            g += light;
            b += light * 0.6;
            for (const Shape& s : shapes) {
                bool in;
                if (s.disc) {
                    const double ax = (fx - (s.x0 + s.x1) / 2) / ((s.x1 - s.x0) / 2);
                    const double ay = (fy - (s.y0 + s.y1) / 2) / ((s.y1 - s.y0) / 2);
                    in = ax * ax + ay * ay <= 1;
                } else {
                    in = fx >= s.x0 && fx < s.x1 && fy >= s.y0 && fy < s.y1;
                }
                if (in) {
                    r = s.r + 25 * (fy - s.y0) / (s.y1 - s.y0);
                    g = s.g;
                    b = s.b - 20 * (fx - s.x0) / (s.x1 - s.x0);
                }
            }
            // Texture: bilinear lattice value, amplitude 14.
            const int lx = x / cell, ly = top / cell;
            const float tx = static_cast<float>(x % cell) / cell, ty = static_cast<float>(top % cell) / cell;
            const float* l0 = &lattice[static_cast<size_t>(ly) * lw + lx];
            const float* l1 = l0 + lw;
            const double t = (l0[0] * (1 - tx) + l0[1] * tx) * (1 - ty) + (l1[0] * (1 - tx) + l1[1] * tx) * ty;
            const double shade = 14 * t;
            const auto put = [&](double v) { return static_cast<BYTE>(std::clamp(static_cast<int>(v + shade) + noise(gen), 0, 255)); };
            p[3 * x + 0] = put(b);
            p[3 * x + 1] = put(g);
            p[3 * x + 2] = put(r);
        }
    }
    return rows;
}

// The rows above as a 24-bit BMP file.
inline void WriteBmp(const std::string& path, int w, int h, const std::vector<BYTE>& rows)
{
    std::vector<BYTE> head(54, 0);
    const auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            head[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    head[0] = 'B';
    head[1] = 'M';
    put(2, static_cast<uint32_t>(54 + rows.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    f.write(reinterpret_cast<const char*>(rows.data()), static_cast<std::streamsize>(rows.size()));
}

// Camera noise for the generated photos: 0 .. 15 from a linear congruential
// sequence.
class Grain {
public:
    explicit Grain(unsigned seed) : m_state(seed) {}
    int Next()
    {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<int>((m_state >> 16) & 15);
    }

private:
    unsigned m_state;
};

// A w x h JPEG file at `quality` with the encoder's default 2 x 2 colour
// subsampling, as cameras save: fill(y, row) sets the red, green and blue
// bytes of row y, top row first. Written under path + ".part" and renamed, so
// a file that is there is whole. False when it could not be written.
template <class Fill>
bool WriteJpeg(const std::string& path, int w, int h, int quality, Fill&& fill)
{
    const std::string part = path + ".part";
    FILE* f = std::fopen(part.c_str(), "wb");
    if (!f)
        return false;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        fill(y, row.data());
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::error_code ec;
    const bool ok = std::fclose(f) == 0;
    if (ok)
        std::filesystem::rename(part, path, ec);
    return ok && !ec;
}

// Gradients with a fine texture, quality 90: the entropy decoder has real
// work.
inline bool WriteTexturedPhoto(const std::string& path, int w, int h)
{
    Grain grain(12345);
    return WriteJpeg(path, w, h, 90, [&](int y, JSAMPLE* row) {
        for (int x = 0; x < w; ++x) {
            const int n = grain.Next();
            row[x * 3 + 0] = static_cast<JSAMPLE>((x / 16 + y / 24 + n) & 0xFF);
            row[x * 3 + 1] = static_cast<JSAMPLE>(((x * y) / 40000 + n) & 0xFF);
            row[x * 3 + 2] = static_cast<JSAMPLE>((255 - y / 12 + n) & 0xFF);
        }
    });
}

// Gradients with some texture, quality 92, shifted by the seed.
inline bool WriteGradientPhoto(const std::string& path, int w, int h, int seed)
{
    Grain grain(12345u + static_cast<unsigned>(seed));
    return WriteJpeg(path, w, h, 92, [&](int y, JSAMPLE* row) {
        for (int x = 0; x < w; ++x) {
            const int noise = grain.Next();
            row[x * 3 + 0] = static_cast<JSAMPLE>((x * 255 / w + seed * 10 + noise) & 255);
            row[x * 3 + 1] = static_cast<JSAMPLE>((y * 255 / h + noise) & 255);
            row[x * 3 + 2] = static_cast<JSAMPLE>(((x + y) / 32 * 7 + seed * 30) & 255);
        }
    });
}

// Gradients with some texture in colours of the seed's own, quality 92.
inline bool WriteTintedPhoto(const std::string& path, int w, int h, int seed)
{
    Grain grain(12345u + static_cast<unsigned>(seed));
    const int baseR = (seed * 37) % 256, baseG = (seed * 91) % 256, baseB = (seed * 53) % 256;
    return WriteJpeg(path, w, h, 92, [&](int y, JSAMPLE* row) {
        for (int x = 0; x < w; ++x) {
            const int noise = grain.Next();
            row[x * 3 + 0] = static_cast<JSAMPLE>((baseR + x * 64 / w + noise) & 255);
            row[x * 3 + 1] = static_cast<JSAMPLE>((baseG + y * 64 / h + noise) & 255);
            row[x * 3 + 2] = static_cast<JSAMPLE>((baseB + (x + y) / 64 + noise) & 255);
        }
    });
}

// A random lattice of values in [0, 1) with `cell` pixels between nodes,
// read back with smoothed bilinear interpolation.
class NoiseLayer {
public:
    NoiseLayer(int width, int height, int cell, uint32_t seed)
        : m_cell(cell), m_cols(width / cell + 2), m_rows(height / cell + 2), m_values(size_t(m_cols) * m_rows)
    {
        uint64_t s = 0x9e3779b97f4a7c15ull ^ (uint64_t(seed) * 0xbf58476d1ce4e5b9ull);
        for (float& v : m_values) {
            s ^= s << 13;
            s ^= s >> 7;
            s ^= s << 17;
            v = float(s >> 40) / float(1 << 24);
        }
    }
    float At(int x, int y) const
    {
        const int cx = x / m_cell, cy = y / m_cell;
        float fx = float(x - cx * m_cell) / float(m_cell);
        float fy = float(y - cy * m_cell) / float(m_cell);
        fx = fx * fx * (3.0f - 2.0f * fx);
        fy = fy * fy * (3.0f - 2.0f * fy);
        const float* r0 = &m_values[size_t(cy) * m_cols + cx];
        const float* r1 = r0 + m_cols;
        const float top = r0[0] + (r0[1] - r0[0]) * fx;
        const float bottom = r1[0] + (r1[1] - r1[0]) * fx;
        return top + (bottom - top) * fy;
    }

private:
    int m_cell, m_cols, m_rows;
    std::vector<float> m_values;
};

// A landscape-like scene: a coarse colour field, sharp-edged regions, detail
// at every scale from a tenth of the width down to two pixels (stronger at
// the coarse scales, as in photographs), and a little sensor noise; quality
// 92.
inline bool WriteScenePhoto(const std::string& path, int width, int height, uint32_t seed)
{
    const int coarse = std::max(8, width / 10);
    NoiseLayer red(width, height, coarse, seed * 31 + 1), green(width, height, coarse, seed * 31 + 2),
        blue(width, height, coarse, seed * 31 + 3), regions(width, height, std::max(8, width / 24), seed * 31 + 4);
    std::vector<NoiseLayer> detail;
    std::vector<float> amplitude;
    int k = 0;
    for (int cell = std::max(4, width / 40); cell >= 2; cell /= 2, ++k) {
        detail.emplace_back(width, height, cell, seed * 31 + 10 + k);
        amplitude.push_back(16.0f + 30.0f * std::sqrt(float(cell) / float(width / 40 + 1)));
    }
    uint32_t state = 2463534242u + seed;
    return WriteJpeg(path, width, height, 92, [&](int y, JSAMPLE* row) {
        for (int x = 0; x < width; ++x) {
            float l = 0.0f;
            for (size_t o = 0; o < detail.size(); ++o)
                l += (detail[o].At(x, y) - 0.5f) * amplitude[o];
            const float edge = regions.At(x, y) > 0.55f ? 45.0f : -10.0f;
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const float grain = float(state & 15) - 7.5f;
            const float sky = 60.0f * float(height - y) / float(height);
            const float v[3] = {40.0f + 150.0f * red.At(x, y) + sky * 0.5f + l + edge + grain,
                                40.0f + 150.0f * green.At(x, y) + sky * 0.7f + l + edge * 0.6f + grain,
                                30.0f + 150.0f * blue.At(x, y) + sky + l * 0.8f - edge * 0.3f + grain};
            for (int ch = 0; ch < 3; ++ch)
                row[size_t(x) * 3 + ch] = static_cast<JSAMPLE>(std::clamp(v[ch], 0.0f, 255.0f));
        }
    });
}

// A file name as a camera gives it: IMG_000_000.jpg, IMG_000_001.jpg ...
inline std::string CameraName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%03d_%03d.jpg", i / 10, i);
    return name;
}

// Photos 0 .. count - 1 of a folder (made when missing) that are not there
// yet, written by write(path, i) on three threads (the machine is shared);
// false when one could not be written.
template <class Name, class Write>
bool WriteMissingPhotos(const std::string& folder, int count, Name&& name, Write&& write)
{
    std::filesystem::create_directories(folder);
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    auto work = [&]() {
        for (int i = next++; i < count; i = next++) {
            const std::string path = folder + "/" + name(i);
            if (!std::filesystem::exists(path) && !write(path, i))
                failed = true;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back(work);
    for (std::thread& t : threads)
        t.join();
    return !failed;
}

// Decodes a JPEG file with libjpeg-turbo alone, into `space` (JCS_RGB,
// JCS_EXT_BGR ...): row(y) gives where row y goes (top row first).
// False when the file cannot be opened.
template <class Row>
bool DecodeJpeg(const std::string& path, J_COLOR_SPACE space, Row&& row)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, f);
    jpeg_read_header(&d, TRUE);
    d.out_color_space = space;
    jpeg_start_decompress(&d);
    while (d.output_scanline < d.output_height) {
        JSAMPROW r = row(static_cast<int>(d.output_scanline), static_cast<int>(d.output_width));
        jpeg_read_scanlines(&d, &r, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::fclose(f);
    return true;
}

// ---- timing -----------------------------------------------------------------------------

// The picture's pixels per second, as the counter "Mpx/s".
inline void CountPixels(benchmark::State& state, const CQzImage& img)
{
    state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(img.width) * img.height * state.iterations() / 1e6,
                                                 benchmark::Counter::kIsRate);
}

// Times op() once per iteration, each run starting from what prepare() makes
// (not timed): a fresh copy of the input for an operation that changes it.
template <class Prepare, class Op>
void TimePrepared(benchmark::State& state, Prepare&& prepare, Op&& op)
{
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        op();
    }
}

// One operation on a picture, the benchmark "<prefix><name>"; run 0
// iterations: as many as the library takes.
struct ImageOp {
    const char* name;
    void (*run)(CQzImage&);
    int iterations = 0;
};

// How RegisterImageOps times: the pixel rate as a counter, wall time rather
// than the main thread's processor time (operations that share their rows
// among the row threads).
enum OpTiming : unsigned { kCountPixels = 1, kRealTime = 2 };

// Registers a benchmark for each operation, timing op.run(image()) once per
// iteration, in milliseconds; the picture is taken when the benchmark runs.
// Gives true, so that a file can register its table where it stands among
// its BENCHMARK lines (the benchmarks run in that order):
//   [[maybe_unused]] const bool kOpsRegistered = RegisterImageOps("BM_", Image, kOps);
template <class Ops>
bool RegisterImageOps(const char* prefix, CQzImage& (*image)(), const Ops& ops, unsigned timing = 0)
{
    for (const ImageOp& op : ops) {
        auto* b = benchmark::RegisterBenchmark((std::string(prefix) + op.name).c_str(),
                                               [image, run = op.run, timing](benchmark::State& state) {
                                                   CQzImage& img = image();
                                                   for (auto _ : state)
                                                       run(img);
                                                   if (timing & kCountPixels)
                                                       CountPixels(state, img);
                                               });
        b->Unit(benchmark::kMillisecond);
        if (timing & kRealTime)
            b->UseRealTime();
        if (op.iterations > 0)
            b->Iterations(op.iterations);
    }
    return true;
}

}  // namespace benchpic
