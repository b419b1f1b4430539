/*
 * Dialog for twelve pile variants, chosen by m_mode: plain piles, random tiles and brightness
 * piles, each in four directions. OnInitDialog sets the title, hides or relabels the third slider
 * for non-tile modes, sets the slider ranges and checks the gloss radio. RunPreview reads the
 * sliders and the gloss radio and picks one of eight routines by family and by the side the ramp
 * starts from. Each routine calls PreviewPile with a different kind, which runs the pile rules on
 * the block read from the top.
 */
#include "dialogs/texture/PileDlg.h"

#include "dialogs/texture/CellPreview.h"
#include "effects/PileRules.h"

namespace {

// Indexed by m_mode: 0..3 piles, 4..7 random tiles, 8..11 brightness piles, each group ordered
// left-to-right, right-to-left, top-to-bottom, bottom-to-top, which is also what m_mode % 4
// selects.
const char* const kTitles[12] = {
    "パイル（左から右へ）",         "パイル（右から左へ）",         "パイル（上から下へ）",
    "パイル（下から上へ）",         "ランダムタイル（左から右へ）", "ランダムタイル（右から左へ）",
    "ランダムタイル（上から下へ）", "ランダムタイル（下から上へ）", "明るさパイル（左から右へ）",
    "明るさパイル（右から左へ）",   "明るさパイル（上から下へ）",   "明るさパイル（下から上へ）",
};

// The area read, the pile laid on it (rows from the top), the result written.
void PreviewPile(CDC* mem, CDC* area, int L, double S, int T, int add, int w, int h, qzfx::piles::Kind kind)
{
    previewarea::RunOnArea(mem, area, w, h, previewarea::Result::CopyOfSource, [&](BYTE* src, BYTE* dst) {
        // The row stride is 3 * w bytes, widened before the multiply, rows from the top.
        qzfx::piles::Run({src, dst, 3 * static_cast<std::ptrdiff_t>(w), w, h}, L, S, T, add, kind, false);
    });
}

}  // namespace

// Either gloss radio refreshes the preview, since the ramp's direction depends on it.
BEGIN_MESSAGE_MAP(CPileDlg, CEffectPreviewDlg)
    ON_BN_CLICKED(1059, OnRefreshPreview)
    ON_BN_CLICKED(1060, OnRefreshPreview)
END_MESSAGE_MAP()

CPileDlg::CPileDlg(CWnd* pParent) : CEffectPreviewDlg(195, pParent)
{
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}, {1068, 1057}};
}

void CPileDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_value1);
    DDX_Slider(pDX, 1067, m_value2);
    DDX_Slider(pDX, 1068, m_value3);
    DDX_Radio(pDX, 1059, m_gloss);
}

BOOL CPileDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    // A mode outside 0..11 keeps the template's title and sliders, and RunPreview then draws
    // nothing.
    if (m_mode >= 0 && m_mode <= 11) {
        SetWindowText(kTitles[m_mode]);
        const bool tiles = m_mode >= 4 && m_mode <= 7;
        if (!tiles) {
            // Only the tiles use the third slider, so the others hide it with its echo 1057 and
            // label 1204.
            GetDlgItem(1057)->ShowWindow(SW_HIDE);
            GetDlgItem(1204)->ShowWindow(SW_HIDE);
            GetDlgItem(1068)->ShowWindow(SW_HIDE);
        } else {
            // Modes 4 and 5 run horizontally, so the first slider is the width and the second the
            // height; modes 6 and 7 swap the labels.
            const bool horizontal = m_mode <= 5;
            GetDlgItem(1185)->SetWindowText(horizontal ? "幅" : "高さ");
            GetDlgItem(1184)->SetWindowText(horizontal ? "高さ" : "幅");
            GetDlgItem(1204)->SetWindowText("明暗");
        }
        SetSlider(1066, 2, 100, 10);
        // For tiles the second slider is the band thickness, 2..100 at 10; otherwise it is the
        // brightness step, 0..255 at 100.
        SetSlider(1067, tiles ? 2 : 0, tiles ? 100 : 255, tiles ? 10 : 100);
        SetSlider(1068, 1, 255, 100);
    }
    m_originX = 0;
    m_originY = 0;
    m_glossRadio = static_cast<CButton*>(GetDlgItem(1059));
    m_plainRadio = static_cast<CButton*>(GetDlgItem(1060));
    // The gloss radio opens checked, so add starts at 1.
    CheckRadioButton(1059, 1060, 1059);
    return TRUE;
}

void CPileDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    if (m_mode < 0 || m_mode > 11)
        return;
    const bool tiles = m_mode >= 4 && m_mode <= 7;
    const int L = SliderPos(1066);
    // S is a tenth of the slider: position 100 gives 10.0. Tiles take it from the third slider,
    // the others from the second.
    const double S = 0.1 * SliderPos(tiles ? 1068 : 1067);
    // Non-tile modes always use bands of one row or column.
    const int T = tiles ? SliderPos(1067) : 1;
    // A radio that was never found counts as unchecked, giving add 0.
    const int add = m_glossRadio && m_glossRadio->GetCheck() == BST_CHECKED ? 1 : 0;
    // Direction 0 左から右へ, 1 右から左へ, 2 上から下へ, 3 下から上へ: with gloss
    // the ramp starts where the direction comes from, without at its end.
    const int direction = m_mode % 4;
    // Example: mode 1 (right to left) with gloss gives false, the from-right routine; without
    // gloss it gives true, the from-left one.
    const bool startSide = (direction == 0 || direction == 2) == (add == 1);
    using Routine = void (CPileDlg::*)(CDC*, CDC*, int, double, int, int, int, int);
    Routine routine = nullptr;
    // Random tiles (4..7) use the plain pile routines, as only modes 8..11 take the brightness
    // ones.
    if (m_mode >= 8)
        routine = direction < 2 ? (startSide ? &CPileDlg::PreviewBrightnessPileHorizontalFromLeft
                                             : &CPileDlg::PreviewBrightnessPileHorizontalFromRight)
                                : (startSide ? &CPileDlg::PreviewBrightnessPileVerticalFromTop
                                             : &CPileDlg::PreviewBrightnessPileVerticalFromBottom);
    else
        routine = direction < 2
                      ? (startSide ? &CPileDlg::PreviewPileHorizontalFromLeft : &CPileDlg::PreviewPileHorizontalFromRight)
                      : (startSide ? &CPileDlg::PreviewPileVerticalFromTop : &CPileDlg::PreviewPileVerticalFromBottom);
    (this->*routine)(mem, area, L, S, T, add, w, h);
}

// Across the eight routines the three kind flags follow the names: the first set for vertical, the
// second for right or bottom, the third for brightness.
void CPileDlg::PreviewPileHorizontalFromLeft(CDC* mem, CDC* area, int L, double S, int T, int add, int w, int h)
{
    PreviewPile(mem, area, L, S, T, add, w, h, {false, false, false});
}

void CPileDlg::PreviewPileHorizontalFromRight(CDC* mem, CDC* area, int L, double S, int T, int add, int w, int h)
{
    PreviewPile(mem, area, L, S, T, add, w, h, {false, true, false});
}

void CPileDlg::PreviewPileVerticalFromTop(CDC* mem, CDC* area, int L, double S, int T, int add, int w, int h)
{
    PreviewPile(mem, area, L, S, T, add, w, h, {true, false, false});
}

void CPileDlg::PreviewPileVerticalFromBottom(CDC* mem, CDC* area, int L, double S, int T, int add, int w, int h)
{
    PreviewPile(mem, area, L, S, T, add, w, h, {true, true, false});
}

void CPileDlg::PreviewBrightnessPileHorizontalFromLeft(CDC* mem, CDC* area, int L, double S, int T, int add, int w,
                                                       int h)
{
    PreviewPile(mem, area, L, S, T, add, w, h, {false, false, true});
}

void CPileDlg::PreviewBrightnessPileHorizontalFromRight(CDC* mem, CDC* area, int L, double S, int T, int add, int w,
                                                        int h)
{
    PreviewPile(mem, area, L, S, T, add, w, h, {false, true, true});
}

void CPileDlg::PreviewBrightnessPileVerticalFromTop(CDC* mem, CDC* area, int L, double S, int T, int add, int w,
                                                    int h)
{
    PreviewPile(mem, area, L, S, T, add, w, h, {true, false, true});
}

void CPileDlg::PreviewBrightnessPileVerticalFromBottom(CDC* mem, CDC* area, int L, double S, int T, int add, int w,
                                                       int h)
{
    PreviewPile(mem, area, L, S, T, add, w, h, {true, true, true});
}
