// Fonts and text: face mapping, sizes, and exact two-colour glyphs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <QRawFont>

#include "platform/gdi/Gdi.h"

namespace {

// Unlike the pixel tests' helper, this one starts white and keeps no previous selection.
struct MemDC {
    CDC dc;
    CBitmap bitmap;
    MemDC(int w, int h)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    }
};

// A failed creation stops only this helper. The calling test goes on, with the failure recorded.
void MakeCaptionFont(CFont& font, int height, const char* face = "MS P明朝")
{
    ASSERT_TRUE(font.CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                 face));
}

} // namespace

// Face names written in half-width or full-width letters map to the same family. The last two rows
// fall back to IPAPGothic.
TEST(GdiText, FaceMapping)
{
    struct Case {
        const char* face;
        const char* family;
    };
    const Case cases[] = {
        {"MS P明朝", "IPAPMincho"},     {"ＭＳ Ｐ明朝", "IPAPMincho"}, {"ＭＳ 明朝", "IPAMincho"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS Pゴシック", "IPAPGothic"}, {"ＭＳ ゴシック", "IPAGothic"},
        {"MS Sans Serif", "IPAPGothic"}, {"", "IPAPGothic"},
    };
    for (const Case& c : cases) {
        CFont font;
        MakeCaptionFont(font, 20, c.face);
        EXPECT_EQ(font.MappedFamily(), c.family) << c.face;
    }
}

// A positive height sets the cell height. A negative one sets the em, or character, height.
TEST(GdiText, HeightIsCellOrCharacterHeight)
{
    CFont cell, character;
    MakeCaptionFont(cell, 20);
    MakeCaptionFont(character, -20);
    EXPECT_EQ(cell.CellHeight(), 20);
    EXPECT_LE(cell.EmSize(), 20);
    EXPECT_EQ(character.EmSize(), 20);
    EXPECT_GE(character.CellHeight(), 20);
    EXPECT_GT(cell.Ascent(), 0);
    EXPECT_LT(cell.Ascent(), 20);

    MemDC m(100, 40);
    m.dc.SelectObject(&cell);
    const CSize extent = m.dc.GetTextExtent("012,034.");
    // The extent's height is the cell height, and its width lies between one and eight cells.
    EXPECT_EQ(extent.cy, 20);
    EXPECT_GT(extent.cx, 20);
    EXPECT_LT(extent.cx, 8 * 20);
    EXPECT_EQ(m.dc.GetTextExtent("").cx, 0);
}

// The sizes follow the Windows ascent and descent and the em size of each
// font file, as the font engine reads them from its tables.
TEST(GdiText, SizesFollowTheMetricsOfEachFontFile)
{
    struct Case {
        const char* face;
        const char* path;
    };
    const Case cases[] = {
        {"MS P明朝", "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf"},
        {"ＭＳ 明朝", "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"},
        {"MS Pゴシック", "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"},
        {"ＭＳ ゴシック", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"},
    };
    // Reads a big-endian unsigned 16-bit value, the byte order of OpenType tables.
    auto be16 = [](const QByteArray& t, int at) {
        return (static_cast<unsigned char>(t[at]) << 8) | static_cast<unsigned char>(t[at + 1]);
    };
    // Rounds halves upward, so 2.5 gives 3.
    auto round = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
    for (const Case& c : cases) {
        // Only the tables are used, so the pixel size of 100 does not affect the result.
        const QRawFont raw(QString::fromLatin1(c.path), 100);
        ASSERT_TRUE(raw.isValid()) << c.path;
        const QByteArray os2 = raw.fontTable("OS/2"), head = raw.fontTable("head");
        ASSERT_GE(os2.size(), 78);
        ASSERT_GE(head.size(), 20);
        // Offsets 74 and 76 of OS/2 are summed as ascent plus descent, and head offset 18 is the
        // em size. Say sum = 1100 and upem = 1000: height 20 gives em round(18.18) = 18, and
        // height -20 gives cell round(22.0) = 22.
        const int sum = be16(os2, 74) + be16(os2, 76), upem = be16(head, 18);
        for (int height : {13, 20, 57, -20}) {
            CFont font;
            MakeCaptionFont(font, height, c.face);
            const int cell = height > 0 ? height : round(double(-height) * sum / upem);
            EXPECT_EQ(font.CellHeight(), cell) << c.face << " " << height;
            // `std::max` keeps the em size at least 1 for very small heights.
            EXPECT_EQ(font.EmSize(), height > 0 ? std::max(1, round(double(height) * upem / sum)) : -height)
                << c.face << " " << height;
            // The ascent is the cell's share in proportion to the ascent against the sum.
            EXPECT_EQ(font.Ascent(), round(double(cell) * be16(os2, 74) / sum)) << c.face << " " << height;
        }
    }
}

TEST(GdiText, CaptionIsExactlyBlackOnWhite)
{
    // A caption stamp: a 200-wide picture, font 20 high, the text's top
    // left at (0, height - 21) of a white memory context.
    const int width = 200, height = 150, fh = width / 10;
    MemDC m(width, height);
    CFont font;
    MakeCaptionFont(font, fh);
    CFont* old = m.dc.SelectObject(&font);
    ASSERT_NE(old, nullptr);
    // With a 150-high context and fh = 20, the top is 129.
    const int top = height - fh - 1;
    EXPECT_TRUE(m.dc.TextOut(0, top, "012,034."));
    const CSize extent = m.dc.GetTextExtent("012,034.");
    EXPECT_EQ(m.dc.SelectObject(old), &font);

    int black = 0, maxX = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = m.dc.GetPixel(x, y);
            // Every pixel must be pure black or pure white, so no blended edge pixels are allowed.
            ASSERT_TRUE(c == 0 || c == 0xFFFFFF) << x << "," << y << " " << std::hex << c;
            if (c == 0) {
                ++black;
                maxX = std::max(maxX, x);
                // Ink stays within the fh rows starting at `top`.
                EXPECT_GE(y, top);
                EXPECT_LT(y, top + fh);
            }
        }
    EXPECT_GT(black, 40);
    EXPECT_GT(maxX, 40);
    // Ink ends before the text's advance width.
    EXPECT_LT(maxX, extent.cx);

    // The same drawing twice gives the same pixels.
    MemDC again(width, height);
    // The same font object is selected into a second context, and the two drawings must match
    // pixel for pixel.
    again.dc.SelectObject(&font);
    again.dc.TextOut(0, top, "012,034.");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(again.dc.GetPixel(x, y), m.dc.GetPixel(x, y));
}

TEST(GdiText, OpaqueBackgroundAndColours)
{
    MemDC m(120, 30);
    m.dc.FillSolidRect(0, 0, 120, 30, RGB(0, 0, 255));
    // `SetBkMode` is never called, yet the text cell is filled with this colour. So the default
    // mode paints the background.
    m.dc.SetBkColor(RGB(255, 255, 0));
    m.dc.SetTextColor(RGB(200, 0, 0));
    CFont font;
    MakeCaptionFont(font, 16, "ＭＳ Ｐゴシック");
    m.dc.SelectObject(&font);
    m.dc.TextOut(10, 5, "Ab日本");
    const CSize extent = m.dc.GetTextExtent("Ab日本");
    int text = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            const COLORREF c = m.dc.GetPixel(x, y);
            // The text cell spans from (10, 5) by the extent. It may hold only the background and
            // text colours.
            const bool inCell = x >= 10 && x < 10 + extent.cx && y >= 5 && y < 5 + extent.cy;
            if (inCell) {
                EXPECT_TRUE(c == RGB(255, 255, 0) || c == RGB(200, 0, 0)) << x << "," << y;
                text += c == RGB(200, 0, 0) ? 1 : 0;
            } else {
                // Outside the cell the blue fill is unchanged.
                EXPECT_EQ(c, RGB(0, 0, 255)) << x << "," << y;
            }
        }
    EXPECT_GT(text, 20);

    // Transparent mode leaves the background pixels alone.
    MemDC t(120, 30);
    t.dc.FillSolidRect(0, 0, 120, 30, RGB(0, 0, 255));
    // The text colour is never set here, so glyphs come out in the default black, 0.
    t.dc.SetBkMode(TRANSPARENT);
    t.dc.SelectObject(&font);
    t.dc.TextOut(10, 5, "Ab");
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            const COLORREF c = t.dc.GetPixel(x, y);
            EXPECT_TRUE(c == RGB(0, 0, 255) || c == 0);
        }
}

