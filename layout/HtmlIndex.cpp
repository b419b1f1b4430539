// The index page of the resize-to-HTML run and its writer.
#include "layout/HtmlIndex.h"

#include <algorithm>
#include <utility>

#include "app/PanePage.h"
#include "app/VelmoraDoc.h"
#include "platform/sys/File.h"

std::string EscapeHtmlText(const std::string& text)
{
    // The same four characters as the pane pages.
    return EscapePanePath(text);
}

// Percent-encodes every byte outside letters, digits, '-', '.', '_', '~' and '/', high nibble
// first in upper-case hex. A space becomes "%20" and the UTF-8 bytes C3 A9 become "%C3%A9";
// slashes stay, so folder segments remain.
std::string EncodeLinkPath(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (char ch : path) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    // A colon in the first segment would read as a scheme ("javascript:").
    const size_t slash = out.find('/');
    if (out.substr(0, slash).find(':') != std::string::npos)
        out = "./" + out;
    return out;
}

// Only the first min(widths, heights) pairs are looked at. Choice 1 turns portrait sizes to
// landscape (600 x 800 becomes 800 x 600) and choice 2 turns landscape to portrait; any other
// value, and square sizes, leave the pair alone.
void SwapTurnedSizes(int rotate_choice, std::vector<int>& widths, std::vector<int>& heights)
{
    const size_t n = std::min(widths.size(), heights.size());
    for (size_t k = 0; k < n; ++k) {
        if ((rotate_choice == 1 && widths[k] < heights[k]) || (rotate_choice == 2 && widths[k] > heights[k]))
            std::swap(widths[k], heights[k]);
    }
}

std::string BuildHtmlIndex(const HtmlIndexPage& page)
{
    const std::string Q = "\"";
    const int n = static_cast<int>(page.link_names.size());
    // The run limits per_row to the photo count; a row never holds fewer
    // than one photo.
    const int perRow = page.per_row > 0 ? page.per_row : std::max(n, 1);

    std::string s;
    s += "<html>\r\n";
    s += "\t<head>\r\n";
    s += "\t\t<meta charset=" + Q + "utf-8" + Q + ">\r\n";
    s += "\t\t<title>" + EscapeHtmlText(page.page_title) + "</title>\r\n";
    s += "\t</head>\r\n";
    s += "\t<body>\r\n";
    s += "\t\t<table cellpadding= " + Q + std::to_string(page.gap) + Q + "cellspacing=" + Q + "0" + Q + ">\r\n";

    // One cell per link name; image_paths, widths or heights shorter than link_names give an empty
    // src and sizes of 0 for the missing entries.
    for (int k = 0; k < n; ++k) {
        const std::string name = EscapeHtmlText(page.link_names[k]);
        const std::string link = EscapeHtmlText(EncodeLinkPath(page.link_names[k]));
        const std::string path =
            k < static_cast<int>(page.image_paths.size()) ? EscapeHtmlText(EncodeLinkPath(page.image_paths[k])) : "";
        const int width = k < static_cast<int>(page.widths.size()) ? page.widths[k] : 0;
        const int height = k < static_cast<int>(page.heights.size()) ? page.heights[k] : 0;

        if (k % perRow == 0)
            s += "\t\t\t<tr>\r\n";
        s += "\t\t\t\t<td align=" + Q + "center" + Q + "valign=" + Q + "center" + Q + ">";
        if (page.link_images) {
            s += "<a href = " + Q + link + Q;
            if (page.link_new_window)
                s += "target=" + Q + "blank" + Q;
            s += ">";
        }
        s += "<img src=" + Q + path + Q + " border=" + Q + "0" + Q;
        if (page.link_images && page.alt_names)
            s += " alt=" + Q + name + Q;
        if (page.embed_size)
            s += " height=" + Q + std::to_string(height) + Q + " width=" + Q + std::to_string(width) + Q;
        s += ">";
        if (page.link_images)
            s += "</a>";
        s += "</td>\r\n";

        const bool last = k == n - 1;
        // The last row is padded with empty cells up to perRow: five photos at three a row give a
        // second row of cells 3 and 4 plus one empty cell, and its closing tag comes from the
        // check below.
        if (last && n % perRow != 0) {
            for (int f = 0; f < perRow - n % perRow; ++f)
                s += "\t\t\t\t<td></td>\r\n";
        }
        if (k % perRow == perRow - 1 || last)
            s += "\t\t\t</tr>\r\n";
    }

    s += "\t\t</table>\r\n";
    s += "\t</body>\r\n";
    s += "</html>";
    return s;
}

// Stores per_row in m_columns and swaps the caller's own widths and heights in place before they
// are copied into the page. It then writes the page built from the document's link names and image
// paths.
bool CVelmoraDoc::WriteHtmlIndex(int per_row, const std::string& page_file_name, const std::string& page_title,
                                 int gap, int link_new_window, int link_images, int rotate_choice, int alt_names,
                                 int embed_size, std::vector<int>& widths, std::vector<int>& heights)
{
    m_columns = per_row;
    SwapTurnedSizes(rotate_choice, widths, heights);

    HtmlIndexPage page;
    page.per_row = per_row;
    page.page_title = page_title;
    page.gap = gap;
    page.link_new_window = link_new_window;
    page.link_images = link_images;
    page.alt_names = alt_names;
    page.embed_size = embed_size;
    page.link_names = m_link_names;
    page.image_paths = m_image_paths;
    page.widths = widths;
    page.heights = heights;
    const std::string text = BuildHtmlIndex(page);

    // The source folder keeps its trailing separator.
    const std::string path = m_source_folder + page_file_name + ".htm";
    try {
        // modeCreate makes or empties the file, and binary mode keeps the page's CRLF line ends as
        // written. Any CFileException from opening, writing or closing makes the result false.
        CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        file.Write(text.data(), static_cast<UINT>(text.size()));
        file.Close();
    } catch (const CFileException&) {
        return false;
    }
    return true;
}
