#pragma once
// The relief dialogs: blinds (179), button (180), pyramid (161), plate
// chocolate (150) and cylinder (151), each with its preview routine. The
// routines run the relief rules of effects/Reliefs.h on the area read from
// `mem` and write the result into `area`.
#include <string>

#include "dialogs/tone/EffectPreviewDlg.h"

// ブラインド: m_mode 0..5 (horizontal, vertical, left and right diagonal,
// crossed, both diagonals) picks the caption and whether the second
// strength is shown. No wait cursor.
class CBlindDlg : public CEffectPreviewDlg {
public:
    explicit CBlindDlg(CWnd* pParent = nullptr);

    int m_mode = 0;
    int m_width = 0;
    int m_strength1 = 0;
    int m_strength2 = 0;

    // The stripes of the mode on the w x h area, phases from the area's own
    // corners (row 0 its top row); k2 is used by modes 4 and 5 only.
    void PreviewBlind(CDC* mem, CDC* area, int mode, int W, double k1, double k2, int w, int h);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
};

// ボタン: a whole-image preview on a thumbnail reshaped to the image.
class CButtonEffectDlg : public CEffectPreviewDlg {
public:
    explicit CButtonEffectDlg(CWnd* pParent = nullptr);

    int m_height = 0;
    int m_leftRight = 0;
    int m_topBottom = 0;

    // The bevel on the w x h block (rows counted from its bottom).
    void PreviewButton(CDC* mem, CDC* area, int w, int h, int H, int leftRight, int topBottom);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
};

// 四角錘: block size in quarters (1066, 1067) and the apex (1068, 1069),
// whose ranges follow the block size when a block slider is released.
class CPyramidDlg : public CEffectPreviewDlg {
public:
    explicit CPyramidDlg(CWnd* pParent = nullptr);

    int m_width = 0;
    int m_length = 0;
    int m_apexX = 0;
    int m_apexY = 0;

    void OnRerangeSlider(NMHDR* pNMHDR, LRESULT* pResult);
    // Blocks W x L from the area's top-left, apex ax from a block's left
    // edge and ay above its bottom edge.
    void PreviewPyramid(CDC* mem, CDC* area, int W, int L, int ax, int ay, int w, int h);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    DECLARE_MESSAGE_MAP()
};

// 板チョコ: bar size, depth, shade, stagger and the feed radios.
class CChocolateDlg : public CEffectPreviewDlg {
public:
    explicit CChocolateDlg(CWnd* pParent = nullptr);

    int m_width = 0;
    int m_length = 0;
    int m_depth = 0;
    int m_shade = 0;
    int m_divisor = 0;
    int m_feed = -1;

    void OnRerangeSlider(NMHDR* pNMHDR, LRESULT* pResult);
    // stagger is the count negated, as the paint passes it; the feed is read
    // from radio 1059.
    void PreviewChocolate(CDC* mem, CDC* area, int W, int L, int D, int light, int dark, int stagger, int w,
                          int h);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    std::string FormatEcho(int sliderId, int pos) override;
    DECLARE_MESSAGE_MAP()
};

// 円筒: bar size, light, shade, stagger, the feed and the shading direction.
class CCylinderDlg : public CEffectPreviewDlg {
public:
    explicit CCylinderDlg(CWnd* pParent = nullptr);

    int m_width = 0;
    int m_length = 0;
    int m_light = 0;
    int m_shade = 0;
    int m_divisor = 0;
    int m_feed = -1;
    int m_roundness = -1;

    // Paints at once instead of requesting a repaint.
    void OnRadioRepaint();
    // stagger is the count negated, as the paint passes it; the feed is read
    // from radio 1059.
    void PreviewCylinder(CDC* mem, CDC* area, int W, int L, double light, double shade, int w, int h,
                         int roundness, int stagger);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    std::string FormatEcho(int sliderId, int pos) override;
    DECLARE_MESSAGE_MAP()
};
