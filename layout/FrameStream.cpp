#include "layout/FrameStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "image/Caption.h"
#include "image/QzImage.h"
#include "layout/FramePhoto.h"
#include "platform/gdi/Gdi.h"

namespace {

typedef double V8d __attribute__((vector_size(64)));
typedef int V8i __attribute__((vector_size(32)));
typedef unsigned char V8b __attribute__((vector_size(8)));

// Channel values k .. k + 7 of one output row when the two old columns of
// every new column are the one before and the one itself (a stretch that
// keeps the width maps new column x >= 1 to old x - 1 and x): P00 = r0[k - 3],
// P01 = r0[k], P10 = r1[k - 3], P11 = r1[k]. Each lane computes exactly what
// the scalar expression does (separate multiplies and adds, truncation).
__attribute__((target_clones("avx512f", "avx2", "default")))
void StretchRun(const BYTE* r0, const BYTE* r1, const double* dx, const double* omdx, double dy, double omdy,
                BYTE* out, int from, int to)
{
    const V8d vdy = {dy, dy, dy, dy, dy, dy, dy, dy};
    const V8d vomdy = {omdy, omdy, omdy, omdy, omdy, omdy, omdy, omdy};
    int k = from;
    for (; k + 8 <= to; k += 8) {
        V8b b00, b01, b10, b11;
        std::memcpy(&b00, r0 + k - 3, 8);
        std::memcpy(&b01, r0 + k, 8);
        std::memcpy(&b10, r1 + k - 3, 8);
        std::memcpy(&b11, r1 + k, 8);
        const V8d P00 = __builtin_convertvector(b00, V8d);
        const V8d P01 = __builtin_convertvector(b01, V8d);
        const V8d P10 = __builtin_convertvector(b10, V8d);
        const V8d P11 = __builtin_convertvector(b11, V8d);
        V8d ddx, omd;
        std::memcpy(&ddx, dx + k, sizeof ddx);
        std::memcpy(&omd, omdx + k, sizeof omd);
        const V8d v = (((omd * P10) * vdy + (vomdy * P01) * ddx) + (P11 * vdy) * ddx) + (omd * vomdy) * P00;
        const V8b t = __builtin_convertvector(__builtin_convertvector(v, V8i), V8b);
        std::memcpy(out + k, &t, 8);
    }
    for (; k < to; ++k) {
        const double P00 = r0[k - 3], P01 = r0[k], P10 = r1[k - 3], P11 = r1[k];
        const double v = (((omdx[k] * P10) * dy + (omdy * P01) * dx[k]) + (P11 * dy) * dx[k]) + (omdx[k] * omdy) * P00;
        out[k] = static_cast<BYTE>(static_cast<int>(v));
    }
}

// Where new index x (of newLen) falls on the old axis (of oldLen): the old
// index, its neighbour (itself at the last one), the fraction and its
// complement, as the bilinear resize maps it (an old length of one maps
// everything to 0).
struct AxisPoint {
    int i0, i1;
    double d, omd;
};

std::vector<AxisPoint> MapAxis(int newLen, int oldLen)
{
    std::vector<AxisPoint> m(static_cast<size_t>(newLen));
    const double s = static_cast<double>(newLen) / static_cast<double>(oldLen - 1);
    for (int x = 0; x < newLen; ++x) {
        const double f = static_cast<double>(x) / s;
        const int i = static_cast<int>(f);
        AxisPoint& p = m[static_cast<size_t>(x)];
        p.i0 = i;
        p.i1 = (i + 1 < oldLen) ? i + 1 : i;
        p.d = f - static_cast<double>(i);
        p.omd = 1.0 - p.d;
    }
    return m;
}

}  // namespace

// Sizes of the square and of the shrink's blocks. The shrink by block
// averages makes new pixel (x, y) the mean, rounded down, of the bw x bw
// block of the square from old (start[x], start[y]); blocks never overlap.
struct FrameStream::Geometry {
    int Hs, side, S, top, bandRows, keptFrom, bw, firstOpenRow;
    bool tall;
    std::vector<int> start;

