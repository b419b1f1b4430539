/*
 * Base of the effect dialogs. It draws a thumbnail of the image from a process-wide source, plus
 * either a region preview or a whole-image preview drawn in the thumbnail itself; for a region
 * preview, the user sets the origin by dragging or clicking on the thumbnail. OnPaint decides from
 * m_previewStale and the Drawn snapshot whether anything must be drawn. It draws the untreated
 * picture into a memory context and then, when the preview check allows and no drag holds the
 * capture, calls the subclass's RunPreview through RunPreviewGuarded. Slider notifications for ids
 * 1066..1070 refresh the echo edits and request a repaint on release. The whole-image scaled
 * bitmap is kept in m_scaled and can be built on a worker thread ahead of the paint.
 */
#include "dialogs/tone/EffectPreviewDlg.h"

#include <climits>
#include <future>
#include <optional>
#include <system_error>
#include <utility>

#include "image/QzImage.h"
#include "platform/sys/Profile.h"

namespace {

PreviewImageSource& ImageSource()
{
    // As a function-local static, the source is constructed on first use. It stays empty until
    // SetPreviewImageSource is called, and until then GetPreviewImage returns null.
    static PreviewImageSource source;
    return source;
}

constexpr int kProgressId = 1186;
constexpr int kPreviewCheckId = 1192;
constexpr int kFirstSliderId = 1066;
constexpr int kLastSliderId = 1070;

}  // namespace

void SetPreviewImageSource(PreviewImageSource source) { ImageSource() = std::move(source); }

CQzImage* GetPreviewImage()
{
    const PreviewImageSource& source = ImageSource();
    return source ? source() : nullptr;
}

CSize GetPreviewImageSize()
{
    const CQzImage* image = GetPreviewImage();
    return image ? CSize(image->width, image->height) : CSize(0, 0);
}

// Slider notifications for the whole id range of the effect dialogs' sliders.
#define PREVIEW_ON_NOTIFY_RANGE(theCode, theId, theLast, memberFxn)                                   \
    { AfxEntryNotify, WM_NOTIFY, static_cast<int>(theCode), static_cast<UINT>(theId),                 \
      static_cast<UINT>(theLast), +[](CCmdTarget* t, AfxMsgArgs& a) -> LRESULT {                      \
          static_cast<ThisClass*>(t)->memberFxn(static_cast<NMHDR*>(a.extra), a.pResult); return 1; } },

