#include "dialogs/tone/ToneDlgSupport.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/Ui.h"

namespace tonedlg {

std::unique_ptr<CQzImage> ReadArea(CDC* dc, int w, int h)
{
    auto image = std::make_unique<CQzImage>(w > 0 ? w : 0, h > 0 ? h : 0, 0, 0, 0);
    const int stride = image->Stride();
    for (int y = 0; y < h; ++y) {
        BYTE* row = image->pixels + static_cast<std::ptrdiff_t>(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const COLORREF c = dc->GetPixel(x, y);
            row[3 * x + 0] = GetBValue(c);
            row[3 * x + 1] = GetGValue(c);
            row[3 * x + 2] = GetRValue(c);
        }
    }
    image->CopyPixelsToSource();
    return image;
}

void WriteArea(CDC* dc, const CQzImage& image, const BYTE* layer)
{
    if (!layer)
        return;
    const int w = image.width, h = image.height, stride = image.Stride();
    for (int y = 0; y < h; ++y) {
        const BYTE* row = layer + static_cast<std::ptrdiff_t>(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x)
            dc->SetPixelV(x, y, RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x + 0]));
    }
}

void KeepAtLeastOnePixel(CWnd* control)
{
    if (!control)
        return;
    CRect rc;
    control->GetWindowRect(&rc);
    if (rc.Width() >= 1 && rc.Height() >= 1)
        return;
    CWnd* parent = control->GetParent();
    CPoint topLeft(rc.left, rc.top);
    if (parent)
        parent->ScreenToClient(&topLeft);
    control->MoveWindow(topLeft.x, topLeft.y, rc.Width() < 1 ? 1 : rc.Width(), rc.Height() < 1 ? 1 : rc.Height(),
                        TRUE);
}

}  // namespace tonedlg