    Geometry(int W, int frameWidth, int frameHeight, int captionDivisor)
    {
        Hs = StretchedFrameHeight(W, frameWidth, frameHeight);
        // Portrait frames: the stretched picture is turned a quarter
        // anticlockwise and padded below; a square row r >= top, column j
        // is then its row Hs - 1 - j, column r - top.
        tall = W < Hs;
        S = tall ? Hs : W;
        side = tall ? frameHeight : frameWidth;
        top = S - (tall ? W : Hs);
        bandRows = std::min(S / captionDivisor + 1, S);
        const double s = static_cast<double>(side) / static_cast<double>(S - 1);
        bw = static_cast<int>(1.0 / s);
        start.resize(static_cast<size_t>(side));
        for (int k = 0; k < side; ++k)
            start[static_cast<size_t>(k)] = static_cast<int>(static_cast<double>(k) / s);
        // Output rows whose blocks reach into the band wait for the caption.
        firstOpenRow = 0;
        while (firstOpenRow < side && start[static_cast<size_t>(firstOpenRow)] < bandRows)
            ++firstOpenRow;
        keptFrom = std::clamp(top, 0, bandRows);
    }
};

struct CaptionCanvas::Parts {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

CaptionCanvas::CaptionCanvas() = default;

CaptionCanvas::~CaptionCanvas()
{
    if (m_parts && m_parts->old)
        m_parts->dc.SelectObject(m_parts->old);
}

CDC* CaptionCanvas::Ready(int width, int height)
{
    if (!m_parts || width != m_width || height != m_height) {
        if (m_parts && m_parts->old)
            m_parts->dc.SelectObject(m_parts->old);
        m_parts.reset();
        m_width = m_height = 0;
        auto parts = std::make_unique<Parts>();
        parts->dc.CreateCompatibleDC(nullptr);
        if (!parts->bitmap.CreateCompatibleBitmap(&parts->dc, width, height))
            return nullptr;
        parts->old = parts->dc.SelectObject(&parts->bitmap);
        m_parts = std::move(parts);
        m_width = width;
        m_height = height;
    }
    m_parts->dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    return &m_parts->dc;
}

void FrameStream::CanvasSize(int W, int frameWidth, int frameHeight, int captionDivisor, int& width, int& height)
{
    const Geometry g(W, frameWidth, frameHeight, captionDivisor);
    width = g.S;
    height = g.bandRows;
}

bool FrameStream::Applies(int W, int H, int frameWidth, int frameHeight)
{
    if (W <= 0 || H <= 0 || frameWidth <= 0 || frameHeight <= 0)
        return false;
    const int Hs = StretchedFrameHeight(W, frameWidth, frameHeight);
    return W < Hs ? Hs > frameHeight : W > frameWidth;
}

size_t FrameStream::BytesFor(int W, int, int frameWidth, int frameHeight, int captionDivisor)
{
    const Geometry g(W, frameWidth, frameHeight, captionDivisor);
    const size_t w = static_cast<size_t>(W);
    return static_cast<size_t>(g.bandRows - g.keptFrom) * CQzImage::StrideFor(g.S) +
           static_cast<size_t>(g.firstOpenRow) * static_cast<size_t>(g.side) * 3 * sizeof(uint64_t) +
           static_cast<size_t>(g.side) * CQzImage::StrideFor(g.side) + (w * 3 + 4) * 3 + static_cast<size_t>(g.S) * 3 +
           static_cast<size_t>(g.side) * (3 * sizeof(uint64_t) + sizeof(int)) + static_cast<size_t>(g.S) * sizeof(int) +
           static_cast<size_t>(g.Hs) * sizeof(RowPoint) + w * (2 * sizeof(int) + 8 * sizeof(double));
}

FrameStream::FrameStream(int W, int H, int frameWidth, int frameHeight, int captionDivisor)
    : m_W(W), m_H(H), m_divisor(captionDivisor)
{
    const Geometry g(W, frameWidth, frameHeight, captionDivisor);
    m_Hs = g.Hs;
    m_side = g.side;
    m_S = g.S;
    m_top = g.top;
    m_bandRows = g.bandRows;
    m_keptFrom = g.keptFrom;
    m_tall = g.tall;
    m_bw = g.bw;
    m_count = static_cast<uint64_t>(m_bw) * static_cast<uint64_t>(m_bw);
    m_start = g.start;
    m_firstOpenRow = g.firstOpenRow;
    m_owner.assign(static_cast<size_t>(m_S), -1);
    for (int k = 0; k < m_side; ++k)
        for (int r = m_start[static_cast<size_t>(k)]; r < m_start[static_cast<size_t>(k)] + m_bw && r < m_S; ++r)
            m_owner[static_cast<size_t>(r)] = k;

    // The stretch keeps the width and maps the rows.
    const std::vector<AxisPoint> cols = MapAxis(W, W);
    m_off0.resize(static_cast<size_t>(W));
    m_off1.resize(static_cast<size_t>(W));
    m_dx.resize(static_cast<size_t>(W));
    m_omdx.resize(static_cast<size_t>(W));
    m_dxk.resize(static_cast<size_t>(W) * 3);
    m_omdxk.resize(static_cast<size_t>(W) * 3);
    for (int x = 0; x < W; ++x) {
        const AxisPoint& c = cols[static_cast<size_t>(x)];
        m_off0[static_cast<size_t>(x)] = c.i0 * 3;
        m_off1[static_cast<size_t>(x)] = c.i1 * 3;
        m_dx[static_cast<size_t>(x)] = c.d;
        m_omdx[static_cast<size_t>(x)] = c.omd;
        for (int k = 0; k < 3; ++k) {
            m_dxk[static_cast<size_t>(x) * 3 + k] = c.d;
            m_omdxk[static_cast<size_t>(x) * 3 + k] = c.omd;
        }
        if (x >= 1 && (c.i0 != x - 1 || c.i1 != x))
            m_shifted = false;
    }
    const std::vector<AxisPoint> rows = MapAxis(m_Hs, H);
    m_rows.resize(rows.size());
    for (size_t t = 0; t < rows.size(); ++t)
        m_rows[t] = RowPoint{rows[t].i0, rows[t].i1, rows[t].d, rows[t].omd};
    m_nextT = m_Hs - 1;

    const size_t rowBytes = static_cast<size_t>(W) * 3 + 4;
    m_cur.assign(rowBytes, 0);
    m_prev.assign(rowBytes, 0);
    m_stretched.assign(rowBytes, 0);
    m_white.assign(static_cast<size_t>(m_S) * 3, 255);
    m_sums.assign(static_cast<size_t>(m_side) * 3, 0);
    m_held.assign(static_cast<size_t>(m_firstOpenRow) * static_cast<size_t>(m_side) * 3, 0);

    m_kept = CQzImage::AllocLayer(m_S, m_bandRows - m_keptFrom, false);
    try {
        m_out = CQzImage::AllocLayer(m_side, m_side, true);
    } catch (...) {
        CQzImage::FreeLayer(m_kept);
        throw;
    }
}

FrameStream::~FrameStream()
{
    CQzImage::FreeLayer(m_kept);
    CQzImage::FreeLayer(m_out);
}

void FrameStream::StretchedRow(int t, const BYTE* r0, const BYTE* r1, BYTE* out, int columns) const
{
    const RowPoint& p = m_rows[static_cast<size_t>(t)];
    const double dy = p.d, omdy = p.omd;
    auto pixel = [&](int x) {
        const double ddx = m_dx[static_cast<size_t>(x)], omd = m_omdx[static_cast<size_t>(x)];
        const int a = m_off0[static_cast<size_t>(x)], b = m_off1[static_cast<size_t>(x)];
        const double w00 = omd * omdy;
        for (int c = 0; c < 3; ++c) {
            const double P00 = r0[a + c], P01 = r0[b + c], P10 = r1[a + c], P11 = r1[b + c];
            const double v = (((omd * P10) * dy + (omdy * P01) * ddx) + (P11 * dy) * ddx) + w00 * P00;
            out[x * 3 + c] = static_cast<BYTE>(static_cast<int>(v));
        }
    };
    if (columns <= 0)
        return;
    if (m_shifted && m_W > 1) {
        pixel(0);
        StretchRun(r0, r1, m_dxk.data(), m_omdxk.data(), dy, omdy, out, 3, columns * 3);
        return;
    }
    for (int x = 0; x < columns; ++x)
        pixel(x);
}

namespace {

// Adds the channels of n pixels from p to sums[0 .. 2].
inline void AddPixels(const BYTE* p, int n, uint64_t* sums)
{
    uint64_t s0 = 0, s1 = 0, s2 = 0;
    for (int i = 0; i < n; ++i, p += 3) {
        s0 += p[0];
        s1 += p[1];
        s2 += p[2];
    }
    sums[0] += s0;
    sums[1] += s1;
    sums[2] += s2;
}

}  // namespace

void FrameStream::SumBlockRow(const BYTE* row, uint64_t* sums) const
{
    for (int x = 0; x < m_side; ++x)
        AddPixels(row + static_cast<size_t>(m_start[static_cast<size_t>(x)]) * 3, m_bw,
                  sums + static_cast<size_t>(x) * 3);
}

void FrameStream::EmitRow(int y)
{
    BYTE* o = m_out + static_cast<size_t>(y) * static_cast<size_t>(CQzImage::StrideFor(m_side));
    for (size_t k = 0; k < static_cast<size_t>(m_side) * 3; ++k)
        o[k] = static_cast<BYTE>(m_sums[k] / m_count);
}

// Square row r into the sums of its output row.
void FrameStream::AddSquareRow(int r, const BYTE* row)
{
    const int y = m_owner[static_cast<size_t>(r)];
    if (y < 0)
        return;
    if (y < m_firstOpenRow) {
        SumBlockRow(row, m_held.data() + static_cast<size_t>(y) * static_cast<size_t>(m_side) * 3);
        return;
    }
    if (y != m_open) {
        m_open = y;
        m_openRows = 0;
        std::fill(m_sums.begin(), m_sums.end(), 0);
    }
    SumBlockRow(row, m_sums.data());
    if (++m_openRows == m_bw) {
        EmitRow(y);
        m_open = -1;
    }
}

void FrameStream::WideRow(int t, const BYTE* r0, const BYTE* r1)
{
    const int r = t + m_top;
    if (r < m_bandRows) {
        // Under the caption band: kept.
        BYTE* row = m_kept + static_cast<size_t>(r - m_keptFrom) * CQzImage::StrideFor(m_S);
        StretchedRow(t, r0, r1, row, m_W);
        AddSquareRow(r, row);
        return;
    }
    if (m_owner[static_cast<size_t>(r)] < 0)
        return;   // read by no block
    StretchedRow(t, r0, r1, m_stretched.data(), m_W);
    AddSquareRow(r, m_stretched.data());
}

void FrameStream::TallRow(int t, const BYTE* r0, const BYTE* r1)
{
    const int j = m_Hs - 1 - t;   // the square's column
    const int x = m_owner[static_cast<size_t>(j)];
    const int kept = std::clamp(m_bandRows - m_top, 0, m_W);   // columns of t under the band
    const int columns = x >= 0 ? m_W : kept;
    if (columns == 0)
        return;
    StretchedRow(t, r0, r1, m_stretched.data(), columns);
    const BYTE* T = m_stretched.data();
    const size_t keptStride = static_cast<size_t>(CQzImage::StrideFor(m_S));
    for (int c = 0; c < kept; ++c)
        std::memcpy(m_kept + static_cast<size_t>(c + m_top - m_keptFrom) * keptStride + static_cast<size_t>(j) * 3,
                    T + c * 3, 3);
    if (x < 0)
        return;
    if (x != m_open) {
        m_open = x;
        m_openRows = 0;
        std::fill(m_sums.begin(), m_sums.end(), 0);
    }
    // m_sums by output row: square rows r of row y's block that are
    // columns r - top of t (rows below top are white, added at the end).
    for (int y = 0; y < m_side; ++y) {
        const int r0y = std::max(m_start[static_cast<size_t>(y)], m_top);
        const int r1y = m_start[static_cast<size_t>(y)] + m_bw;
        if (r1y <= r0y)
            continue;   // a block of white rows only
        AddPixels(T + static_cast<size_t>(r0y - m_top) * 3, r1y - r0y, m_sums.data() + static_cast<size_t>(y) * 3);
    }
    if (++m_openRows < m_bw)
        return;
    // The column's blocks are whole: made, or held for the caption.
    const size_t outStride = static_cast<size_t>(CQzImage::StrideFor(m_side));
    for (int y = 0; y < m_side; ++y) {
        const int whiteRows = std::clamp(m_top - m_start[static_cast<size_t>(y)], 0, m_bw);
        const uint64_t white = static_cast<uint64_t>(whiteRows) * static_cast<uint64_t>(m_bw) * 255u;
        if (y < m_firstOpenRow) {
            uint64_t* held = m_held.data() + (static_cast<size_t>(y) * static_cast<size_t>(m_side) + x) * 3;
            for (int c = 0; c < 3; ++c)
                held[c] = m_sums[static_cast<size_t>(y) * 3 + c] + white;
            continue;
        }
        BYTE* o = m_out + static_cast<size_t>(y) * outStride + static_cast<size_t>(x) * 3;
        for (int c = 0; c < 3; ++c)
            o[c] = static_cast<BYTE>((m_sums[static_cast<size_t>(y) * 3 + c] + white) / m_count);
    }
    m_open = -1;
}

void FrameStream::AddRow(const BYTE* row)
{
    if (m_received >= m_H)
        return;
    // Photo row i (bottom row 0) is in; row i + 1 came before it.
    const int i = m_H - 1 - m_received;
    m_prev.swap(m_cur);
    std::memcpy(m_cur.data(), row, static_cast<size_t>(m_W) * 3);
    ++m_received;
    // The stretched rows that read rows i and i + 1 (counting down, as the
    // photo's rows come).
    while (m_nextT >= 0 && m_rows[static_cast<size_t>(m_nextT)].i0 >= i) {
        const int t = m_nextT--;
        const RowPoint& p = m_rows[static_cast<size_t>(t)];
        const BYTE* r1 = p.i1 == p.i0 ? m_cur.data() : m_prev.data();
        if (m_tall)
            TallRow(t, m_cur.data(), r1);
        else
            WideRow(t, m_cur.data(), r1);
    }
    if (m_received == m_H && !m_tall) {
        // The white rows below the picture.
        for (int r = std::min(m_top, m_S) - 1; r >= 0; --r)
            AddSquareRow(r, m_white.data());
    }
}

int FrameStream::Finish(const std::string& fileName, CDC* paneDC, CQzImage& out, CaptionCanvas* canvas)
{
    // The caption, drawn through a white memory context of the band's size:
    // each pixel it changes changes the sums of its block by as much.
    {
        CaptionCanvas own;
        CDC* dc = nullptr;
        std::optional<MemoryCanvas> mem;
        if (paneDC) {
            dc = mem.emplace(paneDC, m_S, m_bandRows, RGB(255, 255, 255)).dc();
        } else {
            dc = (canvas ? canvas : &own)->Ready(m_S, m_bandRows);
            if (!dc)
                throw std::bad_alloc();
        }
        const size_t keptStride = static_cast<size_t>(CQzImage::StrideFor(m_S));
        static const BYTE kWhite[3] = {255, 255, 255};
        VisitCaptionStamp(dc, m_S, m_bandRows, fileName, m_divisor,
                          [&](int r, int count, const int* columns, const COLORREF* tints) {
                              const int y = m_owner[static_cast<size_t>(r)];
                              if (y < 0)
                                  return;
                              uint64_t* held = m_held.data() + static_cast<size_t>(y) * static_cast<size_t>(m_side) * 3;
                              const BYTE* row =
                                  r >= m_keptFrom ? m_kept + static_cast<size_t>(r - m_keptFrom) * keptStride : nullptr;
                              for (int k = 0; k < count; ++k) {
                                  const int c = columns[k];
                                  const int x = m_owner[static_cast<size_t>(c)];
                                  if (x < 0)
                                      continue;   // a pixel no block reads
                                  const COLORREF t = tints[k];
                                  const BYTE* p = row ? row + static_cast<size_t>(c) * 3 : kWhite;
                                  uint64_t* h = held + static_cast<size_t>(x) * 3;
                                  h[0] += static_cast<uint64_t>(static_cast<int64_t>(CaptionBlend(p[0], GetBValue(t))) - p[0]);
                                  h[1] += static_cast<uint64_t>(static_cast<int64_t>(CaptionBlend(p[1], GetGValue(t))) - p[1]);
                                  h[2] += static_cast<uint64_t>(static_cast<int64_t>(CaptionBlend(p[2], GetRValue(t))) - p[2]);
                              }
                          });
    }
    // The output rows that waited for it.
    const size_t outStride = static_cast<size_t>(CQzImage::StrideFor(m_side));
    for (int y = 0; y < m_firstOpenRow; ++y) {
        const uint64_t* held = m_held.data() + static_cast<size_t>(y) * static_cast<size_t>(m_side) * 3;
        BYTE* o = m_out + static_cast<size_t>(y) * outStride;
        for (size_t k = 0; k < static_cast<size_t>(m_side) * 3; ++k)
            o[k] = static_cast<BYTE>(held[k] / m_count);
    }
    out.ReleaseImageHandle();
    CQzImage::FreeLayer(out.pixels);
    CQzImage::FreeLayer(out.srcPixels);
    out.pixels = m_out;
    m_out = nullptr;
    out.width = m_side;
    out.height = m_side;
    out.bytesPerPixel = 3;
    out.bitCount = 24;
    return m_side;
}
