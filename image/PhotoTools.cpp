// Helpers of the photo tools: square crop and pad, the caption stamp, block
// and tile pasting, channel means.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/Caption.h"
#include "image/QzImage.h"
#include "image/RowThreads.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/File.h"
#include "platform/sys/Pump.h"

namespace {

// One iconv conversion, closed on destruction.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts one whole piece; false when any of it has no form in the
    // target encoding.
    bool Convert(const std::string& in, std::string& out)
    {
        out.clear();
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return false;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buf[64];
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            const size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, static_cast<size_t>(dst - buf));
            if (rc == static_cast<size_t>(-1) && errno != E2BIG)
                return false;
        }
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        if (iconv(m_cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1))
            return false;
        out.append(buf, static_cast<size_t>(dst - buf));
        return true;
    }

private:
    iconv_t m_cd;
};

// Length of the UTF-8 sequence that starts at s[i], or 0 when it is not a
// well-formed one.
size_t Utf8Length(const std::string& s, size_t i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n;
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0)
        n = 2;
    else if ((c & 0xF0) == 0xE0)
        n = 3;
    else if ((c & 0xF8) == 0xF0)
        n = 4;
    else
        return 0;
    if (i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 0;
    return n;
}

// One character of the name in CP932: its first byte offset and length.
struct Cp932Char {
    size_t offset;
    size_t length;
};

// The piece [from, to) of the CP932 bytes, keeping only whole characters.
std::string WholeCharacters(const std::string& bytes, const std::vector<Cp932Char>& chars, size_t from, size_t to)
{
    std::string out;
    for (const Cp932Char& ch : chars)
        if (ch.offset >= from && ch.offset + ch.length <= to)
            out.append(bytes, ch.offset, ch.length);
    return out;
}

// Writes the colour components of the blend into one image pixel.
inline BYTE Blend(BYTE p, BYTE t) { return CaptionBlend(p, t); }

}  // namespace

std::string CaptionFromFileName(const std::string& fileName)
{
    // The name in CP932, character by character.
    Converter toCp932("CP932", "UTF-8");
    std::string bytes;
    std::vector<Cp932Char> chars;
    for (size_t i = 0; i < fileName.size();) {
        const size_t n = Utf8Length(fileName, i);
        std::string encoded;
        if (n == 0 || !toCp932.Convert(fileName.substr(i, n), encoded) || encoded.empty())
            encoded.assign(1, '?');
        chars.push_back({bytes.size(), encoded.size()});
        bytes += encoded;
        i += n == 0 ? 1 : n;
    }

    // s = the 7 bytes that start 11 bytes before the end; the caption is its
    // first 3 bytes, ",", its 3 bytes from the fifth on, ".".
    const size_t len = bytes.size();
    const size_t start = len > 11 ? len - 11 : 0;
    const size_t sEnd = std::min(start + 7, len);
    const std::string first = WholeCharacters(bytes, chars, start, std::min(start + 3, sEnd));
    const std::string second = WholeCharacters(bytes, chars, std::min(start + 4, sEnd), std::min(start + 7, sEnd));
    const std::string caption = first + "," + second + ".";

    Converter toUtf8("UTF-8", "CP932");
    std::string out;
    if (!toUtf8.Convert(caption, out))
        return caption;   // every piece came from CP932, so this does not happen
    return out;
}

void CQzImage::CropSquare(int side)
{
    if (width == height)
        return;
    const int W = width, H = height;
    const int oldStride = Stride();
    const std::vector<BYTE> copy(pixels, pixels + LayerSize());
    FreeLayer(pixels);
    pixels = AllocLayer(side, side);
    width = side;
    height = side;
    const int newStride = StrideFor(side);
    // Landscape: the bottom rows, centred; portrait: the top rows, from the left.
    const int firstRow = W > H ? 0 : H - side;
    const int firstCol = W > H ? (W - side) / 2 : 0;
    for (int r = 0; r < side; ++r)
        std::memcpy(pixels + static_cast<size_t>(r) * newStride,
                    copy.data() + static_cast<size_t>(firstRow + r) * oldStride + firstCol * 3,
                    static_cast<size_t>(side) * 3);
}

