#pragma once
// 設定: the one settings dialog of the sheet layout and the four batch
// commands (template 205). The face (1 to 5) comes from the document's
// settings page; values come from the profile when the dialog opens and go
// back to it on OK.
#include <string>

#include "layout/LayoutSettings.h"
#include "platform/ui/Dialog.h"

constexpr UINT IDD_RESIZE_SETTINGS = 205;

// Controls of template 205.
enum : int {
    IDC_SET_SIZE_SLIDER = 1066,
    IDC_SET_SIZE_ECHO = 1055,
    IDC_SET_SIZE_LABEL = 1260,
    IDC_SET_ROW_SLIDER = 1067,
    IDC_SET_ROW_ECHO = 1056,
    IDC_SET_ROW_LABEL = 1228,
    IDC_SET_ROW_UNIT = 1048,
    IDC_SET_GAP_SLIDER = 1070,
    IDC_SET_GAP_ECHO = 1062,
    IDC_SET_GAP_LABEL = 1229,
    IDC_SET_GAP_UNIT = 1230,
    IDC_SET_QUALITY_SLIDER = 1068,
    IDC_SET_QUALITY_ECHO = 1069,
    IDC_SET_PAGE_FILE = 1058,
    IDC_SET_PAGE_FILE_LABEL = 1063,
    IDC_SET_PAGE_FILE_EXT = 1064,
    IDC_SET_PAGE_TITLE = 1061,
    IDC_SET_PAGE_TITLE_LABEL = 1065,
    IDC_SET_FOLDER = 1059,
    IDC_SET_PREFIX = 1060,
    IDC_SET_HTML_GROUP = 1231,
    IDC_SET_LINK = 1192,
    IDC_SET_LINK_NEW_WINDOW = 1222,
    IDC_SET_SQUARE = 1247,
    IDC_SET_EMBED_SIZE = 1248,
    IDC_SET_ALT_NAMES = 1249,
    IDC_SET_OPEN_FOLDER = 1250,
    IDC_SET_OPEN_RESULT = 1251,
    IDC_SET_QUALITY_GROUP = 1255,
    IDC_SET_EDIT_GROUP = 1232,
    IDC_SET_SHARP_GROUP = 1252,
    IDC_SET_CONTRAST_GROUP = 1253,
    IDC_SET_ROTATE_GROUP = 1254,
    IDC_SET_SHARP_0 = 1075,
    IDC_SET_SHARP_1 = 1241,
    IDC_SET_SHARP_2 = 1242,
    IDC_SET_SHARP_3 = 1243,
    IDC_SET_CONTRAST_0 = 1076,
    IDC_SET_CONTRAST_1 = 1244,
    IDC_SET_CONTRAST_2 = 1245,
    IDC_SET_CONTRAST_3 = 1246,
    IDC_SET_ROTATE_0 = 1187,
    IDC_SET_ROTATE_1 = 1188,
    IDC_SET_ROTATE_2 = 1193,
    IDC_SET_CAPTION_DIVISOR = 1263,
    IDC_SET_PAPER_MM_W = 1265,
    IDC_SET_PAPER_MM_H = 1266,
    IDC_SET_PAPER_PX_W = 1267,
    IDC_SET_PAPER_PX_H = 1268,
    IDC_SET_DPI = 1269,
    IDC_SET_FRAME_PX_W = 1271,
    IDC_SET_FRAME_PX_H = 1273,
    IDC_SET_FRAME_MM_W = 1277,
    IDC_SET_FRAME_MM_H = 1278,
    IDC_SET_PAPER_L = 1194,
    IDC_SET_PAPER_2L = 1195,
    IDC_SET_PAPER_A4 = 1077,
};

class CResizeSettingsDlg : public CDialog {
public:
    explicit CResizeSettingsDlg(CWnd* pParent = nullptr);

    int m_size_step = 0;
    int m_per_row = 0;
    std::string m_page_file_name;
    std::string m_page_title;
    std::string m_folder_name;
    std::string m_name_prefix;
    int m_gap = 0;
    int m_link_images = 0;
    int m_link_new_window = 0;
    int m_quality_step = 0;
    int m_sharpen_choice = -1;
    int m_contrast_choice = -1;
    int m_rotate_choice = -1;
    int m_make_square = 0;
    int m_embed_size = 0;
    int m_alt_names = 0;
    int m_open_folder = 0;
    int m_open_result = 0;
    int m_caption_divisor = 0;
    int m_paper_print_width = 0;
    int m_paper_print_height = 0;
    int m_paper_pixel_width = 0;
    int m_paper_pixel_height = 0;
    int m_dpi = 0;
    int m_frame_pixel_width = 0;
    int m_frame_pixel_height = 0;
    int m_paper_choice = -1;
    double m_frame_print_width = 0.0;
    double m_frame_print_height = 0.0;
    int m_paper_code = 0;

    // The face this dialog opened with (1..5; other values: the template as is).
    int GetFace() const { return m_face; }

    // The records built from the members after OK.
    LayoutSettings GetLayoutSettings() const;
    // resizeOnly: the plain resize command (quality 80, no sharpening,
    // contrast, rotation or square).
    ResizeSettings GetResizeSettings(bool resizeOnly = false) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnPaperL();
    void OnPaper2L();
    void OnPaperA4();
    void OnChangePaperPixelWidth();
    void OnChangePaperPixelHeight();
    void OnChangeFrameWidthMm();
    void OnChangeFrameHeightMm();
    void OnChangeHtmlName();
    void OnChangeFolderName();
    void OnChangePrefix();
    void OnCheckLink();
    void OnCheckSquare();
    void OnCustomDrawSizeSlider(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCustomDrawColumnsSlider(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCustomDrawGapSlider(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCustomDrawQualitySlider(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    // Recalculation guards: set while the paper width or height handler runs.
    int m_in_width_change = 0;
    int m_in_height_change = 0;
    int m_face = 0;

    void SetPaperPreset(int code);
    void ShowPaperMillimetres(int code);
    void UpdateResolution();
    // A typed paper pixel size (the width's edit or the height's): the
    // resolution follows and, unless the other side's handler is running,
    // the other side in the paper's proportion and the frame's pixels.
    void FollowPaperPixels(bool width);
    // The frame's pixels on one side (millimetres edit, pixels edit) or on
    // both: the paper's pixels per millimetre across its width times the
    // frame's millimetres.
    void UpdateFramePixels(int frameMmId, int framePxId);
    void UpdateFramePixels();
    void UpdateOkButton();
    void ApplyFace();
    void WriteProfile();

    int TextInt(int id) const;        // whole number from the first 9 characters
    double TextDouble(int id) const;
    void SetInt(int id, int value);
    int SliderPos(int id) const;
    void SetSlider(int id, int low, int high, int pos);
    // The custom draw of a slider: its position times `factor` into the echo.
    void EchoSlider(int sliderId, int echoId, int factor, LRESULT* pResult);
    void ShowItem(int id, bool show);
    void EnableItem(int id, bool enable);
};
