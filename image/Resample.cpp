// Turns and resampling of CQzImage.
//
// The resamplers map new column x to the old position fx = x / sx with
// sx = newWidth / (oldWidth - 1), both in double precision (rows the same
// way); an old side of one pixel gives an infinite factor, so every position
// maps to 0. Values are cut toward zero. The two bilinear groupings differ in
// the last bit on purpose: the plain one can come out one level darker on a
// uniform area, the pumped resizer's cannot.
#include <immintrin.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "image/QzImage.h"
#include "platform/sys/Progress.h"
#include "image/FrameResample.h"
#include "image/RowBlocks.h"
#include "image/RowThreads.h"
#include "platform/sys/Pump.h"

namespace {

constexpr int kStep = 3;   // the resamplers step through a row by 3 bytes

double ScaleFactor(int newLen, int oldLen)
{
    return static_cast<double>(newLen) / static_cast<double>(oldLen - 1);
}

// Source index, fraction and neighbour of every new column (or row).
struct AxisMap {
    std::vector<int> i0;        // trunc(position)
    std::vector<int> i1;        // the next old index, or i0 at the last one
    std::vector<double> d;      // position - i0
    std::vector<double> omd;    // 1 - d
};

AxisMap MapAxis(int newLen, int oldLen)
{
    AxisMap m;
    m.i0.resize(newLen);
    m.i1.resize(newLen);
    m.d.resize(newLen);
    m.omd.resize(newLen);
    const double s = ScaleFactor(newLen, oldLen);
    for (int x = 0; x < newLen; ++x) {
        const double f = static_cast<double>(x) / s;
        const int i = static_cast<int>(f);
        m.i0[x] = i;
        m.i1[x] = (i + 1 < oldLen) ? i + 1 : i;   // a missing neighbour weighs 0
        m.d[x] = f - static_cast<double>(i);
        m.omd[x] = 1.0 - m.d[x];
    }
    return m;
}

enum class Grouping { Plain, Pumped };

// Channel values of one stretch of a new row, spread out so the arithmetic
// runs four channels at a time: a00..a11 hold P00, P01, P10, P11 of each
// channel, d and omd its dx and 1 - dx.
struct ChunkIn {
    const double* a00;
    const double* a01;
    const double* a10;
    const double* a11;
    const double* d;
    const double* omd;
};

typedef double V4d __attribute__((vector_size(32)));
typedef int V4i __attribute__((vector_size(16)));

// Four channels of one input into a vector (no function returns a vector,
// so the calls keep one ABI whatever the instruction set).
#define LOAD4(v, p) std::memcpy(&(v), (p), sizeof(V4d))

// Each value in the plain grouping, evaluated left to right:
//   trunc((((1 - dx) P10) dy + ((1 - dy) P01) dx) + (P11 dy) dx + ((1 - dx)(1 - dy)) P00)
// Vector lanes compute exactly what the scalar expression does.
__attribute__((target_clones("avx2", "default")))
void ChunkPlain(const ChunkIn in, double dy, double omdy, BYTE* out, int n)
{
    int k = 0;
    const V4d vdy = {dy, dy, dy, dy};
    const V4d vomdy = {omdy, omdy, omdy, omdy};
    for (; k + 4 <= n; k += 4) {
        V4d P00, P01, P10, P11, dx, omdx;
        LOAD4(P00, in.a00 + k);
        LOAD4(P01, in.a01 + k);
        LOAD4(P10, in.a10 + k);
        LOAD4(P11, in.a11 + k);
        LOAD4(dx, in.d + k);
        LOAD4(omdx, in.omd + k);
        const V4d v = (((omdx * P10) * vdy + (vomdy * P01) * dx) + (P11 * vdy) * dx) + (omdx * vomdy) * P00;
        const V4i t = __builtin_convertvector(v, V4i);
        out[k + 0] = static_cast<BYTE>(t[0]);
        out[k + 1] = static_cast<BYTE>(t[1]);
        out[k + 2] = static_cast<BYTE>(t[2]);
        out[k + 3] = static_cast<BYTE>(t[3]);
    }
    for (; k < n; ++k) {
        const double dx = in.d[k], omdx = in.omd[k];
        const double v = (((omdx * in.a10[k]) * dy + (omdy * in.a01[k]) * dx) + (in.a11[k] * dy) * dx) +
                         (omdx * omdy) * in.a00[k];
        out[k] = static_cast<BYTE>(static_cast<int>(v));
    }
}

// The pumped resizer's grouping:
//   trunc(((P11 dx + (1 - dx) P10) dy + ((1 - dy) P01) dx) + ((1 - dx)(1 - dy)) P00)
__attribute__((target_clones("avx2", "default")))
void ChunkPumped(const ChunkIn in, double dy, double omdy, BYTE* out, int n)
{
    int k = 0;
    const V4d vdy = {dy, dy, dy, dy};
    const V4d vomdy = {omdy, omdy, omdy, omdy};
    for (; k + 4 <= n; k += 4) {
        V4d P00, P01, P10, P11, dx, omdx;
        LOAD4(P00, in.a00 + k);
        LOAD4(P01, in.a01 + k);
        LOAD4(P10, in.a10 + k);
        LOAD4(P11, in.a11 + k);
        LOAD4(dx, in.d + k);
        LOAD4(omdx, in.omd + k);
        const V4d v = ((P11 * dx + omdx * P10) * vdy + (vomdy * P01) * dx) + (omdx * vomdy) * P00;
        const V4i t = __builtin_convertvector(v, V4i);
        out[k + 0] = static_cast<BYTE>(t[0]);
        out[k + 1] = static_cast<BYTE>(t[1]);
        out[k + 2] = static_cast<BYTE>(t[2]);
        out[k + 3] = static_cast<BYTE>(t[3]);
    }
    for (; k < n; ++k) {
        const double dx = in.d[k], omdx = in.omd[k];
        const double v = ((in.a11[k] * dx + omdx * in.a10[k]) * dy + (omdy * in.a01[k]) * dx) +
                         (omdx * omdy) * in.a00[k];
        out[k] = static_cast<BYTE>(static_cast<int>(v));
    }
}

// The same two groupings over a whole new row, with the four old values of
// each channel fetched straight from the old rows: AVX2 gathers load a
// 32-bit word at each byte offset and keep its low byte. Lanes compute what
// the scalar expressions do (separate multiplies and adds, truncation toward
// zero). Only the first `n` channel values are written, in steps of four;
// a gather reads up to 3 bytes beyond its byte, so the caller keeps `n`
// away from the end of the old layer.
template <Grouping G>
__attribute__((target("avx2"))) void RowGatherAvx2(const BYTE* r0, const BYTE* r1, const int* o0, const int* o1,
                                                   const double* d, const double* omd, double dy, double omdy,
                                                   BYTE* out, int n)
{
    const __m256d vdy = _mm256_set1_pd(dy);
    const __m256d vomdy = _mm256_set1_pd(omdy);
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m128i pack = _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const int* b0 = reinterpret_cast<const int*>(r0);
    const int* b1 = reinterpret_cast<const int*>(r1);
    for (int k = 0; k + 4 <= n; k += 4) {
        const __m128i i0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o0 + k));
        const __m128i i1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o1 + k));
        const __m256d P00 = _mm256_cvtepi32_pd(_mm_and_si128(_mm_i32gather_epi32(b0, i0, 1), low));
        const __m256d P01 = _mm256_cvtepi32_pd(_mm_and_si128(_mm_i32gather_epi32(b0, i1, 1), low));
        const __m256d P10 = _mm256_cvtepi32_pd(_mm_and_si128(_mm_i32gather_epi32(b1, i0, 1), low));
        const __m256d P11 = _mm256_cvtepi32_pd(_mm_and_si128(_mm_i32gather_epi32(b1, i1, 1), low));
        const __m256d dx = _mm256_loadu_pd(d + k);
        const __m256d omdx = _mm256_loadu_pd(omd + k);
        const __m256d w00 = _mm256_mul_pd(omdx, vomdy);
        __m256d v;
        if constexpr (G == Grouping::Plain) {
            // (((1 - dx) P10) dy + ((1 - dy) P01) dx) + (P11 dy) dx + ((1 - dx)(1 - dy)) P00
            const __m256d a = _mm256_mul_pd(_mm256_mul_pd(omdx, P10), vdy);
            const __m256d b = _mm256_mul_pd(_mm256_mul_pd(vomdy, P01), dx);
            const __m256d c = _mm256_mul_pd(_mm256_mul_pd(P11, vdy), dx);
            v = _mm256_add_pd(_mm256_add_pd(_mm256_add_pd(a, b), c), _mm256_mul_pd(w00, P00));
        } else {
            // ((P11 dx + (1 - dx) P10) dy + ((1 - dy) P01) dx) + ((1 - dx)(1 - dy)) P00
            const __m256d a = _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(P11, dx), _mm256_mul_pd(omdx, P10)), vdy);
            const __m256d b = _mm256_mul_pd(_mm256_mul_pd(vomdy, P01), dx);
            v = _mm256_add_pd(_mm256_add_pd(a, b), _mm256_mul_pd(w00, P00));
        }
        const __m128i t = _mm_shuffle_epi8(_mm256_cvttpd_epi32(v), pack);
        const int bytes = _mm_cvtsi128_si32(t);
        std::memcpy(out + k, &bytes, 4);
    }
}

