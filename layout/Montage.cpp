// The montage of the resize-to-montage run: geometry and composition.
#include "layout/Montage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "app/VelmoraDoc.h"
#include "image/QzImage.h"
#include "layout/HtmlIndex.h"
#include "platform/sys/File.h"

// Each column is as wide as its widest photo and each row as high as its highest. Photos past the
// shorter size list are ignored. Example: per_row 2, gap 4, widths {100,60,80}, heights {50,70,40}
// give columnWidths {100,60}, rowHeights {70,40} and a 172 x 122 canvas; photo 2 sits at (14, 78).
MontageLayout ComputeMontageLayout(int per_row, int gap, const std::vector<int>& widths,
                                   const std::vector<int>& heights)
{
    MontageLayout m;
    const int n = static_cast<int>(std::min(widths.size(), heights.size()));
    if (n == 0)
        return m;
    // A per_row below 1 counts as 1, so the modulo and division below never divide by zero.
    const int perRow = std::max(per_row, 1);
    m.rows = (n + perRow - 1) / perRow;
    m.columnWidths.assign(perRow, 0);
    m.rowHeights.assign(m.rows, 0);
    for (int k = 0; k < n; ++k) {
        m.columnWidths[k % perRow] = std::max(m.columnWidths[k % perRow], widths[k]);
        m.rowHeights[k / perRow] = std::max(m.rowHeights[k / perRow], heights[k]);
    }

    std::vector<int> colX(perRow), rowY(m.rows);
    // Offsets run gap, cell, gap, cell, gap, so a gap borders every side; the offset after the
    // last column is the canvas width.
    int pos = gap;
    for (int c = 0; c < perRow; ++c) {
        colX[c] = pos;
        pos += m.columnWidths[c] + gap;
    }
    m.width = pos;
    pos = gap;
    for (int r = 0; r < m.rows; ++r) {
        rowY[r] = pos;
        pos += m.rowHeights[r] + gap;
    }
    m.height = pos;

    m.x.resize(n);
    m.y.resize(n);
    for (int k = 0; k < n; ++k) {
        const int c = k % perRow, r = k / perRow;
        // Integer halving leaves an odd spare pixel on the right, or at the bottom for rows.
        m.x[k] = colX[c] + (m.columnWidths[c] - widths[k]) / 2;
        m.y[k] = rowY[r] + (m.rowHeights[r] - heights[k]) / 2;
    }
    return m;
}

bool CVelmoraDoc::ComposeMontage(int per_row, const std::string& page_file_name, int gap, int rotate_choice,
                                 std::vector<int>& widths, std::vector<int>& heights, int quality)
{
    m_columns = per_row;
    // Turned photos have their pairs swapped first, so the cells fit the photos as they were
    // written.
    SwapTurnedSizes(rotate_choice, widths, heights);
    const MontageLayout layout = ComputeMontageLayout(per_row, gap, widths, heights);
    // No photo: no montage (the row count would divide by zero).
    if (layout.width <= 0 || layout.height <= 0)
        return false;

    // Any earlier canvas is freed before the new white one replaces it.
    delete m_montage;
    m_montage = new CQzImage(layout.width, layout.height, 255, 255, 255);
    const int canvasStride = m_montage->Stride();
    // Cells without a listed copy file stay white.
    const int n = static_cast<int>(std::min({layout.x.size(), m_montage_files.size()}));
    for (int k = 0; k < n; ++k) {
        CQzImage photo;
        try {
            photo.LoadSnapshot(m_montage_files[k]);
        } catch (const CFileException&) {
            continue;   // a copy that cannot be read leaves its cell white
        }
        if (!photo.pixels)
            continue;
        // Rows are stored bottom row first; the photo's top row goes to
        // picture row y[k]. The copy is limited to the canvas.
        const int left = layout.x[k];
        const int top = layout.y[k];
        const int copyWidth = std::min(photo.width, layout.width - left);
        if (copyWidth <= 0 || left < 0)
            continue;
        const int photoStride = photo.Stride();
        for (int row = 0; row < photo.height; ++row) {
            const int pictureRow = top + row;
            if (pictureRow < 0 || pictureRow >= layout.height)
                continue;
            // The canvas is stored bottom row first too, so picture row p is stored row height - 1
            // - p, at 3 bytes per pixel.
            BYTE* dst = m_montage->pixels + static_cast<size_t>(layout.height - 1 - pictureRow) * canvasStride +
                        static_cast<size_t>(left) * 3;
            const BYTE* src = photo.pixels + static_cast<size_t>(photo.height - 1 - row) * photoStride;
            std::memcpy(dst, src, static_cast<size_t>(copyWidth) * 3);
        }
    }

    // The canvas is freed whether or not the save works, so m_montage holds nothing between runs.
    const std::string path = m_output_folder + "/" + page_file_name + ".jpg";
    const bool saved = m_montage->SaveImageFileQuality(path, 0, quality);
    delete m_montage;
    m_montage = nullptr;
    return saved;
}
