/*
 * Scale dialog: the user types a target width and height, with an optional lock to the preview
 * image's aspect ratio, and picks an interpolation method. Each edit change reads the typed number
 * and, while the aspect box is checked, writes the matching other side. The m_bSyncing flag stops
 * that write from echoing back. OK stays disabled until an edit changes.
 */
#include "dialogs/texture/ScaleDlg.h"

#include "dialogs/tone/EffectPreviewDlg.h"

namespace {

constexpr int kInterpolationCombo = 1214;

const char* const kAdvice =
    "「補間アルゴリズム」は「バイリニア法」と「ニアレストネイバー法」の２種類から選択できます。\n"
    "「バイリニア法」では元画像の色を平均して拡大縮小後の画像の色を決めます。\n"
    "「ニアレストネイバー法」では拡大縮小後の画像の色は元画像に使われている色の中から選ばれます。\n"
    "\n"
    "一般的には「バイリニア法」の方が綺麗に拡大縮小できますが、元画像の色をそのまま使う必要がある場合は"
    "「ニアレストネイバー法」を選択してください。";

}  // namespace

namespace size_dlg {

int ReadTypedNumber(const std::string& text)
{
    // Only the first 9 characters are read, so at most 9 digits fit in an int. For example, "
    // -123abc" gives -123, and a string with no digits gives 0.
    const std::string head = text.substr(0, 9);
    size_t i = 0;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < head.size() && (head[i] == '-' || head[i] == '+')) {
        negative = head[i] == '-';
        ++i;
    }
    long long v = 0;   // at most 9 digits
    for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i)
        v = v * 10 + (head[i] - '0');
    return static_cast<int>(negative ? -v : v);
}

long long KeepAspect(int typed, int otherSide, int thisSide)
{
    if (thisSide <= 0)
        return 0;
    // A width of 300 typed against a 400x200 image gives a height of 300*200/400 = 150.
    return static_cast<long long>(typed) * otherSide / thisSide;
}

void ExchangeSizes(CDataExchange* pDX, int& width, int& height)
{
    // The height is checked first, so a failing height stops the exchange before the width is
    // read.
    DDX_Text(pDX, kHeightEdit, height);
    DDV_MinMaxInt(pDX, height, 1, kMaxSide);
    DDX_Text(pDX, kWidthEdit, width);
    DDV_MinMaxInt(pDX, width, 1, kMaxSide);
}

void OpenSizeEdits(CWnd& dlg, int& syncing)
{
    dlg.CheckDlgButton(kKeepAspectCheck, BST_CHECKED);
    dlg.GetDlgItem(IDOK)->EnableWindow(FALSE);
    syncing = 0;
}

void OnSizeEdited(CWnd& dlg, Side side, int& typed, int& syncing)
{
    const bool width = side == Side::Width;
    const CSize image = GetPreviewImageSize();
    const int imageSide = width ? image.cx : image.cy;
    const int imageOtherSide = width ? image.cy : image.cx;
    typed = ReadTypedNumber(dlg.GetDlgItemTextString(width ? kWidthEdit : kHeightEdit));
    // Writing the other edit fires its change handler. Because syncing is 1, that handler only
    // reads its number and does not write back.
    if (syncing == 0 && dlg.IsDlgButtonChecked(kKeepAspectCheck) == BST_CHECKED && imageSide > 0) {
        syncing = 1;
        dlg.SetDlgItemText(width ? kHeightEdit : kWidthEdit,
                           std::to_string(KeepAspect(typed, imageOtherSide, imageSide)));
        syncing = 0;
    }
}

}  // namespace size_dlg

using namespace size_dlg;

BEGIN_MESSAGE_MAP(CScaleDlg, CDialog)
    ON_EN_CHANGE(kWidthEdit, OnChangeWidth)
    ON_EN_CHANGE(kHeightEdit, OnChangeHeight)
    ON_BN_CLICKED(kAdviceButton, OnAdvice)
END_MESSAGE_MAP()

CScaleDlg::CScaleDlg(CWnd* pParent) : CDialog(193, pParent) {}

void CScaleDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kInterpolationCombo, m_interpolation);
    ExchangeSizes(pDX, m_width, m_height);
}

BOOL CScaleDlg::OnInitDialog()
{
    // Loading the presets into the edits runs their change handlers with the
    // aspect check still off: the typed numbers start at the presets.
    CDialog::OnInitDialog();
    if (m_mode == 0)
        SetWindowText("拡大・縮小");
    // This selects the second entry, which DDX_CBIndex stores in m_interpolation on OK.
    static_cast<CComboBox*>(GetDlgItem(kInterpolationCombo))->SetCurSel(1);
    OpenSizeEdits(*this, m_bSyncing);
    return TRUE;
}

void CScaleDlg::OnOK()
{
    // Pressing Enter before any edit has changed does not close the dialog.
    if (GetDlgItem(IDOK)->IsWindowEnabled())
        CDialog::OnOK();
}

void CScaleDlg::OnChangeWidth()
{
    OnSizeEdited(*this, Side::Width, m_typedWidth, m_bSyncing);
    GetDlgItem(IDOK)->EnableWindow(TRUE);
}

void CScaleDlg::OnChangeHeight()
{
    OnSizeEdited(*this, Side::Height, m_typedHeight, m_bSyncing);
    GetDlgItem(IDOK)->EnableWindow(TRUE);
}

void CScaleDlg::OnAdvice() { AfxMessageBox(kAdvice, MB_OK); }