// Eight channel values at a time where the processor has AVX-512; the same
// lane arithmetic as above. Returns how many values it wrote (a multiple
// of 8, at most n).
// (GCC 12's AVX-512 headers warn about their own placeholder operands.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
template <Grouping G>
__attribute__((target("avx2,avx512f,avx512vl"))) int RowGatherAvx512(const BYTE* r0, const BYTE* r1, const int* o0,
                                                                    const int* o1, const double* d, const double* omd,
                                                                    double dy, double omdy, BYTE* out, int n)
{
    const __m512d vdy = _mm512_set1_pd(dy);
    const __m512d vomdy = _mm512_set1_pd(omdy);
    const __m256i low = _mm256_set1_epi32(0xFF);
    const int* b0 = reinterpret_cast<const int*>(r0);
    const int* b1 = reinterpret_cast<const int*>(r1);
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256i i0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o0 + k));
        const __m256i i1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o1 + k));
        const __m512d P00 = _mm512_cvtepi32_pd(_mm256_and_si256(_mm256_i32gather_epi32(b0, i0, 1), low));
        const __m512d P01 = _mm512_cvtepi32_pd(_mm256_and_si256(_mm256_i32gather_epi32(b0, i1, 1), low));
        const __m512d P10 = _mm512_cvtepi32_pd(_mm256_and_si256(_mm256_i32gather_epi32(b1, i0, 1), low));
        const __m512d P11 = _mm512_cvtepi32_pd(_mm256_and_si256(_mm256_i32gather_epi32(b1, i1, 1), low));
        const __m512d dx = _mm512_loadu_pd(d + k);
        const __m512d omdx = _mm512_loadu_pd(omd + k);
        const __m512d w00 = _mm512_mul_pd(omdx, vomdy);
        __m512d v;
        if constexpr (G == Grouping::Plain) {
            const __m512d a = _mm512_mul_pd(_mm512_mul_pd(omdx, P10), vdy);
            const __m512d b = _mm512_mul_pd(_mm512_mul_pd(vomdy, P01), dx);
            const __m512d c = _mm512_mul_pd(_mm512_mul_pd(P11, vdy), dx);
            v = _mm512_add_pd(_mm512_add_pd(_mm512_add_pd(a, b), c), _mm512_mul_pd(w00, P00));
        } else {
            const __m512d a = _mm512_mul_pd(_mm512_add_pd(_mm512_mul_pd(P11, dx), _mm512_mul_pd(omdx, P10)), vdy);
            const __m512d b = _mm512_mul_pd(_mm512_mul_pd(vomdy, P01), dx);
            v = _mm512_add_pd(_mm512_add_pd(a, b), _mm512_mul_pd(w00, P00));
        }
        const __m128i bytes = _mm256_cvtepi32_epi8(_mm512_cvttpd_epi32(v));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), bytes);
    }
    return k;
}
#pragma GCC diagnostic pop

