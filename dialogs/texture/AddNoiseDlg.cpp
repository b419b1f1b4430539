/*
 * Runs the add-noise dialog. Initialisation loads the stored colour and splits it into channels,
 * ranges both spins and checks the grid radio. The colour button stores a new colour. Paint draws
 * the colour swatch after the base paint. The preview stamps n x n dots of m_color onto the area,
 * on a grid of pitch q or at random positions.
 */
#include "dialogs/texture/AddNoiseDlg.h"

#include "platform/sys/CRand.h"

namespace {
constexpr int kSwatch = 1048;
constexpr int kColorButton = 1057;
constexpr int kGrid = 1059;
constexpr int kRandom = 1060;
constexpr int kSizeEdit = 1055;
constexpr int kRoughEdit = 1056;
constexpr int kSizeSpin = 1189;
constexpr int kRoughSpin = 1191;
constexpr int kRefresh = 1072;
constexpr const char* kKey = "Noise";
}  // namespace

BEGIN_MESSAGE_MAP(CAddNoiseDlg, CEffectPreviewDlg)
    ON_WM_PAINT()
    ON_BN_CLICKED(kColorButton, OnColorButton)
    ON_BN_CLICKED(kRefresh, OnRefreshPreview)
    ON_BN_CLICKED(kGrid, OnRefreshPreview)
    ON_BN_CLICKED(kRandom, OnRefreshPreview)
END_MESSAGE_MAP()

CAddNoiseDlg::CAddNoiseDlg(CWnd* pParent) : CEffectPreviewDlg(144, pParent) {}

void CAddNoiseDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Text(pDX, kSizeEdit, m_size);
    // On OK, values outside the range stop the exchange and keep the dialog open.
    DDV_MinMaxInt(pDX, m_size, 1, 10);
    DDX_Text(pDX, kRoughEdit, m_roughness);
    DDV_MinMaxInt(pDX, m_roughness, 10, 10000);
    DDX_Radio(pDX, kGrid, m_noiseType);
}

BOOL CAddNoiseDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    m_color = StoredColor(kKey, 0x00FFFFFF);
    SplitColor(m_color, m_red, m_green, m_blue);
    static_cast<CSpinButtonCtrl*>(GetDlgItem(kSizeSpin))->SetRange32(1, 10);
    auto* rough = static_cast<CSpinButtonCtrl*>(GetDlgItem(kRoughSpin));
    rough->SetRange32(10, 10000);
    // Roughness opens at 100. The size spin's position is not set here.
    rough->SetPos(100);
    CheckDlgButton(kGrid, BST_CHECKED);
    CheckDlgButton(kRandom, BST_UNCHECKED);
    return TRUE;
}

void CAddNoiseDlg::OnColorButton()
{
    ChooseColor(kKey, 0x00FFFFFF, m_color, m_red, m_green, m_blue);   // stores the colour and repaints
}

void CAddNoiseDlg::OnPaint()
{
    CEffectPreviewDlg::OnPaint();
    // Runs after the base paint so the swatch is drawn over it.
    PaintColorSwatch(kSwatch, m_color);
}

// The dots go straight onto the preview area over the untreated region, from
// its top-left corner. The sizes are read from the spins, which keep them in
// their ranges whatever the edits hold, so no step or modulus is 0.
void CAddNoiseDlg::RunPreview(CDC*, CDC* area, int w, int h)
{
    const int n = static_cast<CSpinButtonCtrl*>(GetDlgItem(kSizeSpin))->GetPos();
    const int q = static_cast<CSpinButtonCtrl*>(GetDlgItem(kRoughSpin))->GetPos();
    if (n < 1 || q < 1)
        return;
    auto dot = [&](int x0, int y0) {
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                area->SetPixelV(x0 + i, y0 + j, m_color);
    };
    if (IsDlgButtonChecked(kGrid) == BST_CHECKED) {
        // Example: q 100 and w 400 give dots starting at x 0, 100, 200 and 300.
        for (int y0 = 0; y0 < h; y0 += q)
            for (int x0 = 0; x0 < w; x0 += q)
                dot(x0, y0);
    } else {
        // Reseeding with 0 on every preview gives the same sequence, so each repaint draws the
        // same pattern.
        crt::srand(0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (crt::rand() % q == 0)
                    dot(x, y);
    }
}
