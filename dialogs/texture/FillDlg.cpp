#include "dialogs/texture/FillDlg.h"


namespace {

constexpr int kWidthEdit = 1055;
constexpr int kLengthEdit = 1056;
constexpr int kColorButton = 1057;
constexpr int kSwatch = 1058;
constexpr COLORREF kFirstColor = 0x000000FF;    // red, before any colour is stored
constexpr COLORREF kPickerStart = 0x00FFFFFF;   // the colour dialog's start without a stored colour

FillSizeEditableSource& EditableSource()
{
    static FillSizeEditableSource source;
    return source;
}

}  // namespace

void SetFillSizeEditableSource(FillSizeEditableSource source) { EditableSource() = std::move(source); }

BEGIN_MESSAGE_MAP(CFillDlg, CEffectPreviewDlg)
    ON_BN_CLICKED(kColorButton, OnColorButton)
    ON_WM_PAINT()
    ON_WM_SHOWWINDOW()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CFillDlg::CFillDlg(CWnd* pParent) : CEffectPreviewDlg(132, pParent), m_width(100), m_length(100), m_color(kFirstColor)
{
    m_previewKind = PreviewKind::None;
    m_originBy = OriginBy::None;
    m_waitCursor = false;
}

void CFillDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Control(pDX, kLengthEdit, m_editLength);
    DDX_Control(pDX, kWidthEdit, m_editWidth);
    DDX_Control(pDX, kSwatch, m_swatch);
    DDX_Text(pDX, kWidthEdit, m_width);
    DDV_MinMaxInt(pDX, m_width, 1, 30000);
    DDX_Text(pDX, kLengthEdit, m_length);
    DDV_MinMaxInt(pDX, m_length, 1, 30000);
}

BOOL CFillDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    m_color = StoredColor("NewSolid", kFirstColor);
    const FillSizeEditableSource& source = EditableSource();
    const BOOL editable = !source || source() ? TRUE : FALSE;
    if (CWnd* w = GetDlgItem(kWidthEdit))
        w->EnableWindow(editable);
    if (CWnd* l = GetDlgItem(kLengthEdit))
        l->EnableWindow(editable);
    return TRUE;
}

void CFillDlg::OnOK()
{
    const int width = m_width;
    const int length = m_length;
    if (!UpdateData(TRUE)) {
        // The exchange stops at the refused edit after writing the members
        // before it: the next showing starts from the last accepted values.
        m_width = width;
        m_length = length;
        return;
    }
    EndDialog(IDOK);
}

void CFillDlg::OnColorButton()
{
    // The dialog opens at the stored colour (white when none); Cancel keeps
    // the colour the swatch shows.
    if (ChooseColor("NewSolid", kPickerStart, m_color))
        PaintColorSwatch(kSwatch, m_color, 0);
}

void CFillDlg::OnPaint()
{
    CEffectPreviewDlg::OnPaint();
    PaintColorSwatch(kSwatch, m_color, 0);
}
