#pragma once
// The frame photo of a photo larger than its frame, made from the photo's
// rows as they are decoded, top row first: the whole photo, the stretched
// picture, its quarter turn and the white square are never held. Each
// stretched row is computed once, from the two photo rows it reads, and
// summed into the block averages of the shrink at once. The blocks the
// caption may touch keep their sums until the caption is stamped, which
// changes them by what it changes in each pixel; of the picture only the
// part under the caption band (the square's bottom rows the caption may
// touch) is kept for that. The result is the same, byte for byte, as
// stretching, turning, padding to a square, stamping the caption and
// shrinking by block averages one after another.
//
// The rows may be added on any thread; Finish draws the caption through a
// memory context and runs the message pump, so it belongs to the user
// interface thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/Types.h"

class CQzImage;
class CDC;

// The white memory context captions are drawn into, kept from one frame
// photo to the next while their size stays the same (user interface
// thread only).
class CaptionCanvas {
public:
    CaptionCanvas();
    ~CaptionCanvas();
    CaptionCanvas(const CaptionCanvas&) = delete;
    CaptionCanvas& operator=(const CaptionCanvas&) = delete;
    // The context, white, with a width x height bitmap: made anew only for
    // another size. Null when it cannot be had.
    CDC* Ready(int width, int height);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    int m_width = 0, m_height = 0;
};

class FrameStream {
public:
    // Whether a W x H photo's frame photo is made this way: one that is
    // shrunk to its frame (upright and wider than the frame, or turned and
    // stretched higher than it).
    static bool Applies(int W, int H, int frameWidth, int frameHeight);
    // The bytes an instance for such a photo holds.
    static size_t BytesFor(int W, int H, int frameWidth, int frameHeight, int captionDivisor);
    // The size of the context its caption is drawn into.
    static void CanvasSize(int W, int frameWidth, int frameHeight, int captionDivisor, int& width, int& height);

    // For a W x H photo for which Applies holds. Throws std::bad_alloc.
    FrameStream(int W, int H, int frameWidth, int frameHeight, int captionDivisor);
    ~FrameStream();
    FrameStream(const FrameStream&) = delete;
    FrameStream& operator=(const FrameStream&) = delete;

    // The photo's next row (the first call gives the top row): W pixels of
    // blue, green, red.
    void AddRow(const BYTE* row);
    // Every row is in.
    bool Complete() const { return m_received == m_H; }
    // Turned a quarter anticlockwise (a portrait frame).
    bool Turned() const { return m_tall; }
    // Once every row is in: stamps the caption and makes the frame photo
    // (side x side) in `out`. Returns the side. The caption is drawn on
    // `canvas` when one is given, else on a context made for it.
    int Finish(const std::string& fileName, CDC* paneDC, CQzImage& out, CaptionCanvas* canvas = nullptr);

private:
    struct Geometry;
    void StretchedRow(int t, const BYTE* r0, const BYTE* r1, BYTE* out, int columns) const;
    void WideRow(int t, const BYTE* r0, const BYTE* r1);
    void TallRow(int t, const BYTE* r0, const BYTE* r1);
    void AddSquareRow(int r, const BYTE* row);
    void EmitRow(int y);
    void SumBlockRow(const BYTE* row, uint64_t* sums) const;

    int m_W, m_H;
    int m_Hs;          // the stretched picture's height
    int m_side;        // the frame photo's side
    int m_S;           // the square's side
    int m_top;         // square rows below this are white
    int m_bandRows;    // rows the caption may touch
    int m_keptFrom;    // square rows m_keptFrom .. m_bandRows - 1 are kept (the picture under the band)
    int m_divisor;
    bool m_tall;
    int m_bw;          // block side of the shrink
    uint64_t m_count;  // pixels in a block
    std::vector<int> m_start;   // first square row (column) of each block
    std::vector<int> m_owner;   // block of each square row (column), -1 none
    int m_firstOpenRow;         // output rows below this wait for the caption

    // The stretch: two old columns and their weights for every new column;
    // two old rows and theirs for every stretched row.
    std::vector<int> m_off0, m_off1;
    std::vector<double> m_dx, m_omdx, m_dxk, m_omdxk;
    bool m_shifted = true;
    struct RowPoint {
        int i0, i1;
        double d, omd;
    };
    std::vector<RowPoint> m_rows;

    int m_received = 0;   // photo rows in
    int m_nextT;          // the next stretched row to make (counting down)
    std::vector<BYTE> m_cur, m_prev;   // the last two photo rows
    std::vector<BYTE> m_stretched;     // one stretched row
    std::vector<BYTE> m_white;         // one white square row
    std::vector<uint64_t> m_sums;      // block sums of the output row (column) being summed
    int m_open = -1;                   // that row (column)
    int m_openRows = 0;                // rows summed into it
    std::vector<uint64_t> m_held;      // block sums of the output rows below m_firstOpenRow
    BYTE* m_kept = nullptr;            // the kept square rows
    BYTE* m_out = nullptr;             // the frame photo's rows
};
