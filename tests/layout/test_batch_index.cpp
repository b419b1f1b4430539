// The batch resizer's pure parts: the index page byte for byte, the montage
// geometry, the output names and the resized sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/BatchResize.h"
#include "layout/HtmlIndex.h"
#include "layout/Montage.h"

namespace {

const std::string kHead = "<html>\r\n\t<head>\r\n\t\t<meta charset=\"utf-8\">\r\n\t\t<title>T</title>\r\n\t</head>\r\n\t<body>\r\n";
const std::string kTail = "\t\t</table>\r\n\t</body>\r\n</html>";

std::string TableStart(int gap)
{
    return "\t\t<table cellpadding= \"" + std::to_string(gap) + "\"cellspacing=\"0\">\r\n";
}

// A page of n photos p0.jpg, p1.jpg, ... in folder "out", 640 x 480 each.
HtmlIndexPage Photos(int n, int perRow)
{
    HtmlIndexPage p;
    p.per_row = perRow;
    p.page_title = "T";
    p.gap = 5;
    for (int k = 0; k < n; ++k) {
        p.link_names.push_back("p" + std::to_string(k) + ".jpg");
        p.image_paths.push_back("out/p" + std::to_string(k) + ".jpg");
        p.widths.push_back(640);
        p.heights.push_back(480);
    }
    return p;
}

std::string PlainCell(int k)
{
    return "\t\t\t\t<td align=\"center\"valign=\"center\"><img src=\"out/p" + std::to_string(k) +
           ".jpg\" border=\"0\"></td>\r\n";
}

} // namespace

TEST(HtmlIndex, OnePhotoWithEveryOptionByteForByte)
{
    HtmlIndexPage p;
    p.per_row = 1;
    p.page_title = "T";
    p.gap = 5;
    p.link_images = 1;
    p.link_new_window = 1;
    p.alt_names = 1;
    p.embed_size = 1;
    p.link_names = {"a.jpg"};
    p.image_paths = {"out/a.jpg"};
    p.widths = {640};
    p.heights = {480};
    EXPECT_EQ(BuildHtmlIndex(p),
              "<html>\r\n\t<head>\r\n\t\t<meta charset=\"utf-8\">\r\n\t\t<title>T</title>\r\n\t</head>\r\n\t<body>\r\n\t\t<table cellpadding= "
              "\"5\"cellspacing=\"0\">\r\n\t\t\t<tr>\r\n\t\t\t\t<td align=\"center\"valign=\"center\"><a href = "
              "\"a.jpg\"target=\"blank\"><img src=\"out/a.jpg\" border=\"0\" alt=\"a.jpg\" height=\"480\" "
              "width=\"640\"></a></td>\r\n\t\t\t</tr>\r\n\t\t</table>\r\n\t</body>\r\n</html>");
}

TEST(HtmlIndex, RowsAndFillerCells)
{
    const std::string rowStart = "\t\t\t<tr>\r\n", rowEnd = "\t\t\t</tr>\r\n", filler = "\t\t\t\t<td></td>\r\n";
    // Five photos, two to a row: 2, 2, 1 and one filler cell in the last row.
    EXPECT_EQ(BuildHtmlIndex(Photos(5, 2)),
              kHead + TableStart(5) + rowStart + PlainCell(0) + PlainCell(1) + rowEnd + rowStart + PlainCell(2) +
                  PlainCell(3) + rowEnd + rowStart + PlainCell(4) + filler + rowEnd + kTail);
    // Four photos, two to a row: no filler.
    EXPECT_EQ(BuildHtmlIndex(Photos(4, 2)), kHead + TableStart(5) + rowStart + PlainCell(0) + PlainCell(1) + rowEnd +
                                                rowStart + PlainCell(2) + PlainCell(3) + rowEnd + kTail);
    // Seven photos in one row of seven (the run limits per_row to the count).
    std::string row = rowStart;
    for (int k = 0; k < 7; ++k)
        row += PlainCell(k);
    EXPECT_EQ(BuildHtmlIndex(Photos(7, 7)), kHead + TableStart(5) + row + rowEnd + kTail);
    // No photo: the table is empty; a gap of 0 is written as 0.
    HtmlIndexPage empty = Photos(0, 0);
    empty.gap = 0;
    EXPECT_EQ(BuildHtmlIndex(empty), kHead + TableStart(0) + kTail);
}

TEST(HtmlIndex, LinkOptions)
{
    struct Case {
        int link, newWindow, alt;
        std::string cell;
    };
    const std::string img = "<img src=\"out/p0.jpg\" border=\"0\"";
    const Case cases[] = {
        // Without links there is no anchor and no alternative text.
        {0, 1, 1, img + ">"},
        {1, 0, 0, "<a href = \"p0.jpg\">" + img + "></a>"},
        {1, 1, 0, "<a href = \"p0.jpg\"target=\"blank\">" + img + "></a>"},
        {1, 0, 1, "<a href = \"p0.jpg\">" + img + " alt=\"p0.jpg\"></a>"},
    };
    for (const Case& c : cases) {
        HtmlIndexPage p = Photos(1, 1);
        p.link_images = c.link;
        p.link_new_window = c.newWindow;
        p.alt_names = c.alt;
        EXPECT_EQ(BuildHtmlIndex(p), kHead + TableStart(5) + "\t\t\t<tr>\r\n\t\t\t\t<td align=\"center\"valign=\"center\">" +
                                         c.cell + "</td>\r\n\t\t\t</tr>\r\n" + kTail)
            << c.link << c.newWindow << c.alt;
    }
}

