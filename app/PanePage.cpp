/*
 * Builds the text of a pane's HTML page, works out the width attribute of the fit form, and writes
 * pages to disk while keeping a per-path count of write attempts. BuildPanePage passes the image
 * path through EscapePanePath. WritePaneFile raises the shared count under the mutex before it
 * opens the file, so PaneFileWrites changes even when a write fails.
 */
#include "app/PanePage.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace {
std::mutex g_writesMutex;
std::map<std::string, unsigned long long> g_writes;   // by page path
} // namespace

std::string EscapePanePath(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string BuildPanePage(PanePageForm form, const std::string& imagePath, int width)
{
    const char Q = '"';
    std::string page;
    page += "<html>\r\n";
    page += "\t<head>\r\n";
    page += "\t\t<title></title>\r\n";
    page += "\t</head>\r\n";
    page += std::string("\t<body bgcolor=") + Q + "#666666" + Q + "topmargin=" + Q + "0" + Q + "leftmargin=" + Q + "0" + Q
        + "ondragover" + "=" + Q + "return false" + Q + "ondragstart" + "=" + Q + "return false" + Q + ">\r\n";
    // The Blank form adds no img element, which leaves an empty body.
    if (form == PanePageForm::Fit)
        page += std::string("\t\t<img src=") + Q + EscapePanePath(imagePath) + Q + "width=" + Q + std::to_string(width) + Q + ">\r\n";
    else if (form == PanePageForm::ActualSize)
        page += std::string("\t\t<img src=") + Q + EscapePanePath(imagePath) + Q + ">\r\n";
    page += "\t</body>\r\n";
    page += "</html>";
    return page;
}

int FitPaneWidth(int paneWidth, int paneHeight, int imageWidth, int imageHeight)
{
    if (imageWidth <= 0 || imageHeight <= 0)
        return paneWidth - 17;
    const double byHeight = static_cast<double>(paneHeight) / imageHeight;
    const double byWidth = static_cast<double>(paneWidth) / imageWidth;
    // Example with an 800x600 pane: a 1600x900 image gives 0.667 > 0.5, so the width limits and
    // the result is 783. A 900x1200 image gives 0.5 < 0.889, so the result is 900*600/1200 = 450.
    // Equal ratios take the second path.
    if (byHeight > byWidth)
        return paneWidth - 17;
    // The product is formed in double before the division, then truncated toward zero.
    return static_cast<int>(static_cast<double>(imageWidth) * paneHeight / imageHeight);
}

bool WritePaneFile(const std::string& pagePath, const std::string& page)
{
    {
        std::lock_guard<std::mutex> lock(g_writesMutex);
        ++g_writes[pagePath];
    }
    std::FILE* f = std::fopen(pagePath.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(page.data(), 1, page.size(), f) == page.size();
    // The file is closed even after a short write; the result is true only when every byte was
    // written and the close succeeds.
    return std::fclose(f) == 0 && ok;
}

unsigned long long PaneFileWrites(const std::string& pagePath)
{
    std::lock_guard<std::mutex> lock(g_writesMutex);
    const auto it = g_writes.find(pagePath);
    return it == g_writes.end() ? 0 : it->second;
}
