// The save-option and open-mask dialogs.
#include "image/SaveOptionDialogs.h"

#include "image/SaveOptions.h"
#include "platform/sys/MessageBox.h"

namespace {
constexpr int IDC_QUALITY_SLIDER = 1066;
constexpr int IDC_QUALITY_EDIT = 1055;
constexpr int IDC_OPTION_CHECK = 1192;   // progressive (JPEG), interlace (PNG)
constexpr int IDC_FIRST_RADIO = 1059;
constexpr int IDC_LAST_MASK_RADIO = 1061;
}  // namespace

// ---- JPEG -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CJpegSaveDlg, CDialog)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_QUALITY_SLIDER, OnCustomDrawSlider)
END_MESSAGE_MAP()

CJpegSaveDlg::CJpegSaveDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CJpegSaveDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // When the dialog closes with OK, the slider position is read into m_quality.
    DDX_Slider(pDX, IDC_QUALITY_SLIDER, m_quality);
    DDX_Check(pDX, IDC_OPTION_CHECK, m_progressive);
}

BOOL CJpegSaveDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CSliderCtrl* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_QUALITY_SLIDER))) {
        slider->SetRange(0, 100);
        // The base OnInitDialog has already pushed m_quality into the slider, so this position
        // overrides it and the dialog always opens at 75.
        slider->SetPos(75);
    }
    return TRUE;
}

// The edit echoes the slider's position whenever the slider is redrawn.
void CJpegSaveDlg::OnCustomDrawSlider(NMHDR*, LRESULT* pResult)
{
    // SetDlgItemInt writes the position (0 to 100) into the edit.
    if (CSliderCtrl* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_QUALITY_SLIDER)))
        SetDlgItemInt(IDC_QUALITY_EDIT, static_cast<UINT>(slider->GetPos()));
    // A result of 0 asks the slider for its default drawing.
    if (pResult)
        *pResult = 0;
}

// ---- PNG ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPngSaveDlg, CDialog)
END_MESSAGE_MAP()

CPngSaveDlg::CPngSaveDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPngSaveDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_OPTION_CHECK, m_interlace);
}

// ---- TIFF -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTiffSaveDlg, CDialog)
END_MESSAGE_MAP()

CTiffSaveDlg::CTiffSaveDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CTiffSaveDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // An m_choice of -1 leaves every button unchecked on opening; on OK it becomes the index of
    // the checked button in the group, or -1 if none is checked.
    DDX_Radio(pDX, IDC_FIRST_RADIO, m_choice);
}

// ---- open mask ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMaskOpenDlg, CDialog)
END_MESSAGE_MAP()

CMaskOpenDlg::CMaskOpenDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CMaskOpenDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_FIRST_RADIO, m_choice);
}

BOOL CMaskOpenDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The first of the three buttons (1059 to 1061) is checked, so m_choice reads 0 unless the
    // user picks another.
    CheckRadioButton(IDC_FIRST_RADIO, IDC_LAST_MASK_RADIO, IDC_FIRST_RADIO);
    return TRUE;
}

// ---- asking for options ---------------------------------------------------

bool AskJpegSaveOptions(int& quality, int& progressive)
{
    CJpegSaveDlg dlg;
    // Any result other than IDOK, including a dialog that failed to open, leaves the outputs
    // unchanged.
    if (dlg.DoModal() != IDOK)
        return false;
    quality = dlg.m_quality;
    progressive = dlg.m_progressive;
    return true;
}

bool AskPngSaveOptions(int& interlace)
{
    CPngSaveDlg dlg;
    if (dlg.DoModal() != IDOK)
        return false;
    interlace = dlg.m_interlace;
    return true;
}

bool AskTiffSaveOptions(int& compression)
{
    CTiffSaveDlg dlg;
    if (dlg.DoModal() != IDOK)
        return false;
    // GetCompression maps a choice of 1 to 5 and every other choice, including -1 when nothing is
    // checked, to 0.
    compression = dlg.GetCompression();
    return true;
}
