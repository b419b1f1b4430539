#pragma once
// CEffectPreviewDlg: the one base of every effect settings dialog with a live
// preview. It owns the paint (thumbnail, red frame, untreated region, preview
// computation), the drag or click that moves the previewed region, the slider
// echo, the repaint requests, the wait cursor, the dialog's progress bar 1186
// and preview check 1192, and the colour buttons with their swatch. A dialog
// derived from it declares its controls and its preview routine and nothing
// else.
//
// The picture on screen
//   - thumbnail (static 1064, or 1177): the whole image scaled by
//     s = min(tw / W, th / H) (single precision; the width ratio on a tie),
//     with a red one-pixel frame around the previewed region;
//   - preview area (static 1063, or 1178), pw x ph pixels: the region of the
//     image whose lower-left corner is the preview origin (m_previewX column,
//     m_previewY row counted from the bottom row), clipped to the image,
//     shown 1:1 at the area's top-left (w x h after clipping); the rest of
//     the area is black. The preview routine then draws the treated region.
//   - the origin starts at 0, 0 at every opening. It moves by dragging on the
//     thumbnail (OriginBy::Drag: the point marks the region's lower-left
//     corner, clamped so the region stays in the image), or by a click on it
//     (OriginBy::Click: the thumbnail repaints only when the origin changed).
//   - while the dialog holds the mouse capture (a drag) the paint shows only
//     the frame and the untreated region; the release computes the preview.
//
// Repaints: RequestRepaint() invalidates (0, 0, 1, 1) of the client area with
// erasing; the paint handler redraws both statics whatever the invalid area.
// A slider's mouse release (NM_RELEASEDCAPTURE), a radio or check command
// bound to OnRefreshPreview and every drag step request one; a keyboard move
// of a slider only updates its echo.
// The paint computes again only when the preview may have changed: after a
// repaint request or another invalidation by the dialog (Invalidate and
// InvalidateRect of this class), a click on check 1192, a paint under the
// mouse capture, or a new image or static size. Any other paint (the window
// system redrawing the dialog, as when EnableControls enables it again after
// a preview) leaves the statics showing what the last paint drew, so a
// preview never sets off another one.
//
// What the base binds itself (its message map; a derived map is looked up
// first, so a dialog may bind any of these ids to its own handler instead):
//   WM_PAINT, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP;
//   NM_CUSTOMDRAW of sliders 1066..1070 -> OnCustomDrawSlider (writes
//     FormatEcho(id, position) into the slider's echo edit from m_sliderEchoes;
//     a slider without an entry echoes nothing);
//   NM_RELEASEDCAPTURE of sliders 1066..1070 -> OnReleasedCaptureSlider;
//   BN_CLICKED of 1192 -> OnPreviewCheck.
// Radio buttons and check boxes that change the preview are bound by the
// dialog: ON_BN_CLICKED(1059, OnRefreshPreview), ...
//
// How a dialog declares itself (all in its constructor, before DoModal):
//   m_thumbnailId, m_previewAreaId  1064 / 1063 (the defaults) or 1177 / 1178
//   m_previewKind   Region (default), WholeImage (static 1064 alone: the
//                   routine gets the scaled image in `mem` and the thumbnail's
//                   context as `area`, w x h = its client size), None (no
//                   preview: the base paints nothing)
//   m_originBy      Drag (default), Click, None
//   m_waitCursor    true (default): the preview runs under the wait cursor
//   m_hasProgress   progress bar 1186 exists (GetProgressBar() gives it)
//   m_previewCheck  None (default); StartsCleared: check 1192 starts cleared
//                   and 1186 hidden, OnPreviewCheck shows the bar (range 0 ..
//                   preview-area height) when checked and hides it otherwise
//                   without a repaint, and the paint sets the bar to 0 .. h
//                   before the routine; StartsChecked: 1192 starts checked and
//                   a click on it only repaints. In both the preview is
//                   computed only while 1192 is checked.
//   m_disableWhilePreviewing  EnableControls(FALSE) before the routine and
//                   EnableControls(TRUE) after it
//   m_sliderEchoes  {slider, echo edit} pairs, e.g. {{1066, 1055}, {1067, 1056}}
// and overrides
//   RunPreview(mem, area, w, h)  the preview routine: reads the untreated
//                   region from `mem` ((0, 0) its top-left, rows from the
//                   top) and writes the treated pixels into `area`, as
//                   GetPixel and SetPixelV would (PreviewArea.h reads and
//                   writes the whole area at once, RunOnArea around a rule);
//                   slider positions are read from the controls
//   FormatEcho(id, pos)  the echo text (default: the position in decimal)
//   EnableControls(enable)  default: Cancel, OK, check 1192, the echo-table
//                   sliders, the preview area, the thumbnail, progress 1186,
//                   then the dialog itself
// OnInitDialog of the dialog calls CEffectPreviewDlg::OnInitDialog() first
// (the framework's initialisation and data exchange, origin 0, 0, the check
// and progress bar set up as declared), then sets its ranges and captions.
//
// Example, a whole dialog:
//
//     class CSoftenDlg : public CEffectPreviewDlg {
//     public:
//         explicit CSoftenDlg(CWnd* parent = nullptr) : CEffectPreviewDlg(137, parent)
//         {
//             m_sliderEchoes = {{1066, 1055}};
//         }
//         int m_strength = 0;
//     protected:
//         void DoDataExchange(CDataExchange* pDX) override
//         {
//             CEffectPreviewDlg::DoDataExchange(pDX);
//             DDX_Slider(pDX, 1066, m_strength);
//         }
//         BOOL OnInitDialog() override
//         {
//             CEffectPreviewDlg::OnInitDialog();
//             Slider(1066)->SetRange(1, 5);
//             return TRUE;
//         }
//         void RunPreview(CDC* mem, CDC* area, int w, int h) override
//         {
//             short kernel[121];
//             const int t = SliderPos(1066);
//             const int divisor = CQzImage::BlurKernel(2 * t + 1, kernel);
//             PreviewConvolve(mem, area, kernel, 2 * t + 1, divisor, w, h, GetProgressBar());
//         }
//     };
//
// (No message map is needed unless the dialog binds radios, colour buttons
// or its own handlers: then DECLARE_MESSAGE_MAP() and
// BEGIN_MESSAGE_MAP(CSoftenDlg, CEffectPreviewDlg) ... END_MESSAGE_MAP().)
//
// Colour buttons: the button's handler calls
//     ChooseColor("ColorKey", 0x00FFFFFF, m_color);
// which opens the system colour dialog (fully open) at the profile's
// "color"/key value, and on OK stores the colour in m_color and in the
// profile at once and requests a repaint. PaintColorSwatch(staticId, colour)
// fills the static with the colour inside a one-pixel margin (call it from
// the dialog's own OnPaint before or after CEffectPreviewDlg::OnPaint()).
//
// The image: the dialogs read the document's edited image through the hook
// the document installs (SetPreviewImageSource); dialogs never change it.
#include <cstddef>
#include <functional>
#include <future>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/ui/Ui.h"

