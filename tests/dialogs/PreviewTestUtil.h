#pragma once
// Helpers for the effect dialog tests: an image installed as the dialogs'
// preview image, pixels read from the preview statics, points on the
// thumbnail in client coordinates, and memory contexts for the routines.
#include <functional>
#include <memory>

#include "dialogs/tone/EffectPreviewDlg.h"
#include "image/QzImage.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/UiDriver.h"

namespace preview_test {

// An image built from colour(x, stored row y), installed as the preview
// image for the life of the object.
class PreviewImage {
public:
    PreviewImage(int w, int h, const std::function<COLORREF(int x, int y)>& colour)
        : m_image(std::make_unique<CQzImage>(w, h, 0, 0, 0))
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const COLORREF c = colour(x, y);
                BYTE* p = m_image->pixels + static_cast<size_t>(y) * m_image->Stride() + 3 * x;
                p[0] = GetBValue(c);
                p[1] = GetGValue(c);
                p[2] = GetRValue(c);
            }
        CQzImage* img = m_image.get();
        SetPreviewImageSource([img] { return img; });
    }
    ~PreviewImage() { SetPreviewImageSource({}); }
    PreviewImage(const PreviewImage&) = delete;
    PreviewImage& operator=(const PreviewImage&) = delete;
    CQzImage& operator*() { return *m_image; }
    CQzImage* operator->() { return m_image.get(); }
    CQzImage* get() { return m_image.get(); }
    COLORREF At(int x, int y) const
    {
        const BYTE* p = m_image->pixels + static_cast<size_t>(y) * m_image->Stride() + 3 * x;
        return RGB(p[2], p[1], p[0]);
    }

private:
    std::unique_ptr<CQzImage> m_image;
};

inline COLORREF Pixel(CWnd& dlg, int id, int x, int y)
{
    CWnd* w = dlg.GetDlgItem(id);
    if (!w)
        return CLR_INVALID;
    CDC* dc = w->GetDC();
    const COLORREF c = dc->GetPixel(x, y);
    w->ReleaseDC(dc);
    return c;
}

inline int Red(CWnd& dlg, int id, int x, int y) { return GetRValue(Pixel(dlg, id, x, y)); }

inline CSize ClientSize(CWnd& dlg, int id)
{
    CRect rc;
    if (CWnd* w = dlg.GetDlgItem(id))
        w->GetClientRect(&rc);
    return CSize(rc.Width(), rc.Height());
}

// The client point at offset (dx, dy) from the static's top-left corner.
inline CPoint OnStatic(CWnd& dlg, int id, int dx, int dy)
{
    CRect rc;
    dlg.GetDlgItem(id)->GetWindowRect(&rc);
    dlg.ScreenToClient(&rc);
    return CPoint(rc.left + dx, rc.top + dy);
}

// Runs the paint a pending repaint request asks for.
inline void Repaint(CWnd&) { UiDriver::Pump(); }

// Lets the dialog sit idle for a while: many rounds of the event loop, every
// pending paint included (a paint that set off another would run again in
// each round).
inline void Idle(CWnd& dlg)
{
    for (int i = 0; i < 10; ++i) {
        UiDriver::Pump();
        dlg.UpdateWindow();
    }
}

// A memory context over a w x h bitmap filled from colour(x, y) (y from the top).
struct MemoryArea {
    CDC dc;
    CBitmap bitmap;
    int w, h;
    MemoryArea(int width, int height, const std::function<COLORREF(int x, int y)>& colour = {}) : w(width), h(height)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(nullptr, w, h);
        dc.SelectObject(&bitmap);
        if (colour)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    dc.SetPixelV(x, y, colour(x, y));
    }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
};

}  // namespace preview_test
