#pragma once
// The save-option and open-mask dialogs.
#include "platform/ui/Dialog.h"

// JPEG options (template 167): quality slider 0..100 starting at 75, its
// value echoed into edit 1055, progressive check box.
class CJpegSaveDlg : public CDialog {
public:
    enum { IDD = 167 };
    explicit CJpegSaveDlg(CWnd* pParent = nullptr);

    int m_quality = 0;
    int m_progressive = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCustomDrawSlider(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

// PNG options (template 169): interlace check box.
class CPngSaveDlg : public CDialog {
public:
    enum { IDD = 169 };
    explicit CPngSaveDlg(CWnd* pParent = nullptr);

    int m_interlace = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};

// TIFF options (template 168): no compression or PackBits; no button is
// checked when it opens.
class CTiffSaveDlg : public CDialog {
public:
    enum { IDD = 168 };
    explicit CTiffSaveDlg(CWnd* pParent = nullptr);

    int m_choice = -1;
    // 5 (PackBits) when the second button was chosen, else 0.
    int GetCompression() const { return m_choice == 1 ? 5 : 0; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};

// Open mask (template 172): 0 new, 1 keep the lighter, 2 keep the darker.
class CMaskOpenDlg : public CDialog {
public:
    enum { IDD = 172 };
    explicit CMaskOpenDlg(CWnd* pParent = nullptr);

    int m_choice = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()
};