bool HaveAvx512()
{
    static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
    return have;
}

bool HaveAvx2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

// Stretches of a new row whose four old values lie side by side in the old
// rows (the old column index goes up by one with every new column, as in a
// stretch that keeps the width): the values are loaded straight from the old
// rows, eight or four at a time (one at a time without AVX2), with the same
// lane arithmetic as above.
struct DirectIn {
    const BYTE* p00;
    const BYTE* p01;
    const BYTE* p10;
    const BYTE* p11;
    const double* d;
    const double* omd;
};

inline int Load4(const BYTE* p)
{
    int four;
    std::memcpy(&four, p, 4);
    return four;
}

// Values k .. n-1, one at a time.
template <Grouping G>
void DirectScalar(const DirectIn& in, double dy, double omdy, BYTE* out, int k, int n)
{
    for (; k < n; ++k) {
        const double dx = in.d[k], omdx = in.omd[k];
        const double P00 = in.p00[k], P01 = in.p01[k], P10 = in.p10[k], P11 = in.p11[k];
        double v;
        if constexpr (G == Grouping::Plain)
            v = (((omdx * P10) * dy + (omdy * P01) * dx) + (P11 * dy) * dx) + (omdx * omdy) * P00;
        else
            v = ((P11 * dx + omdx * P10) * dy + (omdy * P01) * dx) + (omdx * omdy) * P00;
        out[k] = static_cast<BYTE>(static_cast<int>(v));
    }
}

