#pragma once
// The arithmetic of a layout sheet: frame sides in pixels, the centred grid of
// square slots with 3-millimetre gaps, and the sheet file names.
#include <string>

// The frame photo's side in pixels at the paper's resolution:
// trunc(paper pixels / paper millimetres * frame millimetres).
int FramePixelSide(int paperPixelWidth, int paperPrintWidth, double frameMm);

struct SheetGrid {
    int gap = 0;       // R: 3 mm at the paper's resolution
    int side = 0;      // S: the square's side
    int pitch = 0;     // U = S + R
    int columns = 0;   // C
    int rows = 0;      // L
    int slotCount = 0; // N = C * L
    int left = 0;      // x0
    int bottom = 0;    // y0

    // Bottom-left corner of slot k, counted from the sheet's bottom-left
    // corner; slot 0 is bottom left, rows fill left to right, bottom up.
    int SlotX(int k) const { return left + pitch * (k % columns) + gap; }
    int SlotY(int k) const { return bottom + pitch * (k / columns) + gap; }
};

// The grid for squares of the given side on a sheet of XW x XH pixels whose
// print width is PW millimetres (PW must be positive).
SheetGrid ComputeSheetGrid(int sheetWidth, int sheetHeight, int paperPrintWidth, int side);

// Decimal, left-padded with zeros to at least three digits (7 -> "007",
// 1000 -> "1000").
std::string PadIndex(int index);

// The last three bytes of a folder's own name as the Windows Japanese code
// page (CP932) counts them; a double-byte character cut in half is dropped,
// a shorter name is taken whole. The result is the UTF-8 of the characters
// kept. Characters without a CP932 form count one byte.
std::string FolderNameSuffix(const std::string& folderName);

// The last component of a folder path ("/a/b/trip/" -> "trip").
std::string FolderOwnName(const std::string& folderPath);

// first-last___suffix.jpg, e.g. "000-005___rip.jpg" for photos 0..5 of the
// source folder ".../trip/".
std::string SheetFileName(int first, int last, const std::string& sourceFolder);
