#pragma once
// The montage of the resize-to-montage run: the resized photos pasted into
// one white picture, per_row to a row, each centred in its cell.
#include <vector>

struct MontageLayout {
    int width = 0;     // canvas size
    int height = 0;
    int rows = 0;
    std::vector<int> columnWidths;   // the widest photo of each column
    std::vector<int> rowHeights;     // the highest photo of each row
    std::vector<int> x;              // top-left corner of photo k, from the
    std::vector<int> y;              // picture's top-left corner
};

// The geometry for the photos' sizes (as written, after any turn), per_row
// photos to a row (at least 1) and gap pixels around and between the cells.
// No photo gives an empty layout (0 x 0).
MontageLayout ComputeMontageLayout(int per_row, int gap, const std::vector<int>& widths,
                                   const std::vector<int>& heights);