void CQzImage::PadSquare()
{
    const int W = width, H = height;
    const int side = std::max(W, H);
    const int oldStride = Stride();
    FreeLayer(pixels);
    pixels = AllocLayer(side, side, false);   // every byte is written below
    width = side;
    height = side;
    const int newStride = StrideFor(side);
    const size_t used = static_cast<size_t>(W) * 3;
    BYTE* const out = pixels;
    const BYTE* const in = srcPixels;
    // The picture keeps the top of the square; white rows fill the bottom.
    // Bytes right of the old width (and the row padding) stay 0.
    auto rowRange = [&](int rBegin, int rEnd) {
        for (int r = rBegin; r < rEnd; ++r) {
            BYTE* row = out + static_cast<size_t>(r) * newStride;
            if (r >= side - H)
                std::memcpy(row, in + static_cast<size_t>(r - (side - H)) * oldStride, used);
            else
                std::memset(row, 255, used);
            std::memset(row + used, 0, static_cast<size_t>(newStride) - used);
        }
    };
    ParallelRows(side, rowRange, static_cast<long long>(side) * side >= (1 << 16) ? 16 : side + 1);
}

namespace {

// Reads the pixels of a caption context as its GetPixel does (0x00BBGGRR,
// CLR_INVALID outside the bitmap or the clip), straight from the bitmap's
// memory when the context draws into one.
class ContextPixels {
public:
    explicit ContextPixels(CDC* dc) : m_dc(dc)
    {
        CBitmap* bitmap = dc->GetCurrentBitmap();
        if (bitmap && bitmap->Bits()) {
            m_bits = bitmap->Bits();
            m_bitmapWidth = bitmap->Width();
            m_origin = dc->GetViewportOrg();
            dc->GetClipBox(&m_clip);
        }
    }

    COLORREF Get(int x, int y) const
    {
        if (!m_bits)
            return m_dc->GetPixel(x, y);
        if (x < m_clip.left || x >= m_clip.right || y < m_clip.top || y >= m_clip.bottom)
            return CLR_INVALID;
        return ToColorRef(Row(y)[x]);
    }

    // The largest x in [0, width) whose pixel in row y is exactly black, or
    // -1 when there is none.
    int RightmostBlack(int y, int width) const
    {
        if (!m_bits) {
            for (int x = width - 1; x >= 0; --x)
                if (m_dc->GetPixel(x, y) == 0)
                    return x;
            return -1;
        }
        if (y < m_clip.top || y >= m_clip.bottom)
            return -1;
        const std::uint32_t* row = Row(y);
        const int from = std::max(0, static_cast<int>(m_clip.left));
        for (int x = std::min(width, static_cast<int>(m_clip.right)) - 1; x >= from; --x)
            if ((row[x] & 0xFFFFFFu) == 0)
                return x;
        return -1;
    }

    // The pixels of columns [0, count) of context row y that are not white
    // (as Get gives them; outside the bitmap or the clip counts as white):
    // their columns and values. Returns how many.
    int NonWhite(int y, int count, int* columns, COLORREF* tints) const
    {
        int n = 0;
        if (!m_bits) {
            for (int x = 0; x < count; ++x) {
                const COLORREF t = Get(x, y);
                if ((t & 0xFFFFFFu) != 0xFFFFFFu) {
                    columns[n] = x;
                    tints[n++] = t;
                }
            }
            return n;
        }
        if (y < m_clip.top || y >= m_clip.bottom)
            return 0;
        const std::uint32_t* row = Row(y);
        const int from = std::max(0, static_cast<int>(m_clip.left));
        const int to = std::min(count, static_cast<int>(m_clip.right));
        for (int x = from; x < to; ++x)
            if ((row[x] & 0xFFFFFFu) != 0xFFFFFFu) {
                columns[n] = x;
                tints[n++] = ToColorRef(row[x]);
            }
        return n;
    }