class CQzImage;

// The grid of radio buttons of the direction and shape choices (brightness
// maximum and minimum, motion blur, contour, drawing styles), in the order
// of the choices; the motion blur uses the first six.
inline constexpr int kGridRadioIds[9] = {1059, 1060, 1061, 1062, 1187, 1188, 1193, 1194, 1195};
// Message-map entries binding the clicks of the nine to one handler.
#define ON_GRID_RADIOS_CLICKED(memberFxn)                                                                       \
    ON_BN_CLICKED(1059, memberFxn) ON_BN_CLICKED(1060, memberFxn) ON_BN_CLICKED(1061, memberFxn)               \
    ON_BN_CLICKED(1062, memberFxn) ON_BN_CLICKED(1187, memberFxn) ON_BN_CLICKED(1188, memberFxn)               \
    ON_BN_CLICKED(1193, memberFxn) ON_BN_CLICKED(1194, memberFxn) ON_BN_CLICKED(1195, memberFxn)

// The edited image the dialogs preview: the document installs the source
// when the program starts; tests install their own. Null without one.
using PreviewImageSource = std::function<CQzImage*()>;
void SetPreviewImageSource(PreviewImageSource source);
CQzImage* GetPreviewImage();
// The edited image's width and height; 0 x 0 without one.
CSize GetPreviewImageSize();

