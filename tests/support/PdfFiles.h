#pragma once
// Looks inside PDF files that the program printed: the number of pages, the
// pictures the pages carry (as written, no rendering), and a rendering of a
// page through pdftoppm when that tool is installed.
#include <QImage>
#include <optional>
#include <string>
#include <vector>

// Whether the file starts as a PDF file does and ends with its end marker.
bool IsPdfFile(const std::string& path);
// Page objects in the file.
int PdfPageCount(const std::string& path);
// The 8-bit RGB pictures of the file in the order they are stored, decoded
// from their deflated data (a picture stored any other way is left out).
std::vector<QImage> PdfImages(const std::string& path);
// The page (1-based) rendered at `dpi` by pdftoppm; nullopt when the tool is
// not installed (the caller skips) or fails.
std::optional<QImage> RenderPdfPage(const std::string& path, int page, int dpi);
