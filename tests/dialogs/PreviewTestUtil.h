#pragma once
// Helpers for the effect dialog tests: an image installed as the dialogs'
// preview image, pixels read from the preview statics, points on the
// thumbnail in client coordinates, memory contexts for the routines and
// their comparison with the image operations, and the dialogs' controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/tone/EffectPreviewDlg.h"
#include "image/QzImage.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/UiDriver.h"

namespace preview_test {

using Colour = std::function<COLORREF(int x, int y)>;

inline COLORREF Grey(int v) { return RGB(v, v, v); }

// Pictures of varied colours (stored row y, column x).
inline COLORREF Mottled(int x, int y)
{
    return RGB((x * 37 + y * 11) & 255, (x * 5 + y * 29) & 255, (x ^ (y * 3)) & 255);
}
inline COLORREF Mixed(int x, int y)
{
    return RGB((x * 37 + y * 11) & 255, (200 - 13 * x + 7 * y) & 255, (x * y * 5) & 255);
}

// Sets each pixel (x, stored row y) of the image to colour(x, y).
inline void FillImage(CQzImage& image, const Colour& colour)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const COLORREF c = colour(x, y);
            BYTE* p = image.pixels + static_cast<size_t>(y) * image.Stride() + 3 * x;
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
}

// A w x h image of colour(x, stored row y), its source layer a copy.
inline std::unique_ptr<CQzImage> ImageFrom(int w, int h, const Colour& colour)
{
    auto img = std::make_unique<CQzImage>(w, h, 0, 0, 0);
    FillImage(*img, colour);
    img->CopyPixelsToSource();
    return img;
}