template <Grouping G>
__attribute__((target("avx2"))) void DirectAvx2(const DirectIn& in, double dy, double omdy, BYTE* out, int n)
{
    const __m256d vdy = _mm256_set1_pd(dy);
    const __m256d vomdy = _mm256_set1_pd(omdy);
    const __m128i pack = _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
#define LEVELS4(p) _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(Load4(p))))
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m256d P00 = LEVELS4(in.p00 + k);
        const __m256d P01 = LEVELS4(in.p01 + k);
        const __m256d P10 = LEVELS4(in.p10 + k);
        const __m256d P11 = LEVELS4(in.p11 + k);
        const __m256d dx = _mm256_loadu_pd(in.d + k);
        const __m256d omdx = _mm256_loadu_pd(in.omd + k);
        const __m256d w00 = _mm256_mul_pd(omdx, vomdy);
        __m256d v;
        if constexpr (G == Grouping::Plain) {
            const __m256d a = _mm256_mul_pd(_mm256_mul_pd(omdx, P10), vdy);
            const __m256d b = _mm256_mul_pd(_mm256_mul_pd(vomdy, P01), dx);
            const __m256d c = _mm256_mul_pd(_mm256_mul_pd(P11, vdy), dx);
            v = _mm256_add_pd(_mm256_add_pd(_mm256_add_pd(a, b), c), _mm256_mul_pd(w00, P00));
        } else {
            const __m256d a = _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(P11, dx), _mm256_mul_pd(omdx, P10)), vdy);
            const __m256d b = _mm256_mul_pd(_mm256_mul_pd(vomdy, P01), dx);
            v = _mm256_add_pd(_mm256_add_pd(a, b), _mm256_mul_pd(w00, P00));
        }
        const int bytes = _mm_cvtsi128_si32(_mm_shuffle_epi8(_mm256_cvttpd_epi32(v), pack));
        std::memcpy(out + k, &bytes, 4);
    }
    DirectScalar<G>(in, dy, omdy, out, k, n);
}
#undef LEVELS4

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
template <Grouping G>
__attribute__((target("avx2,avx512f,avx512vl"))) void DirectAvx512(const DirectIn& in, double dy, double omdy,
                                                                  BYTE* out, int n)
{
    const __m512d vdy = _mm512_set1_pd(dy);
    const __m512d vomdy = _mm512_set1_pd(omdy);
#define LEVELS8(p) _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))))
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m512d P00 = LEVELS8(in.p00 + k);
        const __m512d P01 = LEVELS8(in.p01 + k);
        const __m512d P10 = LEVELS8(in.p10 + k);
        const __m512d P11 = LEVELS8(in.p11 + k);
        const __m512d dx = _mm512_loadu_pd(in.d + k);
        const __m512d omdx = _mm512_loadu_pd(in.omd + k);
        const __m512d w00 = _mm512_mul_pd(omdx, vomdy);
        __m512d v;
        if constexpr (G == Grouping::Plain) {
            const __m512d a = _mm512_mul_pd(_mm512_mul_pd(omdx, P10), vdy);
            const __m512d b = _mm512_mul_pd(_mm512_mul_pd(vomdy, P01), dx);
            const __m512d c = _mm512_mul_pd(_mm512_mul_pd(P11, vdy), dx);
            v = _mm512_add_pd(_mm512_add_pd(_mm512_add_pd(a, b), c), _mm512_mul_pd(w00, P00));
        } else {
            const __m512d a = _mm512_mul_pd(_mm512_add_pd(_mm512_mul_pd(P11, dx), _mm512_mul_pd(omdx, P10)), vdy);
            const __m512d b = _mm512_mul_pd(_mm512_mul_pd(vomdy, P01), dx);
            v = _mm512_add_pd(_mm512_add_pd(a, b), _mm512_mul_pd(w00, P00));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm256_cvtepi32_epi8(_mm512_cvttpd_epi32(v)));
    }
    DirectScalar<G>(in, dy, omdy, out, k, n);
}
#undef LEVELS8
#pragma GCC diagnostic pop

