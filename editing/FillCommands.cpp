// The two commands around the document's fill dialog: a new solid image and
// the fill effect.
#include <memory>
#include <new>

#include "app/VelmoraDoc.h"
#include "editing/EditorCommon.h"
#include "editing/EditorIds.h"
#include "editing/EffectFrame.h"
#include "image/QzImage.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CmdTarget.h"

BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, EditingFill)
    ON_COMMAND(ID_NEW_PLAIN_IMAGE, OnNewPlainImage)
    ON_COMMAND(ID_EFFECT_FILL, OnEffectFill)
END_EXTRA_MESSAGE_MAP()

void CVelmoraDoc::OnNewPlainImage()
{
    // In composite mode the blend being edited would be lost.
    if (m_composite_mode != 0)
        return;
    const CRect before = m_image ? editor_view::ImageRect() : CRect(0, 0, 0, 0);
    m_fill_editable = 1;
    // The image is replaced only when the dialog closes with OK.
    if (m_fill_dlg.DoModal() != IDOK)
        return;
    std::unique_ptr<CQzImage> made;
    try {
        made = std::make_unique<CQzImage>(m_fill_dlg.m_width, m_fill_dlg.m_length, GetRValue(m_fill_dlg.m_color),
                                          GetGValue(m_fill_dlg.m_color), GetBValue(m_fill_dlg.m_color));
        if (!made->pixels)
            throw std::bad_alloc();
    } catch (...) {
        AfxMessageBox("メモリが不足しています。", MB_OK | MB_ICONSTOP);
        return;
    }
    delete m_image;
    m_image = made.release();
    editor_view::UpdateFitScale();
    // The new image has no source copy: the view shows the image itself.
    editor_view::SetMode(4);
    CRect both;
    const CRect after = editor_view::ImageRect();
    both.UnionRect(&before, &after);
    editor_view::InvalidateRect(both);
    editor_view::UpdateScrollSizes();
}

void CVelmoraDoc::OnEffectFill()
{
    RunDialogEffect(*this, {"塗りつぶし", 2}, m_fill_dlg, [](CQzImage& image, const CFillDlg& d) {
        const COLORREF c = d.m_color;
        image.FillColor(GetRValue(c), GetGValue(c), GetBValue(c));
    });
}