// An image built from colour(x, stored row y), installed as the preview
// image for the life of the object.
class PreviewImage {
public:
    PreviewImage(int w, int h, const Colour& colour) : m_image(std::make_unique<CQzImage>(w, h, 0, 0, 0))
    {
        FillImage(*m_image, colour);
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

inline CSliderCtrl* Slider(CWnd& dlg, int id) { return static_cast<CSliderCtrl*>(dlg.GetDlgItem(id)); }

// The slider's range and position.
inline void ExpectRange(CWnd& dlg, int id, int lo, int hi, int pos)
{
    CSliderCtrl* s = Slider(dlg, id);
    EXPECT_EQ(s->GetRangeMin(), lo) << id;
    EXPECT_EQ(s->GetRangeMax(), hi) << id;
    EXPECT_EQ(s->GetPos(), pos) << id;
}

// The sensitivity slider 1066 released at either end re-ranges the strength
// slider 1067 to 1 .. sensitivity; a keyboard change to 2 leaves it as it was.
inline void ExpectStrengthFollowsTheReleasedSensitivity(CDialog& d, const CEffectPreviewDlg& dlg)
{
    CRect rc;
    d.GetDlgItem(1066)->GetClientRect(&rc);
    UiDriver::ClickSliderAt(d, 1066, 0);   // to 1 by mouse
    ASSERT_EQ(dlg.SliderPos(1066), 1);
    ExpectRange(d, 1067, 1, 1, 1);
    UiDriver::ClickSliderAt(d, 1066, rc.Width() - 1);
    ASSERT_EQ(dlg.SliderPos(1066), 5);
    ExpectRange(d, 1067, 1, 5, 1);
    UiDriver::SetSliderPos(d, 1066, 2);
    ExpectRange(d, 1067, 1, 5, 1);
}

// That each control shows its text.
inline void ExpectTexts(CWnd& dlg, const std::vector<std::pair<int, std::string>>& texts)
{
    for (const auto& [id, text] : texts)
        EXPECT_EQ(UiDriver::Text(dlg, id), text) << id;
}

// That every one of the controls is there and shown, but for those listed
// as hidden.
inline void ExpectShownBut(CWnd& dlg, const std::vector<int>& controls, const std::vector<int>& hidden)
{
    for (int id : controls) {
        CWnd* w = dlg.GetDlgItem(id);
        ASSERT_NE(w, nullptr) << id;
        const bool isHidden = std::find(hidden.begin(), hidden.end(), id) != hidden.end();
        EXPECT_EQ(w->IsWindowVisible() == FALSE, isHidden) << id;
    }
}

inline std::string Title(CWnd& dlg)
{
    std::string t;
    dlg.GetWindowText(t);
    return t;
}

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

// Opens the dialog (template tpl) on the installed preview image, runs `act`
// on it, then `press` (OK or Cancel); gives what the dialog returned.
template <class Dlg>
auto ActAndPress(Dlg& dlg, UINT tpl, const std::function<void(CDialog&)>& act, void (*press)(CDialog&))
{
    UiDriver ui;
    ui.OnDialog(tpl, [&](CDialog& d) {
        act(d);
        press(d);
    });
    return dlg.DoModal();
}

// The same, then OK.
template <class Dlg>
auto ActAndOK(Dlg& dlg, UINT tpl, const std::function<void(CDialog&)>& act)
{
    return ActAndPress(dlg, tpl, act, UiDriver::PressOK);
}

// The same, then Cancel, which the dialog returns.
template <class Dlg>
void CheckAndCancel(Dlg& dlg, UINT tpl, const std::function<void(CDialog&)>& check)
{
    EXPECT_EQ(ActAndPress(dlg, tpl, check, UiDriver::PressCancel), IDCANCEL);
}

// The same on a dialog of class Dlg made fresh.
template <class Dlg>
void WithDialog(UINT tpl, const std::function<void(Dlg&, CDialog&)>& check)
{
    Dlg dlg;
    CheckAndCancel(dlg, tpl, [&](CDialog& d) { check(dlg, d); });
}

// The same on a dialog of class Dlg opened in `mode`.
template <class Dlg>
void WithDialog(UINT tpl, int mode, const std::function<void(Dlg&, CDialog&)>& check)
{
    Dlg dlg;
    dlg.m_mode = mode;
    CheckAndCancel(dlg, tpl, [&](CDialog& d) { check(dlg, d); });
}

// What makes a dialog of class T afresh, opened in `mode` where T has modes.
template <class T>
std::function<std::unique_ptr<CEffectPreviewDlg>()> Make(int mode = -1)
{
    return [mode]() -> std::unique_ptr<CEffectPreviewDlg> {
        auto d = std::make_unique<T>();
        if constexpr (requires { d->m_mode; })
            d->m_mode = mode;
        return d;
    };
}

// A request in a dialog: the dialog (made fresh) and what the user does.
struct PreviewRequest {
    const char* name;
    UINT tpl;
    std::function<std::unique_ptr<CEffectPreviewDlg>()> make;
    std::function<void(CDialog&)> act;
};

// The opening paint computes the preview once and the request once more;
// an idle dialog computes nothing, and it is enabled again afterwards.
inline void ExpectOneComputationPerRequest(const std::vector<PreviewRequest>& requests)
{
    for (const PreviewRequest& c : requests) {
        SCOPED_TRACE(c.name);
        auto dlg = c.make();
        CheckAndCancel(*dlg, c.tpl, [&](CDialog& d) {
            Idle(d);
            EXPECT_EQ(dlg->PreviewRuns(), 1);
            c.act(d);
            Idle(d);
            EXPECT_EQ(dlg->PreviewRuns(), 2);
            EXPECT_TRUE(d.IsWindowEnabled());
            EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        });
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

// The image of a memory area, its top row stored last (rows from the bottom,
// as the image operations count them) or first (rows as the area's).
inline std::unique_ptr<CQzImage> ImageOf(const MemoryArea& a, bool bottomUp)
{
    return ImageFrom(a.w, a.h, [&](int x, int y) { return a.At(x, bottomUp ? a.h - 1 - y : y); });
}

// That each pixel (x, y) of the area is want(x, y); the first few pixels
// that differ are named.
inline void ExpectAreaIs(const MemoryArea& a, const std::function<COLORREF(int x, int y)>& want,
                         const std::string& what = {})
{
    int wrong = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (a.At(x, y) != want(x, y) && wrong++ < 3)
                ADD_FAILURE() << what << " differs at " << x << "," << y;
    EXPECT_EQ(wrong, 0) << what;
}

// That two areas of one size hold the same pixels.
inline void ExpectSameAreas(const MemoryArea& a, const MemoryArea& b, const std::string& what = {})
{
    ExpectAreaIs(a, [&](int x, int y) { return b.At(x, y); }, what);
}

// That the area shows the image's pixels (rows mapped as in ImageOf).
inline void ExpectAreaShows(const MemoryArea& a, const CQzImage& img, bool bottomUp, const std::string& what = {})
{
    ExpectAreaIs(
        a,
        [&](int x, int y) {
            const BYTE* p = img.pixels + static_cast<size_t>(bottomUp ? a.h - 1 - y : y) * img.Stride() + 3 * x;
            return RGB(p[2], p[1], p[0]);
        },
        what);
}

// That `out` shows the operation run on the image of the area `in` (rows
// mapped as in ImageOf).
inline void ExpectAreaShowsTheOperation(const MemoryArea& out, const MemoryArea& in, bool bottomUp,
                                        const std::function<void(CQzImage&)>& op, const std::string& what = {})
{
    auto img = ImageOf(in, bottomUp);
    op(*img);
    ExpectAreaShows(out, *img, bottomUp, what);
}

}  // namespace preview_test