class CEffectPreviewDlg : public CDialog {
public:
    enum class PreviewKind { Region, WholeImage, None };
    enum class OriginBy { Drag, Click, None };
    enum class PreviewCheck { None, StartsCleared, StartsChecked };
    struct SliderEcho {
        int slider;
        int echo;
    };

    explicit CEffectPreviewDlg(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CEffectPreviewDlg() override;

    // The preview origin: column and row (from the bottom) of the region's
    // lower-left corner; 0, 0 when the dialog opens.
    int m_previewX = 0;
    int m_previewY = 0;

    // Thumbnail scale for a tw x th static and a W x H image (single
    // precision; the width ratio when the two are equal).
    static float Scale(int tw, int th, int imageWidth, int imageHeight);
    // The red frame in thumbnail pixels for the current origin, a pw x ph
    // preview area and scale s, intersected with the scaled image.
    CRect FrameRect(float s, int pw, int ph) const;
    // A control's rectangle in client coordinates, from the screen
    // rectangles of the dialog and the control; empty without the control.
    CRect ControlRect(int id) const;
    // The thumbnail's rectangle in client coordinates.
    CRect ThumbnailRect() const;
    // Sets the origin from a client point (the point is the region's
    // lower-left corner on the thumbnail), clamped; returns whether it changed.
    bool SetOriginFromPoint(CPoint point);
    // The image pixel a client point marks on the thumbnail: column
    // trunc((x - left) / s) and row H - trunc((y - top) / s), counted from the
    // bottom, s the single-precision scale divided into in double (see
    // TruncToInt). False without an image or with a scale of 0.
    bool ThumbnailPointToImage(CPoint point, int& x, int& y) const;
    // A double truncated toward zero into int, kept inside the int range
    // (0 for a NaN).
    static int TruncToInt(double v);
    // Invalidates (0, 0, 1, 1) of the client area with erasing.
    void RequestRepaint();
    // The window's invalidations, which also mark the preview for computing
    // at the next paint (they hide the window's own, so a dialog's calls
    // reach them).
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(const CRect* rect, BOOL bErase = TRUE);
    // The scale of the thumbnail static for the preview image (0 without
    // one), e.g. for whole-image routines whose parameters are multiplied by it.
    float ThumbnailScale() const;
    // The preview area's size in pixels (pw x ph).
    CSize PreviewAreaSize() const;

    // For tests and benchmarks: how many times the preview routine ran, and
    // the wait-cursor depth while the last one ran.
    int PreviewRuns() const { return m_previewRuns; }
    int LastPreviewWaitDepth() const { return m_lastWaitDepth; }

    // The progress bar 1186 (null when the dialog declares none).
    CProgressCtrl* GetProgressBar() const;
    // A slider's current position (TBM_GETPOS of the control).
    int SliderPos(int sliderId) const;
    // The slider control (null when the template has none of that id).
    CSliderCtrl* Slider(int sliderId) const;
    // Sets a slider's range (without asking for a redraw), then its position.
    void SetSlider(int sliderId, int low, int high, int pos);
    // A table of sliders set up by SetSlider, row by row.
    struct SliderSetup {
        int id, low, high, pos;
    };
    void SetSliders(std::initializer_list<SliderSetup> rows);
    // The windows of the first N radios of the direction and shape grid
    // (kGridRadioIds), in its order.
    template <std::size_t N>
    void GetGridRadios(CWnd* (&radios)[N]) const
    {
        static_assert(N <= std::size(kGridRadioIds));
        for (std::size_t i = 0; i < N; ++i)
            radios[i] = GetDlgItem(kGridRadioIds[i]);
    }
    // The index in `ids` of the first checked radio button, -1 when none is.
    int CheckedRadio(const int* ids, int count) const;
    template <std::size_t N>
    int CheckedRadio(const int (&ids)[N]) const
    {
        return CheckedRadio(ids, static_cast<int>(N));
    }

    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnReleasedCaptureSlider(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCustomDrawSlider(NMHDR* pNMHDR, LRESULT* pResult);
    // The formatted echo: the same handler (FormatEcho does the formatting).
    void OnCustomDrawSliderText(NMHDR* pNMHDR, LRESULT* pResult) { OnCustomDrawSlider(pNMHDR, pResult); }
    void OnRefreshPreview();
    void OnPreviewCheck();
    virtual void EnableControls(BOOL enable);

protected:
    BOOL OnInitDialog() override;

    // The preview routine (see the header comment).
    virtual void RunPreview(CDC* mem, CDC* area, int w, int h);
    // The echo text of a slider position.
    virtual std::string FormatEcho(int sliderId, int pos);

    // Whole-image dialogs that reshape the thumbnail: static 1064 becomes
    // Sw x (Sw * ih / iw) when iw > ih, else (Sh * iw / ih) x Sh (its template
    // size Sw x Sh, integer division), moved to (x, y) of the client area.
    // With keepAPixel a side that a very long image rounds to 0 is then made
    // 1 pixel, so the thumbnail's scale is never 0.
    void FitThumbnailToImage(int x, int y, bool keepAPixel = false);

    // Colour buttons: profile "color"/key (default def) opens the colour
    // dialog fully open; on OK the colour goes to `color` and to the profile
    // at once, a repaint is requested and TRUE returned.
    BOOL ChooseColor(const char* key, COLORREF def, COLORREF& color);
    // The same, and on OK the chosen colour's bytes split into red, green, blue.
    BOOL ChooseColor(const char* key, COLORREF def, COLORREF& color, BYTE& red, BYTE& green, BYTE& blue);
    // The colour stored in the profile under "color"/key, def when none is.
    static COLORREF StoredColor(const char* key, COLORREF def);
    // A colour's red, green and blue bytes.
    static void SplitColor(COLORREF color, BYTE& red, BYTE& green, BYTE& blue);
    // Fills the static with the colour inside a margin of `margin` pixels.
    void PaintColorSwatch(int staticId, COLORREF color, int margin = 1);

    // Declarations of the derived dialog (see the header comment).
    UINT m_thumbnailId = 1064;
    UINT m_previewAreaId = 1063;
    PreviewKind m_previewKind = PreviewKind::Region;
    OriginBy m_originBy = OriginBy::Drag;
    bool m_waitCursor = true;
    bool m_hasProgress = false;
    PreviewCheck m_previewCheck = PreviewCheck::None;
    bool m_disableWhilePreviewing = false;
    // Whole-image dialogs: whether the scaled image is drawn into the
    // thumbnail static before the routine writes its result there (off for
    // a routine whose result covers only part of the static).
    bool m_drawImageInThumbnail = true;
    std::vector<SliderEcho> m_sliderEchoes;

    DECLARE_MESSAGE_MAP()

private:
    void PaintRegion(CQzImage* image);
    void PaintWholeImage(CQzImage* image, std::future<void>& scaling);
    void RunPreviewGuarded(CDC* mem, CDC* area, int w, int h);
    bool PreviewCheckOn() const;

    // What the statics were last drawn for: the image and the statics' sizes.
    struct Drawn {
        const CQzImage* image = nullptr;
        int imageWidth = 0, imageHeight = 0;
        CSize thumb, area;
        bool operator==(const Drawn&) const = default;
    };
    Drawn CurrentDrawn(CQzImage* image) const;

    // Whole-image dialogs: the scaled image for a paint that is going to
    // need a new one, made on another thread (an empty future when none is
    // due, or when the image composites first); whether the kept one fits
    // the image and the static; a new one made for them.
    std::future<void> ScaleAhead();
    bool ScaledIsCurrent(const CQzImage* image, const Drawn& drawn) const;
    void MakeScaledImage(CQzImage* image, const Drawn& drawn);

    // Whether the next paint draws and computes (see "Repaints" above).
    bool m_previewStale = true;
    Drawn m_drawn;
    // Whole-image dialogs: the image scaled into the thumbnail's size on
    // black, kept while the image, its draw offset and the static's size stay
    // the same, and the bitmap the routine reads (a copy of it each paint).
    // A thread making them ahead of a paint touches nothing else, and the
    // paint waits for it before it reads them.
    struct ScaledImage {
        Drawn drawn;
        int offsetX = 0, offsetY = 0;
        CRect rect;   // where the scaled image lies in the bitmap
        CBitmap bitmap;
        CBitmap work;
    };
    ScaledImage m_scaled;
    int m_previewRuns = 0;
    int m_lastWaitDepth = 0;
};
