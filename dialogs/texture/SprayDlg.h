#pragma once
// CSprayDlg (template 175): the one settings dialog of the twenty-two spray,
// glass, sand, line, oil, streak, noise and edge effects. The command sets
// m_mode (0..21) before DoModal; the mode gives the title, the labels, ranges
// and start positions of the one or two sliders, whether a drawing colour
// can be chosen (modes 19-21, kept in the profile under "color"), and the
// preview routine. After OK: m_value1 (slider 1066), m_value2 (slider 1067)
// and m_color.
//
// The preview routines work on the region's own rows (top row first) and
// reseed the generator at every preview, so they show the character of the
// effect with the chosen values; they share their rules with the image
// operations (effects/SprayRules.h).
#include "dialogs/tone/EffectPreviewDlg.h"

class CSprayDlg : public CEffectPreviewDlg {
public:
    explicit CSprayDlg(CWnd* pParent = nullptr);

    int m_mode = 0;
    int m_value1 = 0;
    int m_value2 = 0;
    COLORREF m_color = 0x00FFFFFF;   // white until a colour mode reads its key

    // One row of the mode table.
    struct Mode {
        const char* title;
        const char* label1;
        int min1, max1, start1;
        bool second;            // slider 1067 shown
        const char* label2;     // null: the template's "角度"
        int min2, max2, start2;
        const char* colorKey;   // null: no drawing colour
    };
    static const Mode& ModeRow(int mode);

    // Preview routines: (memory DC with the region at its top-left, the
    // preview area's DC, region width and height, the first value[, the
    // second value or the colour]).
    void PreviewCutGlassGrid(CDC* mem, CDC* area, int w, int h, int a);
    void PreviewBlockGlass(CDC* mem, CDC* area, int w, int h, int a);
    void PreviewSandArt(CDC* mem, CDC* area, int w, int h, int a);
    void PreviewSprayHorizontal(CDC* mem, CDC* area, int w, int h, int a);
    void PreviewSprayVertical(CDC* mem, CDC* area, int w, int h, int a);
    void PreviewSprayRisingRight(CDC* mem, CDC* area, int w, int h, int a);
    void PreviewSprayRisingLeft(CDC* mem, CDC* area, int w, int h, int a);
    void PreviewSprayAngle(CDC* mem, CDC* area, int w, int h, int a, int angle);
    void PreviewCutGlassHorizontal(CDC* mem, CDC* area, int w, int h, int a);
    void PreviewCutGlassVertical(CDC* mem, CDC* area, int w, int h, int a);
    void PreviewSandArtSingleColorWhite(CDC* mem, CDC* area, int w, int h, int a, COLORREF color);
    void PreviewSandArtSingleColorBlack(CDC* mem, CDC* area, int w, int h, int a, COLORREF color);
    void PreviewLineHorizontal(CDC* mem, CDC* area, int w, int h, int a);
    void PreviewLineVertical(CDC* mem, CDC* area, int w, int h, int a);
    void PreviewOilPainting(CDC* mem, CDC* area, int w, int h, int radius, int classWidth);
    void PreviewStreaksHorizontal(CDC* mem, CDC* area, int w, int h, int a, int thickness);
    void PreviewStreaksVertical(CDC* mem, CDC* area, int w, int h, int a, int thickness);
    void PreviewNoiseColor(CDC* mem, CDC* area, int w, int h, int a);
    void PreviewNoiseGray(CDC* mem, CDC* area, int w, int h, int a);
    void PreviewEdgeShaded(CDC* mem, CDC* area, int w, int h, int threshold, int shade);
    void PreviewEdgeColored(CDC* mem, CDC* area, int w, int h, int threshold, COLORREF color);

    void OnPaint();
    void OnColorButton();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    std::string FormatEcho(int sliderId, int pos) override;

    DECLARE_MESSAGE_MAP()
};
