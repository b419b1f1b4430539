#pragma once
// The tiny HTML page each image pane shows: one image element on a dark grey
// body without margins. The pages are written byte for byte; the image path is
// the only variable text and is escaped for HTML (& < > ").
#include <string>

enum class PanePageForm { Fit, ActualSize, Blank };

// The page text. `width` is used only in the fit form.
std::string BuildPanePage(PanePageForm form, const std::string& imagePath = std::string(), int width = 0);

// The image path as written inside the src attribute.
std::string EscapePanePath(const std::string& path);

// The width attribute of the fit form for a pane of W x H pixels and an image
// of w x h pixels (0 x 0 when unreadable): W - 17 when the width limits the
// image (or the size is unknown), else the width at which the image's height
// equals the pane's.
int FitPaneWidth(int paneWidth, int paneHeight, int imageWidth, int imageHeight);

// Writes the page into `pagePath` (created or truncated). A file that cannot be
// created is left alone; false then.
bool WritePaneFile(const std::string& pagePath, const std::string& page);

// How many times WritePaneFile has been called for `pagePath`: a page known
// to be in the file stays known only while this count stays the same.
unsigned long long PaneFileWrites(const std::string& pagePath);
