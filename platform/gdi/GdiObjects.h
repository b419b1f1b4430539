#pragma once
// Drawing objects a device context selects: bitmaps, pens, brushes, fonts.
// All of them are plain in-memory objects owned by whoever created them;
// DeleteObject (or the destructor) frees what they hold. Objects cannot be
// copied.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "platform/gdi/GdiTypes.h"

class CGdiObject {
public:
    enum class Kind { none, bitmap, pen, brush, font, region };

    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() = default;

    Kind GetKind() const { return m_kind; }
    // Non-null while the object holds something (after a successful Create…).
    void* GetSafeHandle() const { return m_created ? const_cast<CGdiObject*>(this) : nullptr; }
    // Makes this object one of the stock pens, brushes or fonts (WHITE_BRUSH,
    // NULL_BRUSH, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT, …),
    // provided the object is of that kind.
    virtual BOOL CreateStockObject(int index);
    virtual BOOL DeleteObject();

protected:
    explicit CGdiObject(Kind kind) : m_kind(kind) {}
    Kind m_kind;
    bool m_created = false;
};

// A bitmap of any size with 32 bits per pixel. Each pixel is one uint32_t
// 0xFFRRGGBB (red in bits 16..23, blue in the low byte; the high byte is
// always 0xFF so the memory is a valid QImage::Format_RGB32), rows top first,
// no padding between rows.
class CBitmap : public CGdiObject {
public:
    CBitmap() : CGdiObject(Kind::bitmap) {}
    ~CBitmap() override;

    // A width x height bitmap, every pixel black. The device context only
    // names the kind of bitmap (there is one kind); it may be null.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL DeleteObject() override;
    BOOL CreateStockObject(int) override { return FALSE; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Fills bm with the size: 32 bits per pixel, width * 4 bytes per row.
    int GetBitmap(BITMAP* bm) const;
    CSize GetBitmapDimension() const { return CSize(m_width, m_height); }

    // Direct pixel memory (null when empty); see the class comment.
    std::uint32_t* Bits() { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    const std::uint32_t* Bits() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    // A QImage sharing this bitmap's memory (no copy): valid until the bitmap
    // is deleted or created again. A widget paints its backing bitmap with it.
    QImage AsQImage();
    QImage AsQImage() const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

// A cosmetic pen: PS_SOLID, PS_DOT (3 pixels on, 3 off; the gaps take the
// background colour in OPAQUE mode), PS_DASH (18 on, 6 off) or PS_NULL.
// Widths above 1 are drawn as 1.
class CPen : public CGdiObject {
public:
    CPen() : CGdiObject(Kind::pen) {}
    CPen(int style, int width, COLORREF color) : CGdiObject(Kind::pen) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreateStockObject(int index) override;

    int Style() const { return m_style; }
    int PenWidth() const { return m_width; }
    COLORREF Color() const { return m_color; }

private:
    int m_style = PS_SOLID;
    int m_width = 1;
    COLORREF m_color = 0;
};

// A solid or null (hollow) brush.
class CBrush : public CGdiObject {
public:
    CBrush() : CGdiObject(Kind::brush) {}
    explicit CBrush(COLORREF color) : CGdiObject(Kind::brush) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateStockObject(int index) override;

    bool IsNull() const { return m_null; }
    COLORREF Color() const { return m_color; }

private:
    bool m_null = false;
    COLORREF m_color = 0xFFFFFF;
};

// A font, created as the Windows font functions describe it.
// Faces: any face with 明朝 or "Mincho" in it maps to IPA P Mincho (IPA
// Mincho when the face has no "P", the fixed-pitch one); every other face
// (the ＭＳ Ｐゴシック / MS Pゴシック family, "MS Sans Serif", empty…) maps to
// IPA P Gothic (IPA Gothic for the fixed-pitch "ＭＳ ゴシック"/"MS ゴシック").
// The fonts come from the fonts-ipafont packages.
// Height: positive = cell height (ascent + descent, from the font's Windows
// ascent and descent), negative = character height (em size), 0 = 16-pixel
// cell. Width, escapement, orientation, precisions and pitch are accepted
// and not used. Text is always drawn without antialiasing (any quality), so
// every text pixel is exactly the text colour.
class CFont : public CGdiObject {
public:
    CFont();
    ~CFont() override;
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, const std::string& face);
    BOOL CreateFontA(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                     BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                     BYTE quality, BYTE pitchAndFamily, const std::string& face)
    {
        return CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                          outPrecision, clipPrecision, quality, pitchAndFamily, face);
    }
    // Size in tenths of a point at 96 pixels per inch (the character height
    // is pointSize * 96 / 720 pixels, rounded).
    BOOL CreatePointFont(int pointSizeTenths, const std::string& face, CDC* dc = nullptr);
    BOOL CreateStockObject(int index) override;
    BOOL DeleteObject() override;

    // The values as created.
    int Height() const { return m_height; }
    int Weight() const { return m_weight; }
    std::string FaceName() const { return m_face; }
    // The font file family actually used ("IPAPMincho", "IPAPGothic", …).
    std::string MappedFamily() const;
    // Metrics in pixels.
    int CellHeight() const;
    int Ascent() const;
    int EmSize() const;

    // The resolved font (built at first use, once the application exists);
    // null when the font was not created or cannot be loaded.
    struct Impl;
    const Impl* GetImpl() const;

private:
    int m_height = 0;
    int m_weight = FW_NORMAL;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikeOut = false;
    std::string m_face;
    mutable std::unique_ptr<Impl> m_impl;
};
