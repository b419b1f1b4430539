#pragma once
// The light and material dialogs: the glow (160 "クラウド") and the glints
// (157 "ライン", 158 "クロス", 159 "スノー"), the light source (174 "光源")
// and the metal dialog (176 "金属化").
//
// The glow and glint dialogs compute their preview only while check 1192
// "プレビュー" is on (it starts cleared), with the dialog disabled and its own
// bar 1186 advanced once per row of the block. Their previews run the rules
// of effects/LightRules.h on the block read from the memory context, rows
// from the top, so the glint angles are negated to show the same slope as
// the applied effect.
#include <string>
#include <vector>

#include "dialogs/tone/EffectPreviewDlg.h"

// The shared body of the four light-diffusion dialogs: radius slider 1066
// (1..150 at 20), the angle sliders 1067 onward (-90..90, echoed with "°"),
// the threshold slider after them (0..255 at 255).
class CLightDiffusionDlg : public CEffectPreviewDlg {
public:
    int m_radius = 0;
    int m_threshold = 0;

    // The glow on the w x h block: bright pixels (a channel >= t) spread over
    // the disc of radius r; progress bar 1186 +1 before each row.
    void PreviewCloud(CDC* mem, CDC* area, int r, int t, int w, int h);
    // The glints of the angles (degrees, in the block's row direction).
    void PreviewGlint(CDC* mem, CDC* area, int r, const std::vector<int>& angles, int t, int w, int h);

protected:
    CLightDiffusionDlg(UINT templateId, std::vector<int> initialAngles, CWnd* pParent);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    std::string FormatEcho(int sliderId, int pos) override;

    int ThresholdSlider() const { return 1067 + static_cast<int>(m_initialAngles.size()); }
    // The angle members in slider order (none for the glow).
    virtual std::vector<int*> AngleMembers() { return {}; }

private:
    std::vector<int> m_initialAngles;
};

// クラウド: the glow over the whole disc.
class CCloudDlg : public CLightDiffusionDlg {
public:
    explicit CCloudDlg(CWnd* pParent = nullptr);
};

// ライン: one glint at m_angle (0 at opening).
class CLightLineDlg : public CLightDiffusionDlg {
public:
    explicit CLightLineDlg(CWnd* pParent = nullptr);
    int m_angle = 0;

protected:
    std::vector<int*> AngleMembers() override { return {&m_angle}; }
};

// クロス: two glints (45 and -45 at opening).
class CLightCrossDlg : public CLightDiffusionDlg {
public:
    explicit CLightCrossDlg(CWnd* pParent = nullptr);
    int m_angle1 = 0;
    int m_angle2 = 0;

protected:
    std::vector<int*> AngleMembers() override { return {&m_angle1, &m_angle2}; }
};

// スノー: three glints (-30, 30 and 90 at opening).
class CLightSnowDlg : public CLightDiffusionDlg {
public:
    explicit CLightSnowDlg(CWnd* pParent = nullptr);
    int m_angle1 = 0;
    int m_angle2 = 0;
    int m_angle3 = 0;

protected:
    std::vector<int*> AngleMembers() override { return {&m_angle1, &m_angle2, &m_angle3}; }
};

// 光源: m_mode 0 round light, 1 cross laser, 2 picture frame. A whole-image
// preview on static 1064 fitted to the image at (30, 30); a press on it and
// the release anywhere put the light at the release point (image pixels,
// rows from the bottom, not limited to the image). The colour lives in the
// profile "color"/"Light1_kyu", "Light1_cross", "Light1_gaku".
class CLightSourceDlg : public CEffectPreviewDlg {
public:
    explicit CLightSourceDlg(CWnd* pParent = nullptr);

    int m_mode = 0;
    int m_lightX = 0;
    int m_lightY = 0;
    int m_size = 0;
    int m_spread = 0;
    COLORREF m_color = 0x00FFFFFF;
    BYTE m_red = 255;
    BYTE m_green = 255;
    BYTE m_blue = 255;

    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnColorButton();

    // Position and lengths in preview pixels, y from the bottom edge.
    void PreviewSphereLight(CDC* mem, CDC* area, int w, int h, int x, int y, int spread, int size, BYTE red,
                            BYTE green, BYTE blue);
    void PreviewCrossLaser(CDC* mem, CDC* area, int w, int h, int x, int y, int spread, int size, BYTE red,
                           BYTE green, BYTE blue);
    void PreviewFrame(CDC* mem, CDC* area, int w, int h, int width, BYTE red, BYTE green, BYTE blue);

    // The profile key of a mode's colour.
    static const char* ColorKey(int mode);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    DECLARE_MESSAGE_MAP()
};

// 金属化: m_mode 1 grey, 0 colour; gloss slider 1066 10..70 at 10, echoed as
// the position less 10. The preview maps the region through the metal curve
// of factor 80 - gloss (greyed first in mode 1).
class CMetalDlg : public CEffectPreviewDlg {
public:
    explicit CMetalDlg(CWnd* pParent = nullptr);

    int m_mode = 0;
    int m_gloss = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    std::string FormatEcho(int sliderId, int pos) override;
};