    // Blends columns [0, count) of context row y into the image pixels at
    // `image` (3 bytes each): each channel becomes
    // ((255 - p) (255 - t) + p t) div 255. White context pixels and those
    // outside the context (CLR_INVALID, white in every channel) leave the
    // pixel as it is, so they are skipped.
    void BlendRow(int y, int count, BYTE* image) const
    {
        if (!m_bits) {
            for (int x = 0; x < count; ++x)
                BlendPixel(m_dc->GetPixel(x, y), image + x * 3);
            return;
        }
        if (y < m_clip.top || y >= m_clip.bottom)
            return;
        const std::uint32_t* row = Row(y);
        const int from = std::max(0, static_cast<int>(m_clip.left));
        const int to = std::min(count, static_cast<int>(m_clip.right));
        for (int x = from; x < to; ++x)
            if ((row[x] & 0xFFFFFFu) != 0xFFFFFFu)
                BlendPixel(ToColorRef(row[x]), image + x * 3);
    }

private:
    static COLORREF ToColorRef(std::uint32_t p) { return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16); }

    static void BlendPixel(COLORREF t, BYTE* p)
    {
        if ((t & 0xFFFFFFu) == 0xFFFFFFu)
            return;
        p[0] = Blend(p[0], GetBValue(t));
        p[1] = Blend(p[1], GetGValue(t));
        p[2] = Blend(p[2], GetRValue(t));
    }

    // Context row y (logical), indexed by logical x.
    const std::uint32_t* Row(int y) const
    {
        return m_bits + static_cast<std::ptrdiff_t>(y + m_origin.y) * m_bitmapWidth + m_origin.x;
    }

    CDC* m_dc;
    const std::uint32_t* m_bits = nullptr;
    int m_bitmapWidth = 0;
    CPoint m_origin;
    CRect m_clip;
};

// Whether the passes over a caption context of fh + 1 rows share the row
// threads: only where the context's memory can be read directly and the
// band is large enough to be worth it.
bool StampInParallel(CDC* dc, int width, int fh)
{
    return dc->GetCurrentBitmap() && dc->GetCurrentBitmap()->Bits() &&
           static_cast<long long>(width) * (fh + 1) >= (1 << 16);
}

// Runs rows [first, last] of one pass: the pump before each row on the
// calling thread, the rows themselves in blocks shared by the row threads
// when the context's memory can be read directly (a context is not touched
// from other threads otherwise).
template <typename RowWork>
void StampPass(int first, int last, bool parallel, ThrottledPump& pump, const RowWork& rowWork)
{
    constexpr int kBlock = 256;
    for (int r0 = first; r0 <= last; r0 += kBlock) {
        const int r1 = std::min(last + 1, r0 + kBlock);
        for (int r = r0; r < r1; ++r)
            pump();
        auto range = [&](int b, int e) {
            for (int r = r0 + b; r < r0 + e; ++r)
                rowWork(r);
        };
        if (parallel)
            ParallelRows(r1 - r0, range, 2);
        else
            range(0, r1 - r0);
    }
}

}  // namespace