template <Grouping G>
void Direct(const DirectIn& in, double dy, double omdy, BYTE* out, int n)
{
    if (HaveAvx512())
        DirectAvx512<G>(in, dy, omdy, out, n);
    else if (HaveAvx2())
        DirectAvx2<G>(in, dy, omdy, out, n);
    else
        DirectScalar<G>(in, dy, omdy, out, 0, n);
}

// A stretch [begin, end) of the channel values of a new row, and whether its
// old values lie side by side.
struct Span {
    int begin;
    int end;
    bool direct;
};

// Side-by-side stretches of at least kMinDirect values become direct spans;
// the rest are gathered.
std::vector<Span> MapSpans(const std::vector<int>& off0, const std::vector<int>& off1)
{
    constexpr int kMinDirect = 32;
    const int n = static_cast<int>(off0.size());
    std::vector<Span> spans;
    auto add = [&](int b, int e, bool direct) {
        if (b >= e)
            return;
        if (!direct && !spans.empty() && !spans.back().direct)   // gathered stretches join up
            spans.back().end = e;
        else
            spans.push_back(Span{b, e, direct});
    };
    int k = 0;
    while (k < n) {
        int e = k + 1;
        while (e < n && off0[e] == off0[e - 1] + 1 && off1[e] == off1[e - 1] + 1)
            ++e;
        add(k, e, e - k >= kMinDirect);
        k = e;
    }
    return spans;
}

using rowblocks::Worthwhile;

template <typename BeforeRow, typename RowRange>
void RowBlocks(int rows, bool parallel, BeforeRow& beforeRow, const RowRange& rowRange)
{
    rowblocks::Run(rows, parallel, beforeRow, rowRange);
}

// The padding bytes after the pixels of a row stay 0 (the layers are
// allocated without being cleared first).
inline void ClearPadding(BYTE* row, int used, int stride)
{
    if (stride > used)
        std::memset(row + used, 0, static_cast<size_t>(stride - used));
}

// Bilinear interpolation from src (W x H) into dst (W2 x H2); beforeRow runs
// before each new row. P00 = old (ix, iy), P01 = old (ix + 1, iy),
// P10 = old (ix, iy + 1), P11 = old (ix + 1, iy + 1).
template <Grouping G, typename BeforeRow>
void Bilinear(const BYTE* src, int W, int H, BYTE* dst, int W2, int H2, BeforeRow beforeRow)
{
    const int stride = CQzImage::StrideFor(W);
    const int stride2 = CQzImage::StrideFor(W2);
    const AxisMap cols = MapAxis(W2, W);
    const AxisMap rows = MapAxis(H2, H);

    // Per channel of a new row: byte offsets of the two old columns, dx, 1 - dx.
    const int n = W2 * kStep;
    std::vector<int> off0(n), off1(n);
    std::vector<double> d(n), omd(n);
    for (int x = 0; x < W2; ++x)
        for (int c = 0; c < kStep; ++c) {
            const int k = x * kStep + c;
            off0[k] = cols.i0[x] * kStep + c;
            off1[k] = cols.i1[x] * kStep + c;
            d[k] = cols.d[x];
            omd[k] = cols.omd[x];
        }
    double level[256];
    for (int v = 0; v < 256; ++v)
        level[v] = v;

    // Channel values the gathers may fetch: all of them, except near the
    // end of the last old row, where a 4-byte load would leave the layer.
    const bool gather = HaveAvx2();
    int safeAll = n & ~3, safeLast = 0;
    while (safeLast + 4 <= n) {
        const int top = std::max(std::max(off1[safeLast], off1[safeLast + 1]), std::max(off1[safeLast + 2], off1[safeLast + 3]));
        if (top + 4 > stride)
            break;
        safeLast += 4;
    }

    const std::vector<Span> spans = MapSpans(off0, off1);

    constexpr int kChunk = 1024;
    auto rowRange = [&](int yBegin, int yEnd) {
        std::vector<double> buf(4 * kChunk);
        double* a00 = buf.data();
        double* a01 = a00 + kChunk;
        double* a10 = a01 + kChunk;
        double* a11 = a10 + kChunk;
        for (int y = yBegin; y < yEnd; ++y) {
            const BYTE* r0 = src + static_cast<size_t>(rows.i0[y]) * stride;
            const BYTE* r1 = src + static_cast<size_t>(rows.i1[y]) * stride;
            BYTE* out = dst + static_cast<size_t>(y) * stride2;
            const double dy = rows.d[y], omdy = rows.omd[y];
            for (const Span& sp : spans) {
                if (sp.direct) {
                    const int o0 = off0[sp.begin], o1 = off1[sp.begin];
                    const DirectIn in{r0 + o0, r0 + o1, r1 + o0, r1 + o1, d.data() + sp.begin, omd.data() + sp.begin};
                    Direct<G>(in, dy, omdy, out + sp.begin, sp.end - sp.begin);
                    continue;
                }
                int done = sp.begin;
                if (gather) {
                    const int limit = std::min(sp.end, (rows.i1[y] == H - 1) ? safeLast : safeAll);   // i0 <= i1
                    if (limit > sp.begin) {
                        const int count = (limit - sp.begin) & ~3;
                        const int b = sp.begin;
                        int wide = 0;
                        if (HaveAvx512())
                            wide = RowGatherAvx512<G>(r0, r1, off0.data() + b, off1.data() + b, d.data() + b,
                                                      omd.data() + b, dy, omdy, out + b, count);
                        RowGatherAvx2<G>(r0, r1, off0.data() + b + wide, off1.data() + b + wide, d.data() + b + wide,
                                         omd.data() + b + wide, dy, omdy, out + b + wide, count - wide);
                        done = b + count;
                    }
                }
                for (int k0 = done; k0 < sp.end; k0 += kChunk) {
                    const int m = std::min(kChunk, sp.end - k0);
                    const int* o0 = off0.data() + k0;
                    const int* o1 = off1.data() + k0;
                    for (int k = 0; k < m; ++k) {
                        a00[k] = level[r0[o0[k]]];
                        a01[k] = level[r0[o1[k]]];
                        a10[k] = level[r1[o0[k]]];
                        a11[k] = level[r1[o1[k]]];
                    }
                    const ChunkIn in{a00, a01, a10, a11, d.data() + k0, omd.data() + k0};
                    if constexpr (G == Grouping::Plain)
                        ChunkPlain(in, dy, omdy, out + k0, m);
                    else
                        ChunkPumped(in, dy, omdy, out + k0, m);
                }
            }
            ClearPadding(out, n, stride2);
        }
    };
    RowBlocks(H2, Worthwhile(W2, H2), beforeRow, rowRange);
}

