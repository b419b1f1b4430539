#pragma once
// The HTML index page of the resize-to-HTML run: a table of the resized
// photos, per_row to a row, each optionally linked to its source photo.
#include <string>
#include <vector>

struct HtmlIndexPage {
    int per_row = 1;
    std::string page_title;
    int gap = 0;                 // cellpadding in pixels
    int link_new_window = 0;     // the links open in the window named blank
    int link_images = 0;         // each image links to its source photo
    int alt_names = 0;           // the source file name as alternative text (links only)
    int embed_size = 0;          // height and width of the written photo
    std::vector<std::string> link_names;   // source photo file names
    std::vector<std::string> image_paths;  // relative paths of the resized photos
    std::vector<int> widths;               // sizes of the written photos
    std::vector<int> heights;
};

// The page text, byte for byte ("\r\n" line ends, tabs, no line end after
// the closing tag), declared as UTF-8. The title and the alternative texts are
// escaped for HTML (& < > "); the link and image references are relative
// references (EncodeLinkPath) and then escaped for HTML. Ordinary names pass
// unchanged.
std::string BuildHtmlIndex(const HtmlIndexPage& page);

// A relative path as a relative URL reference: every byte other than
// letters, digits, "-", ".", "_", "~" and "/" is percent-encoded ("%3A"), and
// "./" goes in front when the first segment would still hold a ":", so no
// name can become a link to another scheme or a fragment or query.
std::string EncodeLinkPath(const std::string& path);

// & < > " as entities.
std::string EscapeHtmlText(const std::string& text);

// Swaps the size pair of every photo that the rotation turned: choice 1 (all
// landscape) turns a photo narrower than high, choice 2 (all portrait) one
// wider than high. The pairs then give the written photos' sizes.
void SwapTurnedSizes(int rotate_choice, std::vector<int>& widths, std::vector<int>& heights);