namespace {

// The caption's face at cell height fh.
void CreateCaptionFont(CFont& font, int fh)
{
    font.CreateFont(fh, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS P明朝");
}

// Draws the caption of a width x height image into dc (at the left of its
// bottom fh + 1 rows) and finds the columns the stamp blends: the rightmost
// exactly black pixel of the rows [firstRow, lastRow] (0: nothing to stamp).
// The pump runs before each scanned row.
int DrawCaptionContext(CDC* dc, int width, int height, const std::string& fileName, int divisor, ThrottledPump& pump,
                       int& firstRow, int& lastRow)
{
    const std::string caption = CaptionFromFileName(fileName);
    const int fh = width / divisor;
    const int top = height - fh - 1;

    CFont font;
    CreateCaptionFont(font, fh);
    CFont* old = dc->SelectObject(&font);
    dc->TextOut(0, top, caption);
    dc->SelectObject(old);
    font.DeleteObject();

    // Rows above the context (a font as high as the image) are left out.
    firstRow = std::max(top, 0);
    lastRow = height - 1;
    if (lastRow < firstRow)
        return 0;
    // The rightmost exactly black pixel of the band (0 when there is none).
    const ContextPixels context(dc);
    const bool parallel = StampInParallel(dc, width, fh);
    std::vector<int> rightmost(static_cast<size_t>(lastRow - firstRow + 1), -1);
    StampPass(firstRow, lastRow, parallel, pump,
              [&](int r) { rightmost[static_cast<size_t>(r - firstRow)] = context.RightmostBlack(r, width); });
    int mX = 0;
    for (int x : rightmost)
        mX = std::max(mX, x);
    return mX;
}

// Draws the caption into dc and, when it has a black pixel, hands the band to
// stamp(context, firstRow, lastRow, mX, pump): the context's pixels, the rows
// [firstRow, lastRow] and the columns [0, mX) to blend, and the pump that runs
// before each row of both passes, throttled so that a band of hundreds of rows
// costs a few pumps.
template <typename Stamp>
void WithCaptionBand(CDC* dc, int width, int height, const std::string& fileName, int divisor, Stamp&& stamp)
{
    ThrottledPump pump;
    int firstRow = 0, lastRow = -1;
    const int mX = DrawCaptionContext(dc, width, height, fileName, divisor, pump, firstRow, lastRow);
    if (mX <= 0)
        return;
    const ContextPixels context(dc);
    stamp(context, firstRow, lastRow, mX, pump);
}

}  // namespace

void CQzImage::StampCaption(CDC* dc, const std::string& fileName, int divisor)
{
    // Blend the band into the lower right corner: black inverts, white keeps.
    WithCaptionBand(dc, width, height, fileName, divisor,
                    [&](const ContextPixels& context, int firstRow, int lastRow, int mX, ThrottledPump& pump) {
                        const int stride = Stride();
                        StampPass(firstRow, lastRow, StampInParallel(dc, width, width / divisor), pump, [&](int r) {
                            BYTE* row = pixels + static_cast<size_t>(height - r - 1) * stride;
                            context.BlendRow(r, mX, row + static_cast<size_t>(width - mX) * 3);
                        });
                    });
}

void PrepareCaptionFont()
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 8, 8);
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    CFont font;
    CreateCaptionFont(font, 8);
    CFont* old = dc.SelectObject(&font);
    dc.TextOut(0, 0, "0");
    dc.SelectObject(old);
    font.DeleteObject();
    dc.SelectObject(oldBitmap);
    dc.DeleteDC();
}

void VisitCaptionStamp(
    CDC* dc, int width, int height, const std::string& fileName, int divisor,
    const std::function<void(int imageRow, int count, const int* columns, const COLORREF* tints)>& row)
{
    WithCaptionBand(dc, width, height, fileName, divisor,
                    [&](const ContextPixels& context, int firstRow, int lastRow, int mX, ThrottledPump& pump) {
                        std::vector<int> columns(static_cast<size_t>(mX));
                        std::vector<COLORREF> tints(static_cast<size_t>(mX));
                        for (int r = firstRow; r <= lastRow; ++r) {
                            pump();
                            const int n = context.NonWhite(r, mX, columns.data(), tints.data());
                            // Context column x blends into image column width - mX + x.
                            for (int k = 0; k < n; ++k)
                                columns[static_cast<size_t>(k)] += width - mX;
                            if (n > 0)
                                row(height - r - 1, n, columns.data(), tints.data());
                        }
                    });
}

void CQzImage::PasteBlock(int x, int y, int blockWidth, int blockHeight, const BYTE* block)
{
    if (!pixels)
        pixels = AllocLayer(width, height);
    const int stride = Stride();
    const int blockStride = StrideFor(blockWidth);
    // Only the part that lies inside the image is written.
    const int c0 = std::max(0, -x);
    const int c1 = std::min(blockWidth, width - x);
    if (c1 <= c0)
        return;
    for (int i = 0; i < blockHeight; ++i) {
        const int row = y + i;
        if (row < 0 || row >= height)
            continue;
        std::memcpy(pixels + static_cast<size_t>(row) * stride + static_cast<size_t>(x + c0) * 3,
                    block + static_cast<size_t>(i) * blockStride + static_cast<size_t>(c0) * 3,
                    static_cast<size_t>(c1 - c0) * 3);
    }
}