// Block sizes and block starts of the averaging shrinks.
struct Blocks {
    int bw, bh;
    std::vector<int> x0, y0;
};

Blocks MapBlocks(int W, int H, int W2, int H2)
{
    Blocks b;
    const double sx = ScaleFactor(W2, W);
    const double sy = ScaleFactor(H2, H);
    b.bw = static_cast<int>(1.0 / sx);
    b.bh = static_cast<int>(1.0 / sy);
    b.x0.resize(W2);
    b.y0.resize(H2);
    for (int x = 0; x < W2; ++x)
        b.x0[x] = static_cast<int>(static_cast<double>(x) / sx);
    for (int y = 0; y < H2; ++y)
        b.y0[y] = static_cast<int>(static_cast<double>(y) / sy);
    return b;
}

// Per-channel block means, rounded down; an empty block gives black.
template <typename BeforeRow>
void BlockAverage(const BYTE* src, int W, int H, BYTE* dst, int W2, int H2, BeforeRow beforeRow)
{
    const int stride = CQzImage::StrideFor(W);
    const int stride2 = CQzImage::StrideFor(W2);
    const Blocks b = MapBlocks(W, H, W2, H2);
    const uint64_t count = static_cast<uint64_t>(b.bw) * static_cast<uint64_t>(b.bh);
    auto rowRange = [&](int yBegin, int yEnd) {
        for (int y = yBegin; y < yEnd; ++y) {
            BYTE* out = dst + static_cast<size_t>(y) * stride2;
            if (count == 0) {
                std::memset(out, 0, static_cast<size_t>(stride2));   // no members: black
                continue;
            }
            const BYTE* top = src + static_cast<size_t>(b.y0[y]) * stride;
            for (int x = 0; x < W2; ++x) {
                uint64_t s0 = 0, s1 = 0, s2 = 0;
                const BYTE* row = top + b.x0[x] * kStep;
                for (int j = 0; j < b.bh; ++j, row += stride) {
                    const BYTE* p = row;
                    for (int i = 0; i < b.bw; ++i, p += kStep) {
                        s0 += p[0];
                        s1 += p[1];
                        s2 += p[2];
                    }
                }
                out[x * kStep + 0] = static_cast<BYTE>(s0 / count);
                out[x * kStep + 1] = static_cast<BYTE>(s1 / count);
                out[x * kStep + 2] = static_cast<BYTE>(s2 / count);
            }
            ClearPadding(out, W2 * kStep, stride2);
        }
    };
    // The work grows with the block size, not only with the new size.
    const long long work = static_cast<long long>(W2) * H2 * std::max<uint64_t>(count, 1);
    RowBlocks(H2, work >= (1 << 16), beforeRow, rowRange);
}

