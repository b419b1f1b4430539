#pragma once
// カラーフィルタ（２色指定）, the fourteen グラデーション and the three ２色の印刷物:
// two colours (buttons 1057 and 1072 with swatches 1048 and 1063) and, for
// the gradients, the base (radio group 1059: 0 白ベース, 1 黒ベース), with a
// preview of the whole image scaled into static 1064.
#include "dialogs/tone/EffectPreviewDlg.h"
#include "effects/ToneRules.h"

class CTwoColorFilterDlg : public CEffectPreviewDlg {
public:
    // Where a gradient's point lies in the picture.
    enum class Across { Left, Centre, Right };
    enum class Upright { Top, Centre, Bottom };
    enum class Kind { Filter, Gradient, Print };
    struct ModeInfo {
        const char* title;
        Kind kind;
        qzfx::GradientShape shape;   // gradients
        bool hasPoint;
        Across across;
        Upright upright;
    };
    // The mode's row (modes 1..18); null outside.
    static const ModeInfo* Mode(int mode);
    // The gradient point of a mode on a W x H image, as a column and a stored
    // row (right and top are the last column and row).
    static POINT ImagePoint(const ModeInfo& info, int width, int height);

    explicit CTwoColorFilterDlg(CWnd* pParent = nullptr);

    int m_mode = 0;   // set by the command before the dialog is shown
    COLORREF m_color1 = 0;
    COLORREF m_color2 = 0;
    BYTE m_red1 = 0, m_green1 = 0, m_blue1 = 0;
    BYTE m_red2 = 0, m_green2 = 0, m_blue2 = 0;
    CButton m_baseGroup;   // 1227
    CStatic m_swatch2;     // 1063
    CStatic m_preview;     // 1064
    CStatic m_swatch1;     // 1048
    int m_base = -1;

    // Profile keys ("color" section) of the two colours for the mode.
    const char* Color1Key() const;
    const char* Color2Key() const;

    // The two-colour filter over the width x height area of src into dst:
    // colour 1 on white, colour 2 on black (luma summed blue, green, red).
    static void PreviewTwoColor(CDC* src, CDC* dst, int width, int height, BYTE r1, BYTE g1, BYTE b1, BYTE r2,
                                BYTE g2, BYTE b2);
    // A gradient of any shape and base over the area; (x, y) is the point in
    // the area's pixels, y from the top.
    static void PreviewGradient(CDC* src, CDC* dst, int width, int height, qzfx::GradientShape shape,
                                bool whiteBase, BYTE r2, BYTE g2, BYTE b2, BYTE r1, BYTE g1, BYTE b1, int x, int y);

    void OnColorButton1();
    void OnColorButton2();
    void OnPaint();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    DECLARE_MESSAGE_MAP()
};