TEST(HtmlIndex, MarkupCharactersInTitleNamesAndPathsAreEscaped)
{
    HtmlIndexPage p = Photos(1, 1);
    p.page_title = "A&B <x>";
    p.link_images = 1;
    p.alt_names = 1;
    p.link_names = {"a\"b&<c>.jpg"};
    p.image_paths = {"out/a\"b&<c>.jpg"};
    const std::string page = BuildHtmlIndex(p);
    EXPECT_NE(page.find("<title>A&amp;B &lt;x&gt;</title>"), std::string::npos);
    // Links and sources are percent-encoded references; the alternative
    // text is the name with entities.
    EXPECT_NE(page.find("<a href = \"a%22b%26%3Cc%3E.jpg\">"), std::string::npos);
    EXPECT_NE(page.find("<img src=\"out/a%22b%26%3Cc%3E.jpg\" border=\"0\" alt=\"a&quot;b&amp;&lt;c&gt;.jpg\">"),
              std::string::npos);
    // Names of other scripts pass unchanged.
    EXPECT_EQ(EscapeHtmlText("写真 1.jpg"), "写真 1.jpg");
}

TEST(HtmlIndex, TurnedSizesAreSwapped)
{
    // Choice 1 turns portrait results, choice 2 landscape ones; squares stay.
    struct Case {
        int choice;
        std::vector<int> w, h, wantW, wantH;
    };
    const Case cases[] = {
        {0, {480, 640, 500}, {640, 480, 500}, {480, 640, 500}, {640, 480, 500}},
        {1, {480, 640, 500}, {640, 480, 500}, {640, 640, 500}, {480, 480, 500}},
        {2, {480, 640, 500}, {640, 480, 500}, {480, 480, 500}, {640, 640, 500}},
    };
    for (const Case& c : cases) {
        std::vector<int> w = c.w, h = c.h;
        SwapTurnedSizes(c.choice, w, h);
        EXPECT_EQ(w, c.wantW) << c.choice;
        EXPECT_EQ(h, c.wantH) << c.choice;
    }
    // Embedded sizes are those of the written photo, height first.
    HtmlIndexPage p = Photos(1, 1);
    p.embed_size = 1;
    p.widths = {480};
    p.heights = {640};
    SwapTurnedSizes(1, p.widths, p.heights);
    EXPECT_NE(BuildHtmlIndex(p).find("border=\"0\" height=\"480\" width=\"640\">"), std::string::npos);
}

TEST(MontageGeometry, MixedOrientationsTurnedToPortrait)
{
    std::vector<int> w = {640, 480, 600, 300}, h = {480, 640, 400, 300};
    SwapTurnedSizes(2, w, h);
    const MontageLayout m = ComputeMontageLayout(3, 4, w, h);
    EXPECT_EQ(m.width, 1376);
    EXPECT_EQ(m.height, 952);
    EXPECT_EQ(m.rows, 2);
    EXPECT_EQ(m.x, (std::vector<int>{4, 488, 972, 94}));
    EXPECT_EQ(m.y, (std::vector<int>{4, 4, 24, 648}));
}

TEST(MontageGeometry, ShortLastRowAndEmptyRun)
{
    const MontageLayout m = ComputeMontageLayout(2, 5, {640, 640, 480}, {480, 480, 640});
    EXPECT_EQ(m.columnWidths, (std::vector<int>{640, 640}));
    EXPECT_EQ(m.rowHeights, (std::vector<int>{480, 640}));
    EXPECT_EQ(m.width, 1295);
    EXPECT_EQ(m.height, 1135);
    EXPECT_EQ(m.x[2], 85);
    EXPECT_EQ(m.y[2], 490);
    // No photo: nothing to lay out, and no division by a zero row length.
    const MontageLayout none = ComputeMontageLayout(0, 5, {}, {});
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
}

TEST(BatchNames, OutputStemDropsTheJpegEndingWhateverItsCase)
{
    struct Case {
        const char* in;
        const char* stem;
    };
    const Case cases[] = {
        {"a.jpg", "a"}, {"a.JPG", "a"}, {"b.jpeg", "b"}, {"b.JPEG", "b"}, {"c.d.Jpg", "c.d"}, {"写真.jpg", "写真"},
        {"noext", "noext"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BatchOutputStem(c.in), c.stem) << c.in;
}

TEST(BatchNames, TargetSizes)
{
    struct Case {
        int W, H, size, square, w, h;
    };
    const Case cases[] = {
        {4000, 3000, 640, 0, 640, 480},
        {3000, 4000, 640, 0, 480, 640},
        {4000, 3000, 640, 1, 640, 640},
        {3000, 4000, 640, 1, 640, 640},
        {500, 300, 1000, 0, 1000, 600},
        {300, 300, 100, 0, 100, 100},
        {1000, 333, 100, 0, 100, 33},   // 33.3 cut toward zero
        {1, 1000, 100, 0, 1, 100},      // a side that would vanish keeps one pixel
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        BatchTargetSize(c.W, c.H, c.size, c.square, w, h);
        EXPECT_EQ(w, c.w) << c.W << "x" << c.H;
        EXPECT_EQ(h, c.h) << c.W << "x" << c.H;
    }
}