void Advance() { AdvanceProgress(); }

}  // namespace

void CQzImage::RotateRight90()
{
    const int W = width, H = height;
    const int bpp = bytesPerPixel;
    const int oldStride = StrideFor(W);
    FreeLayer(pixels);
    pixels = AllocLayer(H, W);
    width = H;
    height = W;
    const int newStride = StrideFor(H);
    // New row i, column j takes old row j, column W - 1 - i.
    for (int i = 0; i < W; ++i) {
        BYTE* out = pixels + static_cast<size_t>(i) * newStride;
        const int srcCol = (W - 1 - i) * bpp;
        for (int j = 0; j < H; ++j)
            std::memcpy(out + j * bpp, srcPixels + static_cast<size_t>(j) * oldStride + srcCol, 3);
    }
}

void CQzImage::RotateLeft90()
{
    const int W = width, H = height;
    const int bpp = bytesPerPixel;
    const int oldStride = StrideFor(W);
    FreeLayer(pixels);
    pixels = AllocLayer(H, W);
    width = H;
    height = W;
    const int newStride = StrideFor(H);
    // New row i, column j takes old row H - 1 - j, column i.
    for (int i = 0; i < W; ++i) {
        AdvanceProgress();
        BYTE* out = pixels + static_cast<size_t>(i) * newStride;
        for (int j = 0; j < H; ++j)
            std::memcpy(out + j * bpp, srcPixels + static_cast<size_t>(H - 1 - j) * oldStride + i * bpp, 3);
    }
}

void CQzImage::Rotate180()
{
    const int W = width, H = height;
    const int bpp = bytesPerPixel;
    const int stride = StrideFor(W);
    if (!pixels)
        pixels = AllocLayer(W, H);
    // New row i, column j takes old row H - 1 - i, column W - 1 - j.
    for (int i = 0; i < H; ++i) {
        AdvanceProgress();
        BYTE* out = pixels + static_cast<size_t>(i) * stride;
        const BYTE* in = srcPixels + static_cast<size_t>(H - 1 - i) * stride;
        for (int j = 0; j < W; ++j)
            std::memcpy(out + j * bpp, in + (W - 1 - j) * bpp, 3);
    }
}

void CQzImage::ResizeNearest(int newWidth, int newHeight)
{
    const int W = width, H = height;
    const int oldStride = StrideFor(W);
    FreeLayer(pixels);
    pixels = AllocLayer(newWidth, newHeight);
    width = newWidth;
    height = newHeight;
    const int newStride = StrideFor(newWidth);
    const double sx = ScaleFactor(newWidth, W);
    const double sy = ScaleFactor(newHeight, H);
    std::vector<int> colOff(newWidth);
    for (int x = 0; x < newWidth; ++x)
        colOff[x] = static_cast<int>(static_cast<double>(x) / sx + 0.5) * kStep;
    for (int y = 0; y < newHeight; ++y) {
        AdvanceProgress();
        const int row = static_cast<int>(static_cast<double>(y) / sy + 0.5);
        const BYTE* in = srcPixels + static_cast<size_t>(row) * oldStride;
        BYTE* out = pixels + static_cast<size_t>(y) * newStride;
        for (int x = 0; x < newWidth; ++x)
            std::memcpy(out + x * kStep, in + colOff[x], 3);
    }
}

void CQzImage::ResizeBilinear(int newWidth, int newHeight)
{
    const int W = width, H = height;
    FreeLayer(pixels);
    pixels = AllocLayer(newWidth, newHeight, false);   // every byte is written
    width = newWidth;
    height = newHeight;
    Bilinear<Grouping::Plain>(srcPixels, W, H, pixels, newWidth, newHeight, Advance);
}

void CQzImage::ShrinkAverage(int newWidth, int newHeight)
{
    const int W = width, H = height;
    FreeLayer(pixels);
    pixels = AllocLayer(newWidth, newHeight, false);   // every byte is written
    width = newWidth;
    height = newHeight;
    BlockAverage(srcPixels, W, H, pixels, newWidth, newHeight, Advance);
}