namespace {

enum class Turn { Up, Right, Down, Left };

// Reads the rows of a side x side tile from a raw image file.
std::vector<BYTE> ReadTile(const std::string& path, int side)
{
    CFile file(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
    BYTE header[8];
    file.Read(header, sizeof header);   // width and height: not used
    std::vector<BYTE> rows(static_cast<size_t>(side) * CQzImage::StrideFor(side), 0);
    file.Read(rows.data(), static_cast<UINT>(rows.size()));
    file.Close();
    return rows;
}

}  // namespace

static void PasteTile(CQzImage& image, int x, int y, int side, const std::string& path, Turn turn)
{
    const std::vector<BYTE> tile = ReadTile(path, side);
    const int tileStride = CQzImage::StrideFor(side);
    const int stride = image.Stride();
    auto T = [&](int c, int r) { return tile.data() + static_cast<size_t>(r) * tileStride + static_cast<size_t>(c) * 3; };
    for (int R = 0; R < side; ++R) {
        const int row = y + R;
        if (row < 0 || row >= image.height)
            continue;
        BYTE* out = image.pixels + static_cast<size_t>(row) * stride;
        for (int C = 0; C < side; ++C) {
            const int col = x + C;
            if (col < 0 || col >= image.width)
                continue;
            const BYTE* src = nullptr;
            switch (turn) {
            case Turn::Up: src = T(C, R); break;
            case Turn::Right: src = T(side - 1 - R, C); break;
            case Turn::Down: src = T(side - 1 - C, side - 1 - R); break;
            case Turn::Left: src = T(R, side - 1 - C); break;
            }
            std::memcpy(out + static_cast<size_t>(col) * 3, src, 3);
        }
    }
}

void CQzImage::PasteTileUp(int x, int y, int side, const std::string& path) { PasteTile(*this, x, y, side, path, Turn::Up); }
void CQzImage::PasteTileRight(int x, int y, int side, const std::string& path) { PasteTile(*this, x, y, side, path, Turn::Right); }
void CQzImage::PasteTileDown(int x, int y, int side, const std::string& path) { PasteTile(*this, x, y, side, path, Turn::Down); }
void CQzImage::PasteTileLeft(int x, int y, int side, const std::string& path) { PasteTile(*this, x, y, side, path, Turn::Left); }

namespace {

int ChannelMean(const CQzImage& image, int channel)
{
    const int stride = image.Stride();
    int64_t sum = 0;
    for (int r = 0; r < image.height; ++r) {
        const BYTE* p = image.pixels + static_cast<size_t>(r) * stride + channel;
        for (int x = 0; x < image.width; ++x, p += 3)
            sum += *p;
    }
    return static_cast<int>(sum / (static_cast<int64_t>(image.width) * image.height));
}

}  // namespace

int CQzImage::AverageRed() { return ChannelMean(*this, 2); }
int CQzImage::AverageGreen() { return ChannelMean(*this, 1); }
int CQzImage::AverageBlue() { return ChannelMean(*this, 0); }

BYTE CQzImage::GetRed(int x, int y) { return pixels[static_cast<size_t>(y) * Stride() + static_cast<size_t>(x) * 3 + 2]; }
BYTE CQzImage::GetGreen(int x, int y) { return pixels[static_cast<size_t>(y) * Stride() + static_cast<size_t>(x) * 3 + 1]; }
BYTE CQzImage::GetBlue(int x, int y) { return pixels[static_cast<size_t>(y) * Stride() + static_cast<size_t>(x) * 3]; }

void CQzImage::SetSize(int w, int h)
{
    width = w;
    height = h;
    FreeLayer(pixels);
    pixels = AllocLayer(w, h);
}
