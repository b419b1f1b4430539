// Sheet arithmetic: frame sides, the centred grid and the sheet names.
#include <gtest/gtest.h>

#include "layout/SheetGrid.h"

TEST(SheetGrid, LPaperAt600DpiWithA30x20Frame)
{
    EXPECT_EQ(FramePixelSide(3000, 127, 30.0), 708);
    EXPECT_EQ(FramePixelSide(3000, 127, 20.0), 472);
    const SheetGrid g = ComputeSheetGrid(3000, 2102, 127, 708);
    EXPECT_EQ(g.gap, 70);
    EXPECT_EQ(g.pitch, 778);
    EXPECT_EQ(g.columns, 3);
    EXPECT_EQ(g.rows, 2);
    EXPECT_EQ(g.slotCount, 6);
    EXPECT_EQ(g.left, 298);
    EXPECT_EQ(g.bottom, 238);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(g.SlotX(k), 368 + 778 * (k % 3)) << k;
        EXPECT_EQ(g.SlotY(k), 308 + 778 * (k / 3)) << k;
    }
}

TEST(SheetGrid, PresetsGiveTheirSlotCounts)
{
    struct Case { int xw, xh, pw; double kw, kh; int gap, cols, rows; };
    const Case cases[] = {
        {3000, 2102, 127, 30.0, 20.0, 70, 3, 2},   // L
        {4205, 3000, 178, 30.0, 20.0, 70, 5, 3},   // 2L
        {7016, 4960, 297, 30.0, 20.0, 70, 8, 6},   // A4
        {3000, 2102, 127, 20.0, 30.0, 70, 3, 2},   // portrait frame: turned squares use SH
        {3000, 2102, 127, 50.0, 50.0, 70, 2, 1},   // the largest frame still gives two slotCount
    };
    for (const Case& c : cases) {
        const int sw = FramePixelSide(c.xw, c.pw, c.kw);
        const int sh = FramePixelSide(c.xw, c.pw, c.kh);
        const int side = sw >= sh ? sw : sh;
        const SheetGrid g = ComputeSheetGrid(c.xw, c.xh, c.pw, side);
        EXPECT_EQ(g.gap, c.gap) << c.xw;
        EXPECT_EQ(g.columns, c.cols) << c.xw << " " << c.kw;
        EXPECT_EQ(g.rows, c.rows) << c.xw << " " << c.kw;
        // The grid stays inside the sheet and is centred to within a pixel.
        const int rightStrip = c.xw - (g.SlotX(g.columns - 1) + side);
        const int leftStrip = g.SlotX(0);
        EXPECT_GE(rightStrip, leftStrip);
        EXPECT_LE(rightStrip - leftStrip, 1);
        const int topStrip = c.xh - (g.SlotY(g.slotCount - 1) + side);
        EXPECT_GE(topStrip, g.SlotY(0));
        EXPECT_LE(topStrip - g.SlotY(0), 1);
    }
}

TEST(SheetGrid, NoPaperWidthGivesNoSlots)
{
    EXPECT_EQ(FramePixelSide(3000, 0, 30.0), 0);
    EXPECT_EQ(ComputeSheetGrid(3000, 2102, 0, 708).slotCount, 0);
    EXPECT_EQ(ComputeSheetGrid(9000, 890, 127, 3543).slotCount, 0);
}

TEST(SheetNames, PaddingAndSuffix)
{
    EXPECT_EQ(SheetFileName(0, 5, "/photos/trip/"), "000-005___rip.jpg");
    EXPECT_EQ(SheetFileName(12, 12, "/photos/trip/"), "012-012___rip.jpg");
    EXPECT_EQ(SheetFileName(1000, 1005, "/photos/trip/"), "1000-1005___rip.jpg");
    EXPECT_EQ(SheetFileName(996, 1001, "/photos/trip/"), "996-1001___rip.jpg");
    // A name shorter than three bytes never borrows from the parent path.
    EXPECT_EQ(SheetFileName(0, 0, "/photos/ab/"), "000-000___ab.jpg");
    EXPECT_EQ(SheetFileName(0, 0, "/a/"), "000-000___a.jpg");
}

TEST(SheetNames, SuffixCountsCp932Bytes)
{
    struct Case { const char* name; const char* suffix; };
    const Case cases[] = {
        {"trip", "rip"},
        {"旅行a", "行a"},        // 行 (2 bytes) + a
        {"旅a行", "a行"},
        {"ab旅行", "行"},        // the lead byte of 旅 would be cut: dropped
        {"京都旅行", "行"},
        {"ｶﾒﾗ写真", "真"},
        {"写真ﾗ", "真ﾗ"},
        {"abcｶﾒﾗ", "ｶﾒﾗ"},      // half-width katakana take one byte each
        {"x", "x"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderNameSuffix(c.name), c.suffix) << c.name;
}

TEST(SheetNames, FolderOwnName)
{
    EXPECT_EQ(FolderOwnName("/photos/trip/"), "trip");
    EXPECT_EQ(FolderOwnName("/photos/trip"), "trip");
    EXPECT_EQ(FolderOwnName("/"), "");
    EXPECT_EQ(FolderOwnName("trip/"), "trip");
}