// The same text in the same font sets the same pixels wherever it lands:
// at the context's corner, far down a tall context, with the origin moved,
// and cut by the bitmap's edge or by a clip (only the part inside is drawn).
TEST(GdiText, SamePixelsWhereverTheTextLands)
{
    struct Place {
        int width, height;   // the context's bitmap
        int orgX, orgY;      // its viewport origin
        int x, y;            // where the text is drawn (logical)
        CRect clip;          // device clip, empty for none
    };
    // These cover digits, descenders and Japanese characters.
    const char* texts[] = {"001,002.", "Ajgy,Wq.", "写真,長い."};
    for (int fh : {20, 141, 200, 333}) {
        CFont font;
        MakeCaptionFont(font, fh);
        for (const char* text : texts) {
            // The reference: the text well inside a context of its own.
            const int pad = fh;
            // The pad of fh on every side keeps the reference text clear of the edges, given text
            // narrower than 5 * fh.
            MemDC ref(5 * fh + 2 * pad, fh + 2 * pad);
            ref.dc.SelectObject(&font);
            ASSERT_TRUE(ref.dc.TextOut(pad, pad, text));
            // The six placements are: the corner of a bitmap only fh + 1 high; far down a tall
            // bitmap; the same logical y with the origin moved to bring it to row 0; an odd
            // position (fh = 20 gives y = 1299 % 80 = 19); a negative position cut at the left and
            // top; and a device clip.
            const Place places[] = {
                {4 * fh, fh + 1, 0, 0, 0, 0, CRect()},
                {4 * fh, 4 * fh, 0, 0, 0, 3 * fh - 1, CRect()},
                {4 * fh, fh + 1, 0, -(3 * fh - 1), 0, 3 * fh - 1, CRect()},
                {4 * fh + 9, 5 * fh, 0, 0, 7, 1299 % (4 * fh), CRect()},
                {3 * fh, 2 * fh, 5, 3, -fh / 2, -fh / 3, CRect()},
                {4 * fh, 2 * fh, 0, 0, 11, 17, CRect(fh / 2, fh / 3, 2 * fh, fh)},
            };
            for (const Place& p : places) {
                MemDC m(p.width, p.height);
                m.dc.SetViewportOrg(p.orgX, p.orgY);
                m.dc.SetDeviceClip(p.clip);
                m.dc.SelectObject(&font);
                ASSERT_TRUE(m.dc.TextOut(p.x, p.y, text));
                // The origin and clip are reset so `GetPixel` reads the whole bitmap in device
                // coordinates.
                m.dc.SetViewportOrg(0, 0);
                m.dc.SetDeviceClip(CRect());
                // Only pixels inside the bitmap and the clip may differ from white.
                CRect inside(0, 0, p.width, p.height);
                if (!p.clip.IsRectEmpty())
                    inside &= p.clip;
                int wrong = 0;
                for (int y = 0; y < p.height; ++y)
                    for (int x = 0; x < p.width; ++x) {
                        // The device pixel (x, y) is the reference's pixel
                        // at the same place relative to the text.
                        const int rx = x - p.orgX - p.x + pad, ry = y - p.orgY - p.y + pad;
                        // Pixels outside the drawable area or the reference bitmap must stay
                        // white.
                        COLORREF want = 0xFFFFFF;
                        // Device minus origin minus text position plus pad gives the reference
                        // pixel. In place 5 with fh = 20, device (0, 0) gives rx = 0 - 5 + 10 + 20
                        // = 25 and ry = 0 - 3 + 6 + 20 = 23.
                        if (inside.PtInRect(CPoint(x, y)) && rx >= 0 && ry >= 0 && rx < 5 * fh + 2 * pad &&
                            ry < fh + 2 * pad)
                            want = ref.dc.GetPixel(rx, ry);
                        // Mismatches are counted so each placement reports a single failure
                        // instead of one per pixel.
                        wrong += m.dc.GetPixel(x, y) != want;
                    }
                EXPECT_EQ(wrong, 0) << text << " height " << fh << " at " << p.x << "," << p.y << " origin "
                                    << p.orgX << "," << p.orgY;
            }
        }
    }
}
