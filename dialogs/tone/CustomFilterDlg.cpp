/*
 * Previews a custom 11 x 11 convolution. Every edit change in a cell or in the divisor requests a
 * repaint. RunPreview parses the current edit texts directly, not the exchanged members, so partly
 * typed values preview at once. DoDataExchange reads the cells and the divisor and checks their
 * ranges during the dialog's data exchange. The reset button zeroes every cell and sets the
 * divisor to 1.
 */
#include "dialogs/tone/CustomFilterDlg.h"

#include <climits>

#include "dialogs/tone/PreviewOps.h"

// EN_CHANGE of a range of edits.
#define CUSTOM_ON_EN_CHANGE_RANGE(theId, theLast, memberFxn)                                                   \
    { AfxEntryCommand, WM_COMMAND, EN_CHANGE, static_cast<UINT>(theId), static_cast<UINT>(theLast),            \
      +[](CCmdTarget* t, AfxMsgArgs&) -> LRESULT { static_cast<ThisClass*>(t)->memberFxn(); return 1; } },

BEGIN_MESSAGE_MAP(CCustomFilterDlg, CEffectPreviewDlg)
    CUSTOM_ON_EN_CHANGE_RANGE(1055, 1057, OnChangeKernel)
    CUSTOM_ON_EN_CHANGE_RANGE(1061, 1068, OnChangeKernel)
    CUSTOM_ON_EN_CHANGE_RANGE(1070, 1176, OnChangeKernel)
    CUSTOM_ON_EN_CHANGE_RANGE(1179, 1182, OnChangeKernel)
    ON_BN_CLICKED(1183, OnReset)
    ON_BN_CLICKED(1192, OnRefreshPreview)
END_MESSAGE_MAP()

CCustomFilterDlg::CCustomFilterDlg(CWnd* pParent) : CEffectPreviewDlg(139, pParent)
{
    m_thumbnailId = 1177;
    m_previewAreaId = 1178;
    m_hasProgress = true;
    m_previewCheck = PreviewCheck::StartsChecked;
    // Index 60 is row 5, column 5, the centre of the grid. With divisor 1, this starting kernel
    // passes each pixel through unchanged.
    m_kernel[60] = 1;
}

// The edit ids fall into four runs: cells 0..2 are 1055..1057, 3..10 are 1061..1068, 11..117 are
// 1070..1176, and 118..120 are 1179..1181. These match the EN_CHANGE ranges of the message map,
// whose last range also takes in the divisor, 1182.
int CCustomFilterDlg::CellId(int i)
{
    if (i <= 2)
        return 1055 + i;
    if (i <= 10)
        return 1058 + i;
    if (i <= 117)
        return 1059 + i;
    return 1179 + (i - 118);
}

int CCustomFilterDlg::ParseInt(const std::string& text)
{
    size_t i = 0;
    // Leading spaces and '\t'..'\r' are skipped, then one optional sign is read, then digits up to
    // the first non-digit. Example: "  -12x" gives -12; text with no digits gives 0.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Capping the magnitude at INT_MAX + 1 keeps v from overflowing on long digit runs. It
        // still lets "-2147483648" reach INT_MIN, while positive text saturates at INT_MAX below.
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        v = INT_MAX;
    if (v < INT_MIN)
        v = INT_MIN;
    return static_cast<int>(v);
}

void CCustomFilterDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1186, m_progress);
    DDX_Control(pDX, 1182, m_divisorEdit);
    DDX_Control(pDX, 1177, m_thumbnail);
    DDX_Control(pDX, 1178, m_previewArea);
    DDX_Text(pDX, 1182, m_divisor);
    // The divisor is checked right after its exchange, so a bad divisor stops the exchange before
    // any cell is read.
    DDV_MinMaxInt(pDX, m_divisor, 1, 3200);
    for (int i = 0; i < 121; ++i)
        DDX_Text(pDX, CellId(i), m_kernel[i]);
    // The cells are checked after all are read (the focus of a failure goes
    // to the last cell read).
    for (int i = 0; i < 121; ++i)
        DDV_MinMaxInt(pDX, m_kernel[i], -255, 255);
    for (int i = 0; i < 121; ++i)
        DDX_Control(pDX, CellId(i), m_cells[i]);
}

BOOL CCustomFilterDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();   // checks 1192
    m_previewCheckBox = GetDlgItem(1192);
    return TRUE;
}

void CCustomFilterDlg::OnChangeKernel() { RequestRepaint(); }

void CCustomFilterDlg::OnReset()
{
    for (int i = 0; i < 121; ++i)
        SetDlgItemText(CellId(i), "0");
    SetDlgItemText(1119, "1");
    SetDlgItemText(1182, "1");
}

void CCustomFilterDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    // A divisor reading 0 while the user types computes nothing.
    const int divisor = ParseInt(GetDlgItemTextString(1182));
    // ParseInt gives 0 for empty text as well, so a cleared divisor edit also draws no preview.
    if (divisor == 0)
        return;
    short kernel[121];
    // Each cell's current text is parsed and narrowed to short; the ranges checked in
    // DoDataExchange do not apply here.
    for (int i = 0; i < 121; ++i)
        kernel[i] = static_cast<short>(ParseInt(GetDlgItemTextString(CellId(i))));
    // The grid as laid out: its top row weighs the row 5 above the pixel.
    PreviewConvolve(mem, area, kernel, 11, divisor, w, h, GetProgressBar());
}