BEGIN_MESSAGE_MAP(CEffectPreviewDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    PREVIEW_ON_NOTIFY_RANGE(NM_CUSTOMDRAW, kFirstSliderId, kLastSliderId, OnCustomDrawSlider)
    PREVIEW_ON_NOTIFY_RANGE(NM_RELEASEDCAPTURE, kFirstSliderId, kLastSliderId, OnReleasedCaptureSlider)
    ON_BN_CLICKED(kPreviewCheckId, OnPreviewCheck)
END_MESSAGE_MAP()

CEffectPreviewDlg::CEffectPreviewDlg(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

CEffectPreviewDlg::~CEffectPreviewDlg() = default;

BOOL CEffectPreviewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_previewX = 0;
    m_previewY = 0;
    m_previewStale = true;
    m_drawn = Drawn();
    if (m_previewCheck == PreviewCheck::StartsCleared) {
        CheckDlgButton(kPreviewCheckId, BST_UNCHECKED);
        if (CWnd* bar = GetDlgItem(kProgressId))
            bar->ShowWindow(SW_HIDE);
    } else if (m_previewCheck == PreviewCheck::StartsChecked) {
        CheckDlgButton(kPreviewCheckId, BST_CHECKED);
    }
    return TRUE;
}

// ---- geometry -----------------------------------------------------------------

float CEffectPreviewDlg::Scale(int tw, int th, int imageWidth, int imageHeight)
{
    const float sx = static_cast<float>(tw) / static_cast<float>(imageWidth);
    const float sy = static_cast<float>(th) / static_cast<float>(imageHeight);
    // The smaller ratio makes the whole image fit both sides. Example: a 200 x 100 thumbnail on an
    // 800 x 800 image gives min(0.25, 0.125) = 0.125.
    return sy < sx ? sy : sx;
}

CRect CEffectPreviewDlg::FrameRect(float s, int pw, int ph) const
{
    CQzImage* image = GetPreviewImage();
    if (!image)
        return CRect();
    // Double arithmetic from the single-precision scale, truncated toward zero.
    const double ds = s;
    const int left = static_cast<int>(m_previewX * ds + 1);
    const int right = static_cast<int>((m_previewX + pw) * ds - 1);
    // Image rows count up from the bottom while the thumbnail's count down, so the lower edge is
    // measured from the image height minus the origin's y. Example: height 400, m_previewY 100 and
    // s 0.5 give lower 149; ph 60 then gives upper 149 - 30 + 1 = 120.
    const int lower = static_cast<int>((image->height - m_previewY) * ds - 1);
    const int upper = static_cast<int>(lower - ph * ds + 1);
    const CRect frame(left, upper, right, lower);
    const CRect bounds(0, 0, static_cast<int>(image->width * ds), static_cast<int>(image->height * ds));
    CRect r;
    // Clipping to the scaled image keeps the frame on the drawn picture when the area is larger
    // than the image.
    r.IntersectRect(&frame, &bounds);
    return r;
}

CRect CEffectPreviewDlg::ThumbnailRect() const { return ControlRect(static_cast<int>(m_thumbnailId)); }

CRect CEffectPreviewDlg::ControlRect(int id) const
{
    CRect rc;
    CWnd* control = GetDlgItem(id);
    if (!control)
        return rc;
    control->GetWindowRect(&rc);
    CRect win, client;
    GetWindowRect(&win);
    GetClientRect(&client);
    // b is half the width difference between window and client, taken as the border width. The
    // offset moves the control's screen rectangle into client coordinates, with the client bottom
    // placed at win.bottom - b.
    const int b = ((win.right - win.left) - (client.right - client.left)) / 2;
    rc.OffsetRect(-(win.left + b), (client.bottom - client.top) + b - win.bottom);
    return rc;
}

bool CEffectPreviewDlg::ThumbnailPointToImage(CPoint point, int& x, int& y) const
{
    const CQzImage* image = GetPreviewImage();
    if (!image || image->width <= 0 || image->height <= 0)
        return false;
    const CRect thumb = ThumbnailRect();
    const double s = Scale(thumb.Width(), thumb.Height(), image->width, image->height);
    // The negated test rejects a zero scale from an empty thumbnail as well as NaN.
    if (!(s > 0.0))
        return false;
    x = TruncToInt((point.x - thumb.left) / s);
    // The y axis is flipped. Example: at scale 0.5, a point 20 pixels below the thumbnail's top on
    // a 400-row image gives y = 400 - 40 = 360.
    y = image->height - TruncToInt((point.y - thumb.top) / s);
    return true;
}

int CEffectPreviewDlg::TruncToInt(double v)
{
    // NaN is the only value unequal to itself, so NaN gives 0; values beyond the int range
    // saturate rather than reach an out-of-range conversion.
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

bool CEffectPreviewDlg::SetOriginFromPoint(CPoint point)
{
    CQzImage* image = GetPreviewImage();
    CWnd* area = GetDlgItem(static_cast<int>(m_previewAreaId));
    int ox = 0, oy = 0;
    if (!image || !area || !ThumbnailPointToImage(point, ox, oy))
        return false;
    CRect areaRect;
    area->GetWindowRect(&areaRect);
    const int pw = areaRect.Width(), ph = areaRect.Height();
    // The origin is pulled back so the area fits inside the image. Example: width 300, pw 100 and
    // a point at x 250 give ox 200. On an image smaller than the area, the zero tests below put
    // the origin at 0.
    if (ox + pw > image->width)
        ox = image->width - pw;
    if (oy + ph > image->height)
        oy = image->height - ph;
    if (ox < 0)
        ox = 0;
    if (oy < 0)
        oy = 0;
    // The result tells click mode whether the thumbnail needs invalidating at all.
    const bool changed = ox != m_previewX || oy != m_previewY;
    m_previewX = ox;
    m_previewY = oy;
    return changed;
}

float CEffectPreviewDlg::ThumbnailScale() const
{
    CQzImage* image = GetPreviewImage();
    CWnd* thumb = GetDlgItem(static_cast<int>(m_thumbnailId));
    if (!image || !thumb || image->width <= 0 || image->height <= 0)
        return 0.0f;
    CRect rc;
    thumb->GetClientRect(&rc);
    return Scale(rc.Width(), rc.Height(), image->width, image->height);
}

CSize CEffectPreviewDlg::PreviewAreaSize() const
{
    CRect rc;
    if (CWnd* area = GetDlgItem(static_cast<int>(m_previewAreaId)))
        area->GetClientRect(&rc);
    return CSize(rc.Width(), rc.Height());
}

void CEffectPreviewDlg::RequestRepaint()
{
    // A one-pixel invalid rectangle is enough to get a WM_PAINT. OnPaint draws the thumbnail and
    // the area through their own contexts, which this rectangle does not clip, and InvalidateRect
    // below marks the preview stale.
    const CRect r(0, 0, 1, 1);
    InvalidateRect(&r, TRUE);
}

void CEffectPreviewDlg::Invalidate(BOOL bErase)
{
    // Each invalidation made through this class marks the preview stale, so the next paint
    // computes the preview even when the Drawn snapshot is unchanged.
    m_previewStale = true;
    CDialog::Invalidate(bErase);
}

void CEffectPreviewDlg::InvalidateRect(const CRect* rect, BOOL bErase)
{
    m_previewStale = true;
    CDialog::InvalidateRect(rect, bErase);
}

void CEffectPreviewDlg::FitThumbnailToImage(int x, int y, bool keepAPixel)
{
    CQzImage* image = GetPreviewImage();
    CWnd* thumb = GetDlgItem(static_cast<int>(m_thumbnailId));
    if (!image || !thumb || image->width <= 0 || image->height <= 0)
        return;
    CRect rc;
    thumb->GetWindowRect(&rc);
    const int sw = rc.Width(), sh = rc.Height();
    int nw, nh;
    if (image->width > image->height) {
        nw = sw;
        // The longer image side keeps the static's size and the other side is scaled to match.
        // Example: a 200 x 200 static and an 800 x 400 image give 200 x 100. The 64-bit product
        // keeps large sides from overflowing.
        nh = static_cast<int>(static_cast<long long>(sw) * image->height / image->width);
    } else {
        nw = static_cast<int>(static_cast<long long>(sh) * image->width / image->height);
        nh = sh;
    }
    thumb->MoveWindow(x, y, nw, nh, TRUE);
    // A very thin image can round one side down to 0; with keepAPixel, the static is moved again
    // with that side set to 1.
    if (keepAPixel && (nw < 1 || nh < 1))
        thumb->MoveWindow(x, y, nw < 1 ? 1 : nw, nh < 1 ? 1 : nh, TRUE);
}

// ---- paint ----------------------------------------------------------------------

CProgressCtrl* CEffectPreviewDlg::GetProgressBar() const
{
    if (!m_hasProgress)
        return nullptr;
    return static_cast<CProgressCtrl*>(GetDlgItem(kProgressId));
}

int CEffectPreviewDlg::SliderPos(int sliderId) const
{
    CWnd* slider = GetDlgItem(sliderId);
    if (!slider)
        return 0;
    // Without the control the position reads as 0, which dialogs that check ranges treat as
    // outside them.
    return static_cast<int>(slider->SendMessage(TBM_GETPOS));
}

CSliderCtrl* CEffectPreviewDlg::Slider(int sliderId) const { return static_cast<CSliderCtrl*>(GetDlgItem(sliderId)); }

void CEffectPreviewDlg::SetSlider(int sliderId, int low, int high, int pos)
{
    CSliderCtrl* slider = Slider(sliderId);
    // The range is set without a redraw; the SetPos that follows redraws the slider.
    slider->SetRange(low, high, FALSE);
    slider->SetPos(pos);
}

void CEffectPreviewDlg::SetSliders(std::initializer_list<SliderSetup> rows)
{
    for (const SliderSetup& r : rows)
        SetSlider(r.id, r.low, r.high, r.pos);
}

int CEffectPreviewDlg::CheckedRadio(const int* ids, int count) const
{
    // The first checked id wins, and its index in ids is the result; none checked gives -1.
    for (int i = 0; i < count; ++i)
        if (IsDlgButtonChecked(ids[i]) == BST_CHECKED)
            return i;
    return -1;
}

bool CEffectPreviewDlg::PreviewCheckOn() const
{
    // Dialogs without a preview check always compute the preview.
    if (m_previewCheck == PreviewCheck::None)
        return true;
    return IsDlgButtonChecked(kPreviewCheckId) == BST_CHECKED;
}

void CEffectPreviewDlg::RunPreview(CDC*, CDC*, int, int) {}

void CEffectPreviewDlg::RunPreviewGuarded(CDC* mem, CDC* area, int w, int h)
{
    // The wait cursor lasts for the computation only.
    std::optional<CWaitCursor> wait;
    if (m_waitCursor)
        wait.emplace();
    if (m_disableWhilePreviewing)
        EnableControls(FALSE);
    // Only the StartsCleared style sizes the progress bar for each run, to the h rows, and rewinds
    // it; the other styles leave the bar as it is.
    if (m_previewCheck == PreviewCheck::StartsCleared) {
        if (CProgressCtrl* bar = GetProgressBar()) {
            bar->SetRange32(0, h);
            bar->SetPos(0);
        }
    }
    m_lastWaitDepth = AfxWaitCursorDepth();
    ++m_previewRuns;
    RunPreview(mem, area, w, h);
    if (m_disableWhilePreviewing)
        EnableControls(TRUE);
}

CEffectPreviewDlg::Drawn CEffectPreviewDlg::CurrentDrawn(CQzImage* image) const
{
    Drawn d;
    d.image = image;
    // The caller has already checked image against null.
    d.imageWidth = image->width;
    d.imageHeight = image->height;
    CRect rc;
    if (CWnd* thumb = GetDlgItem(static_cast<int>(m_thumbnailId))) {
        thumb->GetClientRect(&rc);
        d.thumb = CSize(rc.Width(), rc.Height());
    }
    // The area's size counts only for region previews, so a whole-image dialog is not redrawn
    // because of it.
    if (m_previewKind == PreviewKind::Region)
        d.area = PreviewAreaSize();
    return d;
}

void CEffectPreviewDlg::OnPaint()
{
    // A whole-image dialog's scaled image is made on a thread of its own
    // meanwhile: on the first paint of a large dialog the paint context, the
    // thumbnail's context and the scaled image are all fresh memory, which
    // two threads fill sooner than one.
    std::future<void> scaling = ScaleAhead();
    CPaintDC dc(this);
    UpdateWindow();
    CQzImage* image = GetPreviewImage();
    if (!image || image->width <= 0 || image->height <= 0)
        return;
    // The statics keep what they were drawn with: unless something the
    // picture depends on changed, there is nothing to draw again.
    const Drawn drawn = CurrentDrawn(image);
    // Nothing has changed since the last drawing, and the statics still show it.
    if (!m_previewStale && drawn == m_drawn)
        return;
    // The snapshot is stored before drawing, so a repaint request made during RunPreview marks the
    // preview stale again.
    m_previewStale = false;
    m_drawn = drawn;
    if (m_previewKind == PreviewKind::Region)
        PaintRegion(image);
    else if (m_previewKind == PreviewKind::WholeImage)
        PaintWholeImage(image, scaling);
    // A paint under the capture showed the untreated picture: the next paint
    // of any kind computes the preview.
    if (GetCapture() == this)
        m_previewStale = true;
}

void CEffectPreviewDlg::PaintRegion(CQzImage* image)
{
    CWnd* thumb = GetDlgItem(static_cast<int>(m_thumbnailId));
    CWnd* area = GetDlgItem(static_cast<int>(m_previewAreaId));
    if (!thumb || !area)
        return;

    // Thumbnail and frame.
    CRect tc;
    thumb->GetClientRect(&tc);
    const float s = Scale(tc.Width(), tc.Height(), image->width, image->height);
    CRect ac;
    area->GetClientRect(&ac);
    const int pw = ac.Width(), ph = ac.Height();
    if (CDC* tdc = thumb->GetDC()) {
        image->Draw(tdc, s);
        const CRect f = FrameRect(s, pw, ph);
        CPen red(PS_SOLID, 1, RGB(255, 0, 0));
        CPen* old = tdc->SelectObject(&red);
        // The frame is drawn as four lines. The old pen is selected back before the context is
        // released, so red is not left selected when it is destroyed at the end of the block.
        tdc->MoveTo(f.left, f.top);
        tdc->LineTo(f.left, f.bottom);
        tdc->LineTo(f.right, f.bottom);
        tdc->LineTo(f.right, f.top);
        tdc->LineTo(f.left, f.top);
        tdc->SelectObject(old);
        thumb->ReleaseDC(tdc);
    }

    // The untreated region, in a black memory bitmap of the area's size.
    CDC* adc = area->GetDC();
    if (!adc)
        return;
    MemoryCanvas mem(adc, pw, ph, RGB(0, 0, 0));
    CRect region(m_previewX, m_previewY, m_previewX + pw, m_previewY + ph);
    const CRect bounds = image->GetBounds();
    // At the image's edges the region shrinks; the part of the area outside it stays black.
    region.IntersectRect(&region, &bounds);
    const int w = region.Width(), h = region.Height();
    if (w > 0 && h > 0)
        image->DrawRegion(mem.dc(), region.left, region.top, region.right, region.bottom);
    // The area shows the untreated region, black outside it.
    adc->BitBlt(0, 0, pw, ph, mem.dc(), 0, 0, SRCCOPY);

    // The preview is skipped while the mouse is captured, and OnPaint then marks the preview stale
    // for the paint after the drag.
    if (GetCapture() != this && w > 0 && h > 0 && PreviewCheckOn())
        RunPreviewGuarded(mem.dc(), adc, w, h);

    area->ReleaseDC(adc);
}

std::future<void> CEffectPreviewDlg::ScaleAhead()
{
    CQzImage* image = GetPreviewImage();
    // An image that composites first draws on this thread: the composite
    // reports its progress.
    if (m_previewKind != PreviewKind::WholeImage || !image || image->width <= 0 || image->height <= 0 ||
        image->maskChanged || image->overChanged)
        return {};
    const Drawn drawn = CurrentDrawn(image);
    // No worker is needed when the paint will return early or the cached bitmap still fits this
    // image and size.
    if ((!m_previewStale && drawn == m_drawn) || ScaledIsCurrent(image, drawn))
        return {};
    try {
        // The lambda gets the image pointer and a copy of drawn. A future from std::async waits
        // for its thread in its destructor, and PaintWholeImage calls get before using m_scaled,
        // so the worker never outlives the paint.
        return std::async(std::launch::async, [this, image, drawn] { MakeScaledImage(image, drawn); });
    } catch (const std::system_error&) {
        return {};   // no thread to be had: the paint makes it
    }
}

bool CEffectPreviewDlg::ScaledIsCurrent(const CQzImage* image, const Drawn& drawn) const
{
    // The cache key is the Drawn snapshot together with the image's draw offset.
    return m_scaled.drawn == drawn && m_scaled.offsetX == image->offsetX && m_scaled.offsetY == image->offsetY;
}

void CEffectPreviewDlg::MakeScaledImage(CQzImage* image, const Drawn& drawn)
{
    const int tw = drawn.thumb.cx, th = drawn.thumb.cy;
    const float s = Scale(tw, th, image->width, image->height);
    // A new bitmap is black already; the image goes straight into it.
    m_scaled.bitmap.CreateCompatibleBitmap(nullptr, tw, th);
    m_scaled.work.CreateCompatibleBitmap(nullptr, tw, th);
    image->DrawInto(m_scaled.bitmap, s);
    // The rectangle the draw covers (the image at its draw offset).
    const double z = s;
    // Example: offset (10, 20), an 800 x 400 image and s 0.25 give a rectangle at (2, 5) of 200 x
    // 100.
    m_scaled.rect = CRect(CPoint(static_cast<int>(image->offsetX * z), static_cast<int>(image->offsetY * z)),
                          CSize(static_cast<int>(image->width * z), static_cast<int>(image->height * z)));
    m_scaled.drawn = drawn;
    m_scaled.offsetX = image->offsetX;
    m_scaled.offsetY = image->offsetY;
}

void CEffectPreviewDlg::PaintWholeImage(CQzImage* image, std::future<void>& scaling)
{
    CWnd* thumb = GetDlgItem(static_cast<int>(m_thumbnailId));
    if (!thumb)
        return;
    CRect tc;
    thumb->GetClientRect(&tc);
    const int tw = tc.Width(), th = tc.Height();
    CDC* tdc = thumb->GetDC();
    if (!tdc)
        return;
    CDC mem;
    mem.CreateCompatibleDC(tdc);
    // The image at zoom s on black, made once while the image and the
    // static's size stay the same (ahead of the paint where it could be).
    bool made = scaling.valid();
    // get waits for the worker and rethrows anything it threw.
    if (made)
        scaling.get();
    const Drawn drawn = CurrentDrawn(image);
    // When no worker ran, or the size changed meanwhile, the scaled image is made here on the
    // paint's thread.
    if (!ScaledIsCurrent(image, drawn)) {
        MakeScaledImage(image, drawn);
        made = true;
    }
    // The routine gets the context as the black fill of a new scaled image
    // would leave it.
    if (made)
        mem.SetBkColor(RGB(0, 0, 0));
    CDC scaled;
    scaled.CreateCompatibleDC(tdc);
    CBitmap* oldScaled = scaled.SelectObject(&m_scaled.bitmap);
    // The static gets the drawn rectangle only, as a draw into it would.
    if (m_drawImageInThumbnail) {
        const CRect& r = m_scaled.rect;
        // Only the scaled image's rectangle is copied, leaving the rest of the static as it was.
        tdc->BitBlt(r.left, r.top, r.Width(), r.Height(), &scaled, r.left, r.top, SRCCOPY);
    }
    CBitmap* oldBitmap = mem.SelectObject(&m_scaled.work);
    // The work bitmap gets a full copy, so RunPreview reads and writes mem while m_scaled.bitmap
    // stays untouched for the next paint.
    mem.BitBlt(0, 0, tw, th, &scaled, 0, 0, SRCCOPY);
    scaled.SelectObject(oldScaled);
    // In whole-image mode, the preview covers the thumbnail's full size and draws into the
    // thumbnail itself.
    if (GetCapture() != this && PreviewCheckOn())
        RunPreviewGuarded(&mem, tdc, tw, th);
    // The work bitmap is selected out before mem is destroyed, so it stays usable for the next
    // paint.
    mem.SelectObject(oldBitmap);
    thumb->ReleaseDC(tdc);
}

// ---- mouse ------------------------------------------------------------------------

void CEffectPreviewDlg::OnLButtonDown(UINT, CPoint point)
{
    // Only drag mode takes the capture; click mode acts on the button's release.
    if (m_originBy != OriginBy::Drag)
        return;
    if (ThumbnailRect().PtInRect(point)) {
        SetCapture();
        Default();
    }
}

void CEffectPreviewDlg::OnMouseMove(UINT, CPoint point)
{
    if (m_originBy != OriginBy::Drag || GetCapture() != this)
        return;
    // Each move sets a new origin and repaints. Because the capture is held, that paint shows the
    // untreated region only.
    SetOriginFromPoint(point);
    RequestRepaint();
    Default();
}

void CEffectPreviewDlg::OnLButtonUp(UINT, CPoint point)
{
    if (m_originBy == OriginBy::Drag) {
        if (GetCapture() != this)
            return;
        // The capture is released before the repaint, so the final paint computes the preview at
        // the new origin.
        ReleaseCapture();
        SetOriginFromPoint(point);
        RequestRepaint();
        Default();
    } else if (m_originBy == OriginBy::Click) {
        const CRect thumb = ThumbnailRect();
        if (!thumb.PtInRect(point))
            return;
        // Click mode invalidates only the thumbnail, and only when the origin moved;
        // InvalidateRect marks the preview stale.
        if (SetOriginFromPoint(point))
            InvalidateRect(&thumb, TRUE);
        Default();
    }
}

// ---- sliders, buttons ---------------------------------------------------------------

void CEffectPreviewDlg::OnReleasedCaptureSlider(NMHDR*, LRESULT* pResult)
{
    RequestRepaint();
    if (pResult)
        *pResult = 0;
}

std::string CEffectPreviewDlg::FormatEcho(int, int pos) { return std::to_string(pos); }

void CEffectPreviewDlg::OnCustomDrawSlider(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    if (!pNMHDR)
        return;
    const int id = static_cast<int>(pNMHDR->idFrom);
    // Only sliders listed in m_sliderEchoes update an echo, and the first matching entry ends the
    // search.
    for (const SliderEcho& e : m_sliderEchoes) {
        if (e.slider != id)
            continue;
        const std::string text = FormatEcho(id, SliderPos(id));
        // The text is set only when it differs, because custom draw comes with every slider redraw
        // and setting an edit's text redraws it and sends EN_CHANGE.
        if (GetDlgItemTextString(e.echo) != text)
            SetDlgItemText(e.echo, text);
        return;
    }
}

void CEffectPreviewDlg::OnRefreshPreview() { RequestRepaint(); }

void CEffectPreviewDlg::OnPreviewCheck()
{
    // The check decides whether the preview is computed: the next paint,
    // whatever asks for it, draws accordingly (it requests none itself).
    m_previewStale = true;
    // With StartsChecked the dialog repaints at once, so switching the check on or off shows the
    // change immediately.
    if (m_previewCheck == PreviewCheck::StartsChecked) {
        RequestRepaint();
        return;
    }
    if (m_previewCheck != PreviewCheck::StartsCleared)
        return;
    CWnd* bar = GetDlgItem(kProgressId);
    if (!bar)
        return;
    if (IsDlgButtonChecked(kPreviewCheckId) == BST_CHECKED) {
        CRect rc;
        if (CWnd* area = GetDlgItem(static_cast<int>(m_previewAreaId)))
            area->GetWindowRect(&rc);
        auto* progress = static_cast<CProgressCtrl*>(bar);
        // If the area is missing, rc stays empty and the range is 0..0.
        progress->SetRange32(0, rc.Height());
        progress->SetPos(0);
        bar->ShowWindow(SW_SHOW);
    } else {
        bar->ShowWindow(SW_HIDE);
    }
}

void CEffectPreviewDlg::EnableControls(BOOL enable)
{
    const auto enableItem = [this, enable](int id) {
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(enable);
    };
    // IDOK and IDCANCEL are included so the dialog cannot close while a preview is computing; the
    // dialog window itself is disabled last.
    enableItem(IDCANCEL);
    enableItem(IDOK);
    if (m_previewCheck != PreviewCheck::None)
        enableItem(kPreviewCheckId);
    for (const SliderEcho& e : m_sliderEchoes)
        enableItem(e.slider);
    enableItem(static_cast<int>(m_previewAreaId));
    enableItem(static_cast<int>(m_thumbnailId));
    if (m_hasProgress)
        enableItem(kProgressId);
    EnableWindow(enable);
}

// ---- colours ------------------------------------------------------------------------

BOOL CEffectPreviewDlg::ChooseColor(const char* key, COLORREF def, COLORREF& color)
{
    const COLORREF initial = StoredColor(key, def);
    CColorDialog dlg(initial, CC_FULLOPEN, this);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    color = dlg.GetColor();
    // The chosen colour is stored under the "color" section, so the next call for the same key
    // opens on it.
    WriteProfileInt("color", key, static_cast<int>(color));
    RequestRepaint();
    return TRUE;
}

BOOL CEffectPreviewDlg::ChooseColor(const char* key, COLORREF def, COLORREF& color, BYTE& red, BYTE& green,
                                     BYTE& blue)
{
    if (!ChooseColor(key, def, color))
        return FALSE;
    SplitColor(color, red, green, blue);
    return TRUE;
}

COLORREF CEffectPreviewDlg::StoredColor(const char* key, COLORREF def)
{
    return static_cast<COLORREF>(GetProfileInt("color", key, static_cast<int>(def)));
}

void CEffectPreviewDlg::SplitColor(COLORREF color, BYTE& red, BYTE& green, BYTE& blue)
{
    red = GetRValue(color);
    green = GetGValue(color);
    blue = GetBValue(color);
}

void CEffectPreviewDlg::PaintColorSwatch(int staticId, COLORREF color, int margin)
{
    CWnd* swatch = GetDlgItem(staticId);
    if (!swatch)
        return;
    CRect rc;
    swatch->GetClientRect(&rc);
    if (CDC* dc = swatch->GetDC()) {
        // The swatch is inset by margin on each side. Example: margin 2 on a 40 x 20 static fills
        // 36 x 16 starting at (2, 2).
        dc->FillSolidRect(margin, margin, rc.Width() - 2 * margin, rc.Height() - 2 * margin, color);
        swatch->ReleaseDC(dc);
    }
}
