/*
 * Holds the two composite-mode dialogs. The chooser lists the document's history lines and
 * preselects the shown step. Choosing a line first checks that its snapshot has the current
 * image's size, then reads a preview that the thumbnail draws. OK loads that snapshot into the
 * image's source copy for OnEnterCompositeMode to blend. The modeless dialog passes OK and Cancel
 * to the document's CommitComposite or CancelComposite and then destroys its own window.
 */
#include "editing/CompositeDlgs.h"

#include <algorithm>

#include "app/VelmoraDoc.h"
#include "editing/EditorIds.h"
#include "image/QzImage.h"
#include "platform/ui/PaintDC.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Resources.h"

BEGIN_MESSAGE_MAP(CCompositeImageDlg, CDialog)
    ON_WM_PAINT()
    ON_LBN_SELCHANGE(1199, OnSelChangeList)
END_MESSAGE_MAP()

CCompositeImageDlg::CCompositeImageDlg(CVelmoraDoc& doc, CWnd* pParent) : CDialog(IDD, pParent), m_doc(doc) {}

CCompositeImageDlg::~CCompositeImageDlg() = default;

void CCompositeImageDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1199, m_list);
    DDX_Control(pDX, 1064, m_thumbnail);
}

BOOL CCompositeImageDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.ResetContent();
    // The document's own lines: line i names snapshot i.
    const auto& lines = m_doc.m_history_lines;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        m_list.InsertString(i, lines[static_cast<size_t>(i)]);
    const int pos = m_doc.m_history_pos;
    // OK starts disabled and is enabled only when a line other than the shown step is chosen.
    if (pos >= 0 && pos < m_list.GetCount()) {
        m_list.SetCurSel(pos);
        m_nInitialIndex = pos;
        m_nChosenIndex = pos;
        LoadPreview();
    }
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(FALSE);
    return TRUE;
}

void CCompositeImageDlg::LoadPreview()
{
    m_preview.reset();
    // A snapshot that cannot be read leaves no preview, so the paint draws nothing.
    if (m_nChosenIndex < 0)
        return;
    try {
        auto preview = std::make_unique<CQzImage>();
        preview->LoadSnapshotToSource(m_doc.GetSnapshotPath(m_nChosenIndex));
        m_preview = std::move(preview);
    } catch (...) {
        m_preview.reset();
    }
}

void CCompositeImageDlg::OnSelChangeList()
{
    const int a = m_list.GetCurSel();
    if (a < 0)
        return;
    const CQzImage* image = m_doc.m_image;
    bool sameSize = false;
    try {
        const std::string path = m_doc.GetSnapshotPath(a);
        CQzImage reader;
        // A different width or height, or an unreadable snapshot, brings up a message and puts the
        // selection back.
        sameSize = image && reader.ReadSnapshotWidth(path) == image->width &&
                   reader.ReadSnapshotHeight(path) == image->height;
    } catch (...) {
        sameSize = false;
    }
    if (sameSize) {
        m_nChosenIndex = a;
        if (CWnd* ok = GetDlgItem(IDOK))
            ok->EnableWindow(m_nChosenIndex != m_nInitialIndex);
        LoadPreview();
        // Invalidating a 1 x 1 rectangle is enough to trigger OnPaint, which draws straight into
        // the thumbnail's own DC.
        const CRect dirty(0, 0, 1, 1);
        InvalidateRect(&dirty);
    } else {
        AfxMessageBox(LoadResString(IDS_SIZE_DIFFERS), MB_OK);
        m_list.SetCurSel(m_nChosenIndex);
    }
}

void CCompositeImageDlg::OnPaint()
{
    CPaintDC dc(this);
    const CQzImage* image = m_doc.m_image;
    if (!m_preview || !image || image->width <= 0 || image->height <= 0 || !m_thumbnail.GetSafeHwnd())
        return;
    CRect rc;
    m_thumbnail.GetClientRect(&rc);
    // The smaller ratio fits the whole image. For example, a 150 x 100 thumbnail and a 600 x 300
    // image give min(100/300, 150/600) = 0.25.
    const float scale = std::min(static_cast<float>(rc.Height()) / static_cast<float>(image->height),
                                 static_cast<float>(rc.Width()) / static_cast<float>(image->width));
    if (CDC* tdc = m_thumbnail.GetDC()) {
        m_preview->DrawSource(tdc, scale);
        m_thumbnail.ReleaseDC(tdc);
    }
}

void CCompositeImageDlg::OnOK()
{
    if (m_nChosenIndex >= 0 && m_doc.m_image) {
        try {
            // On a failed load the source is freed and the dialog stays open.
            m_doc.m_image->LoadSnapshotToSource(m_doc.GetSnapshotPath(m_nChosenIndex));
        } catch (...) {
            m_doc.m_image->FreeSource();
            AfxMessageBox(LoadResString(IDS_CANNOT_OPEN_FILE), MB_OK | MB_ICONSTOP);
            return;
        }
    }
    CDialog::OnOK();
}

// ---- composite-mode dialog --------------------------------------------------

CCompositeModeDlg::CCompositeModeDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CCompositeModeDlg::Create() { return CDialog::Create(IDD, m_pParentWnd); }

void CCompositeModeDlg::OnOK()
{
    // Committing or cancelling depends on g_pDoc. Without it, the window is only destroyed.
    if (g_pDoc)
        g_pDoc->CommitComposite();
    DestroyWindow();
}

void CCompositeModeDlg::OnCancel()
{
    if (g_pDoc)
        g_pDoc->CancelComposite();
    DestroyWindow();
}