void CQzImage::ShrinkSmooth(int newWidth, int newHeight, COLORREF ignore)
{
    const int W = width, H = height;
    const int oldStride = StrideFor(W);
    FreeLayer(pixels);
    pixels = AllocLayer(newWidth, newHeight);
    width = newWidth;
    height = newHeight;
    const int newStride = StrideFor(newWidth);
    const BYTE ib = static_cast<BYTE>((ignore >> 16) & 0xFF);
    const BYTE ig = static_cast<BYTE>((ignore >> 8) & 0xFF);
    const BYTE ir = static_cast<BYTE>(ignore & 0xFF);
    const Blocks b = MapBlocks(W, H, newWidth, newHeight);
    for (int y = 0; y < newHeight; ++y) {
        AdvanceProgress();
        BYTE* out = pixels + static_cast<size_t>(y) * newStride;
        for (int x = 0; x < newWidth; ++x) {
            uint64_t s0 = 0, s1 = 0, s2 = 0, n = 0;
            for (int j = 0; j < b.bh; ++j) {
                const BYTE* p = srcPixels + static_cast<size_t>(b.y0[y] + j) * oldStride + b.x0[x] * kStep;
                for (int i = 0; i < b.bw; ++i, p += kStep) {
                    if (p[0] == ib && p[1] == ig && p[2] == ir)
                        continue;
                    s0 += p[0];
                    s1 += p[1];
                    s2 += p[2];
                    ++n;
                }
            }
            BYTE* o = out + x * kStep;
            if (n == 0) {
                o[0] = ib;
                o[1] = ig;
                o[2] = ir;
            } else {
                o[0] = static_cast<BYTE>(s0 / n);
                o[1] = static_cast<BYTE>(s1 / n);
                o[2] = static_cast<BYTE>(s2 / n);
            }
        }
    }
}

void CQzImage::ResizePumped(int newWidth, int newHeight)
{
    const int W = width, H = height;
    // The old layer itself serves as the private copy: it is released at the end.
    const std::unique_ptr<BYTE[]> copy(pixels);
    pixels = nullptr;
    // Cleared first: windows may paint the layer while the pump runs.
    pixels = AllocLayer(newWidth, newHeight);
    width = newWidth;
    height = newHeight;
    if (newWidth < W && newHeight < H)
        BlockAverage(copy.get(), W, H, pixels, newWidth, newHeight, ThrottledPump());
    else
        Bilinear<Grouping::Pumped>(copy.get(), W, H, pixels, newWidth, newHeight, ThrottledPump());
}

void CQzImage::ResizeBilinearPumped(int newWidth, int newHeight)
{
    const int W = width, H = height;
    // The old layer itself serves as the private copy: it is released at the end.
    const std::unique_ptr<BYTE[]> copy(pixels);
    pixels = nullptr;
    // Cleared first: windows may paint the layer while the pump runs.
    pixels = AllocLayer(newWidth, newHeight);
    width = newWidth;
    height = newHeight;
    Bilinear<Grouping::Plain>(copy.get(), W, H, pixels, newWidth, newHeight, ThrottledPump());
}

void ResizeBilinearIntoSquare(CQzImage& image, int newHeight)
{
    const int W = image.width, H = image.height;
    const int side = W;   // newHeight <= W
    const int stride = CQzImage::StrideFor(side);
    BYTE* const square = CQzImage::AllocLayer(side, side, false);   // every byte is written
    // The picture keeps the top of the square: its rows go to side - newHeight
    // and up, with the resize's own progress steps.
    {
        const std::unique_ptr<BYTE[]> old(image.pixels);
        image.pixels = nullptr;
        CQzImage::FreeLayer(image.srcPixels);
        Bilinear<Grouping::Plain>(old.get(), W, H, square + static_cast<size_t>(side - newHeight) * stride, side,
                                  newHeight, Advance);
    }
    // White rows below it, their padding 0.
    const size_t used = static_cast<size_t>(side) * 3;
    auto white = [&](int b, int e) {
        for (int r = b; r < e; ++r) {
            BYTE* row = square + static_cast<size_t>(r) * stride;
            std::memset(row, 255, used);
            std::memset(row + used, 0, static_cast<size_t>(stride) - used);
        }
    };
    const int whiteRows = side - newHeight;
    if (Worthwhile(side, whiteRows))
        ParallelRows(whiteRows, white, 16);
    else
        white(0, whiteRows);
    image.pixels = square;
    image.width = side;
    image.height = side;
}
