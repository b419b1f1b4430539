/*
 * Shows one settings dialog in five faces, picked by the document's settings page: face 2 names an
 * HTML page, face 3 a JPEG montage, and face 5 holds the layout. OnInitDialog fills the controls
 * from the profile in a fixed order under two guard flags. While the user types, the change
 * handlers keep the resolution and the frame pixels in step with the paper millimetres and pixel
 * width. OnOK runs the data exchange first, whose checks can refuse values, and then writes the
 * profile. GetLayoutSettings and GetResizeSettings copy the members that exchange filled.
 */
#include "layout/ResizeSettingsDlg.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <charconv>
#include <cstdlib>
#include <initializer_list>

#include "app/VelmoraDoc.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Controls.h"

namespace {

// 1 / 25.4: inches per millimetre.
constexpr double kInchPerMm = 0.03937007874015748;

// Cut toward zero; a quotient that is no finite int (a print size of 0
// divides by zero) gives 0.
int TruncInt(double v)
{
    // The bounds lie one past the int range, so any value that truncates into an int passes.
    // Infinity fails, and so does NaN, which fails every comparison; both give 0. For example,
    // 3000 pixels over 0 mm is infinity, so 0.
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return 0;
    return static_cast<int>(v);
}

// A radio group is stored as one code, where button k stands for firstCode + k: a stored contrast
// code of 18 checks the third button. defaultCode is used when the key is absent.
struct RadioGroup {
    const char* key;
    int firstCode;
    int defaultCode;
    std::initializer_list<int> ids;
};
const RadioGroup kSharpness{"sharpness", 12, 12, {IDC_SET_SHARP_0, IDC_SET_SHARP_1, IDC_SET_SHARP_2, IDC_SET_SHARP_3}};
const RadioGroup kContrast{"contrast", 16, 16, {IDC_SET_CONTRAST_0, IDC_SET_CONTRAST_1, IDC_SET_CONTRAST_2, IDC_SET_CONTRAST_3}};
const RadioGroup kRotation{"kaiten", 5, 5, {IDC_SET_ROTATE_0, IDC_SET_ROTATE_1, IDC_SET_ROTATE_2}};

// A check box stored under `key` in the check section as 0 or 1; `def` is used when the key is
// absent.
struct CheckKey {
    const char* key;
    int def;
    int id;
};
const CheckKey kChecks[] = {
    {"check1", 1, IDC_SET_LINK},
    {"check2", 1, IDC_SET_LINK_NEW_WINDOW},
    {"check3", 0, IDC_SET_SQUARE},
    {"check4", 0, IDC_SET_EMBED_SIZE},
    {"check5", 0, IDC_SET_ALT_NAMES},
    {"check6", 1, IDC_SET_OPEN_FOLDER},
    {"check7", 0, IDC_SET_OPEN_RESULT},
};

// pixelWidth is the millimetre width at 600 dpi, rounded. 127 mm is 5 inches, so 3000; 178 mm
// gives 4204.7, so 4205. SetPaperPreset writes 600 as the resolution to match.
struct PaperPreset {
    int code;
    int mmWidth;
    int mmHeight;
    int pixelWidth;
    int radio;
};
const PaperPreset kPapers[] = {
    {8, 127, 89, 3000, IDC_SET_PAPER_L},
    {9, 178, 127, 4205, IDC_SET_PAPER_2L},
    {20, 297, 210, 7016, IDC_SET_PAPER_A4},
};

// Null for a code that names no preset; callers then leave the controls alone or fall back to code
// 8.
const PaperPreset* FindPaper(int code)
{
    for (const PaperPreset& p : kPapers)
        if (p.code == code)
            return &p;
    return nullptr;
}

// Which controls each face shows (faces 1..5); the paper, frame and folder
// groups and the buttons are on every face.
struct FaceItem {
    // faces[0] is never read, because ApplyFace returns at once for a face outside 1..5. No listed
    // item shows on face 5, and controls not listed keep the template's visibility.
    int id;
    bool faces[6];   // index = face
};
const FaceItem kFaceItems[] = {
    {IDC_SET_SIZE_SLIDER, {false, true, true, true, true, false}},
    {IDC_SET_SIZE_ECHO, {false, true, true, true, true, false}},
    {IDC_SET_SIZE_LABEL, {false, true, true, true, true, false}},
    {IDC_SET_HTML_GROUP, {false, false, true, true, false, false}},
    {IDC_SET_PAGE_FILE, {false, false, true, true, false, false}},
    {IDC_SET_PAGE_FILE_LABEL, {false, false, true, true, false, false}},
    {IDC_SET_PAGE_FILE_EXT, {false, false, true, true, false, false}},
    {IDC_SET_PAGE_TITLE, {false, false, true, false, false, false}},
    {IDC_SET_PAGE_TITLE_LABEL, {false, false, true, false, false, false}},
    {IDC_SET_ROW_SLIDER, {false, false, true, true, false, false}},
    {IDC_SET_ROW_ECHO, {false, false, true, true, false, false}},
    {IDC_SET_ROW_LABEL, {false, false, true, true, false, false}},
    {IDC_SET_ROW_UNIT, {false, false, true, true, false, false}},
    {IDC_SET_GAP_SLIDER, {false, false, true, true, false, false}},
    {IDC_SET_GAP_ECHO, {false, false, true, true, false, false}},
    {IDC_SET_GAP_LABEL, {false, false, true, true, false, false}},
    {IDC_SET_GAP_UNIT, {false, false, true, true, false, false}},
    {IDC_SET_LINK, {false, false, true, false, false, false}},
    {IDC_SET_LINK_NEW_WINDOW, {false, false, true, false, false, false}},
    {IDC_SET_EMBED_SIZE, {false, false, true, false, false, false}},
    {IDC_SET_ALT_NAMES, {false, false, true, false, false, false}},
    {IDC_SET_QUALITY_GROUP, {false, true, true, true, false, false}},
    {IDC_SET_QUALITY_SLIDER, {false, true, true, true, false, false}},
    {IDC_SET_QUALITY_ECHO, {false, true, true, true, false, false}},
    {1256, {false, true, true, true, false, false}},
    {1257, {false, true, true, true, false, false}},
    {1258, {false, true, true, true, false, false}},
    {1259, {false, true, true, true, false, false}},
    {IDC_SET_EDIT_GROUP, {false, true, true, true, false, false}},
    {IDC_SET_SHARP_GROUP, {false, true, true, true, false, false}},
    {IDC_SET_SHARP_0, {false, true, true, true, false, false}},
    {IDC_SET_SHARP_1, {false, true, true, true, false, false}},
    {IDC_SET_CONTRAST_GROUP, {false, true, true, true, false, false}},
    {IDC_SET_CONTRAST_0, {false, true, true, true, false, false}},
    {IDC_SET_CONTRAST_1, {false, true, true, true, false, false}},
    {IDC_SET_CONTRAST_2, {false, true, true, true, false, false}},
    {IDC_SET_CONTRAST_3, {false, true, true, true, false, false}},
    {IDC_SET_ROTATE_GROUP, {false, true, true, true, false, false}},
    {IDC_SET_ROTATE_0, {false, true, true, true, false, false}},
    {IDC_SET_ROTATE_1, {false, true, true, true, false, false}},
    {IDC_SET_ROTATE_2, {false, true, true, true, false, false}},
    {IDC_SET_SQUARE, {false, true, true, true, false, false}},
    {IDC_SET_OPEN_RESULT, {false, false, true, true, false, false}},
};

// Window titles for faces 1..5; index 0 is never used.
const char* const kFaceCaptions[6] = {
    nullptr,
    "リサイズして画像処理する",
    "リサイズしてHTMLファイルを作る",
    "リサイズして一枚の画像にまとめる",
    "リサイズする",
    "レイアウト設定",
};

// Width in dialog units of the columns a face shows; the template is 648.
constexpr int kFaceWidth[6] = {648, 440, 648, 648, 440, 214};
// Height in dialog units for every face; ApplyFace places OK and Cancel at 243, 14 high, inside
// it.
constexpr int kDialogHeight = 262;

// The page or montage name when none (or no usable one) is stored.
constexpr const char* kDefaultPageName = "image";

// Refuses, when OK is pressed, a name that would leave the folder it is put
// in; the field just exchanged gets the focus.
void ValidateSingleName(CDataExchange* pDX, const std::string& name, const char* refusal)
{
    // Checks only when the controls are read back, so filling the controls never refuses. Fail
    // ends the exchange, and UpdateData then reports failure.
    if (pDX->m_bSaveAndValidate && !IsSingleFolderName(name)) {
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

int DesktopWidth()
{
    // Without a primary screen, 1024 is assumed. The size slider's top is a tenth of this width
    // because each step is 10 pixels: 1920 gives 192 steps.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

} // namespace

// Each paper radio sets its preset. Edits of the paper pixels or frame millimetres recompute the
// linked fields. The three name fields re-check OK, and slider redraws echo their values.
BEGIN_MESSAGE_MAP(CResizeSettingsDlg, CDialog)
    ON_BN_CLICKED(IDC_SET_PAPER_L, OnPaperL)
    ON_BN_CLICKED(IDC_SET_PAPER_2L, OnPaper2L)
    ON_BN_CLICKED(IDC_SET_PAPER_A4, OnPaperA4)
    ON_EN_CHANGE(IDC_SET_PAPER_PX_W, OnChangePaperPixelWidth)
    ON_EN_CHANGE(IDC_SET_PAPER_PX_H, OnChangePaperPixelHeight)
    ON_EN_CHANGE(IDC_SET_FRAME_MM_W, OnChangeFrameWidthMm)
    ON_EN_CHANGE(IDC_SET_FRAME_MM_H, OnChangeFrameHeightMm)
    ON_EN_CHANGE(IDC_SET_PAGE_FILE, OnChangeHtmlName)
    ON_EN_CHANGE(IDC_SET_FOLDER, OnChangeFolderName)
    ON_EN_CHANGE(IDC_SET_PREFIX, OnChangePrefix)
    ON_BN_CLICKED(IDC_SET_LINK, OnCheckLink)
    ON_BN_CLICKED(IDC_SET_SQUARE, OnCheckSquare)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_SET_SIZE_SLIDER, OnCustomDrawSizeSlider)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_SET_ROW_SLIDER, OnCustomDrawColumnsSlider)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_SET_GAP_SLIDER, OnCustomDrawGapSlider)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_SET_QUALITY_SLIDER, OnCustomDrawQualitySlider)
END_MESSAGE_MAP()

bool IsSingleFolderName(const std::string& name)
{
    // Refuses the empty name, ".", "..", any '/' and an embedded NUL, so the name stays one entry
    // inside its folder. Every other character, backslash among them, passes.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

CResizeSettingsDlg::CResizeSettingsDlg(CWnd* pParent) : CDialog(IDD_RESIZE_SETTINGS, pParent) {}

void CResizeSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // CDialog::OnInitDialog runs this exchange toward the controls; the profile values set after
    // it replace what the members put there.
    DDX_Slider(pDX, IDC_SET_SIZE_SLIDER, m_size_step);
    DDX_Slider(pDX, IDC_SET_ROW_SLIDER, m_per_row);
    DDX_Text(pDX, IDC_SET_PAGE_FILE, m_page_file_name);
    // The index page goes into the source folder and the montage into the
    // output folder under this name: a path ("../x") would write elsewhere
    // or replace another file. Only the faces that show the field use it.
    if (m_face == 2 || m_face == 3)
        ValidateSingleName(pDX, m_page_file_name, kPageNameRefusal);
    DDX_Text(pDX, IDC_SET_PAGE_TITLE, m_page_title);
    DDX_Text(pDX, IDC_SET_FOLDER, m_folder_name);
    // The output folder is one folder inside the source folder: a path
    // ("../x", "/") would write elsewhere.
    ValidateSingleName(pDX, m_folder_name, kFolderNameRefusal);
    DDX_Text(pDX, IDC_SET_PREFIX, m_name_prefix);
    DDX_Slider(pDX, IDC_SET_GAP_SLIDER, m_gap);
    DDX_Check(pDX, IDC_SET_LINK, m_link_images);
    DDX_Check(pDX, IDC_SET_LINK_NEW_WINDOW, m_link_new_window);
    DDX_Slider(pDX, IDC_SET_QUALITY_SLIDER, m_quality_step);
    DDX_Radio(pDX, IDC_SET_SHARP_0, m_sharpen_choice);
    DDX_Radio(pDX, IDC_SET_CONTRAST_0, m_contrast_choice);
    DDX_Radio(pDX, IDC_SET_ROTATE_0, m_rotate_choice);
    DDX_Check(pDX, IDC_SET_SQUARE, m_make_square);
    DDX_Check(pDX, IDC_SET_EMBED_SIZE, m_embed_size);
    DDX_Check(pDX, IDC_SET_ALT_NAMES, m_alt_names);
    DDX_Check(pDX, IDC_SET_OPEN_FOLDER, m_open_folder);
    DDX_Check(pDX, IDC_SET_OPEN_RESULT, m_open_result);
    DDX_Text(pDX, IDC_SET_CAPTION_DIVISOR, m_caption_divisor);
    // The caption divisor must lie in 4..10 for OK to be accepted.
    DDV_MinMaxInt(pDX, m_caption_divisor, 4, 10);
    DDX_Text(pDX, IDC_SET_PAPER_MM_W, m_paper_print_width);
    DDX_Text(pDX, IDC_SET_PAPER_MM_H, m_paper_print_height);
    DDX_Text(pDX, IDC_SET_PAPER_PX_W, m_paper_pixel_width);
    // Paper pixels are bounded at 1500..9000 wide and 890..8900 high; the preset widths 3000, 4205
    // and 7016 all fall inside.
    DDV_MinMaxInt(pDX, m_paper_pixel_width, 1500, 9000);
    DDX_Text(pDX, IDC_SET_PAPER_PX_H, m_paper_pixel_height);
    DDV_MinMaxInt(pDX, m_paper_pixel_height, 890, 8900);
    DDX_Text(pDX, IDC_SET_DPI, m_dpi);
    DDX_Text(pDX, IDC_SET_FRAME_PX_W, m_frame_pixel_width);
    DDX_Text(pDX, IDC_SET_FRAME_PX_H, m_frame_pixel_height);
    DDX_Radio(pDX, IDC_SET_PAPER_L, m_paper_choice);
    // The frame sizes matter to the layout only: the batch faces, which
    // start them at 0, must pass OK with their defaults.
    DDX_Text(pDX, IDC_SET_FRAME_MM_W, m_frame_print_width);
    if (m_face == 5)
        DDV_MinMaxDouble(pDX, m_frame_print_width, 5.0, 50.0);
    DDX_Text(pDX, IDC_SET_FRAME_MM_H, m_frame_print_height);
    if (m_face == 5)
        DDV_MinMaxDouble(pDX, m_frame_print_height, 5.0, 50.0);
}

BOOL CResizeSettingsDlg::OnInitDialog()
{
    // Face 0 (no document) keeps the template's layout, since ApplyFace ignores it.
    m_face = g_pDoc ? g_pDoc->m_settings_page : 0;

    // 1. The members go into the controls (the frame millimetres among them).
    CDialog::OnInitDialog();

    // 2. Paper: stored pixel size and preset. A stored code that names no
    // preset is taken as L版 so the print size is never 0.
    const int pixelWidth = GetProfileInt("edit", "pixel_width", 3000);
    const int pixelHeight = GetProfileInt("edit", "pixel_length", 2102);
    m_paper_code = GetProfileInt("radio", "youshi", 8);
    if (!FindPaper(m_paper_code))
        m_paper_code = 8;
    // Only the radio and the millimetres are set here, not the pixel width or the resolution, so
    // the stored pixel sizes below are not replaced by the preset's.
    ShowPaperMillimetres(m_paper_code);

    // 3. The pixel sizes under the guards: only the resolution follows.
    m_in_height_change = 1;
    SetInt(IDC_SET_PAPER_PX_W, pixelWidth);
    m_in_width_change = 1;
    SetInt(IDC_SET_PAPER_PX_H, pixelHeight);
    // Recomputed once both sizes are in: the resolution from the paper width, and the frame pixels
    // from the frame millimetres the base exchange wrote.
    UpdateResolution();
    UpdateFramePixels();
    m_in_width_change = 0;
    m_in_height_change = 0;

    // 4. The remaining stored values.
    const int sizeStep = GetProfileInt("slider", "slider1value", 10);
    const int perRow = GetProfileInt("slider", "slider2value", 5);
    const int qualityStep = GetProfileInt("slider", "slider3value", 10);
    const int gap = GetProfileInt("slider", "slider5value", 5);
    const int divisor = GetProfileInt("edit", "m_edit_font_size", 5);
    std::string pageFile = GetProfileString("edit", "edit123", kDefaultPageName);
    // A stored name that breaks the single-name rule is replaced, so the dialog never opens with a
    // name that OK would refuse.
    if (!IsSingleFolderName(pageFile))
        pageFile = kDefaultPageName;
    std::string folder = GetProfileString("edit", "edit124", kDefaultOutputFolder);
    if (!IsSingleFolderName(folder))
        folder = kDefaultOutputFolder;
    const std::string prefix = GetProfileString("edit", "edit125", "");
    const std::string title = GetProfileString("edit", "edit126", "タイトル");

    // 5. Check boxes on every face, so OK writes back what was stored.
    for (const CheckKey& c : kChecks)
        CheckDlgButton(c.id, GetProfileInt("check", c.key, c.def) ? BST_CHECKED : BST_UNCHECKED);
    // Disables the rotation buttons when the square box was stored checked.
    OnCheckSquare();

    // 6. Radio groups from their codes; a code out of range checks none.
    for (const RadioGroup* g : {&kSharpness, &kContrast, &kRotation}) {
        // The stored code picks a button by its offset from firstCode. A code outside the group
        // matches no index, so every button stays unchecked and WriteProfile leaves that key as it
        // was.
        const int code = GetProfileInt("radio", g->key, g->defaultCode);
        int index = 0;
        for (int id : g->ids) {
            CheckDlgButton(id, code - g->firstCode == index ? BST_CHECKED : BST_UNCHECKED);
            ++index;
        }
    }

    // 7. Sliders, divisor and texts.
    SetSlider(IDC_SET_ROW_SLIDER, 1, 20, perRow);
    // Columns run 1..20, the gap 0..25 and quality steps 1..10 (10..100 once multiplied by 10 in
    // GetResizeSettings).
    SetSlider(IDC_SET_GAP_SLIDER, 0, 25, gap);
    SetInt(IDC_SET_CAPTION_DIVISOR, divisor);
    SetDlgItemText(IDC_SET_PAGE_FILE, pageFile);
    SetDlgItemText(IDC_SET_FOLDER, folder);
    SetDlgItemText(IDC_SET_PREFIX, prefix);
    SetDlgItemText(IDC_SET_PAGE_TITLE, title);
    SetSlider(IDC_SET_QUALITY_SLIDER, 1, 10, qualityStep);

    // 8. The face.
    SetSlider(IDC_SET_SIZE_SLIDER, 1, DesktopWidth() / 10, sizeStep);
    ApplyFace();
    // OK starts disabled when the page name or the folder name is empty.
    UpdateOkButton();
    return TRUE;
}

void CResizeSettingsDlg::ApplyFace()
{
    // Faces outside 1..5 keep the template's title, controls and size.
    if (m_face < 1 || m_face > 5)
        return;
    SetWindowText(kFaceCaptions[m_face]);
    for (const FaceItem& item : kFaceItems)
        ShowItem(item.id, item.faces[m_face]);
    // Faces 2 and 3 share the name group; its labels and extension switch between an HTML page and
    // a JPEG image.
    if (m_face == 3) {
        SetDlgItemText(IDC_SET_HTML_GROUP, "まとめ画像設定");
        SetDlgItemText(IDC_SET_PAGE_FILE_LABEL, "Jpegファイル名");
        SetDlgItemText(IDC_SET_PAGE_FILE_EXT, ".jpg");
        SetDlgItemText(IDC_SET_OPEN_RESULT, "リサイズ画像を並べたJpeg画像を表示");
    } else if (m_face == 2) {
        SetDlgItemText(IDC_SET_HTML_GROUP, "HTML設定");
        SetDlgItemText(IDC_SET_PAGE_FILE_LABEL, "HTMLファイル名");
        SetDlgItemText(IDC_SET_PAGE_FILE_EXT, ".htm");
        SetDlgItemText(IDC_SET_OPEN_RESULT, "リサイズ画像を並べたHTMLを表示");
    }
    SetDlgItemText(IDC_SET_OPEN_FOLDER,
                   m_face == 5 ? "画像を保存したフォルダを表示する。" : "リサイズ画像を保存したフォルダを表示");
    // The new-window box follows the link box here only on face 2, the one face that shows both.
    if (m_face == 2)
        EnableItem(IDC_SET_LINK_NEW_WINDOW, IsDlgButtonChecked(IDC_SET_LINK) == BST_CHECKED);

    // Narrow the dialog to the columns this face shows; OK and Cancel keep
    // to its bottom right corner.
    const int width = kFaceWidth[m_face];
    // Both buttons are 50 x 14 DLU at y 243, with 7 DLU between them and after Cancel. On face 5,
    // 214 wide, OK spans 100..150 and Cancel 157..207.
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->MoveWindow(DluToPixelX(width - 114), DluToPixelY(243), DluToPixelX(50), DluToPixelY(14));
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->MoveWindow(DluToPixelX(width - 57), DluToPixelY(243), DluToPixelX(50), DluToPixelY(14));
    // Dialogs keep the template's size fixed; the face sets its own.
    if (m_hWnd)
        m_hWnd->setFixedSize(DluToPixelX(width), DluToPixelY(kDialogHeight));
}

void CResizeSettingsDlg::OnOK()
{
    // The exchange first: a refused value leaves the dialog open and the
    // profile as it was.
    if (!UpdateData(TRUE))
        return;
    // The profile is written from the controls rather than the members, except for the paper code.
    WriteProfile();
    EndDialog(IDOK);
}

void CResizeSettingsDlg::WriteProfile()
{
    // Held for the whole function, around every write below.
    const ProfileWriteBatch batch;
    WriteProfileInt("slider", "slider1value", SliderPos(IDC_SET_SIZE_SLIDER));
    WriteProfileInt("edit", "pixel_width", TextInt(IDC_SET_PAPER_PX_W));
    WriteProfileInt("edit", "pixel_length", TextInt(IDC_SET_PAPER_PX_H));
    WriteProfileInt("edit", "m_edit_font_size", TextInt(IDC_SET_CAPTION_DIVISOR));
    WriteProfileInt("slider", "slider2value", SliderPos(IDC_SET_ROW_SLIDER));
    WriteProfileInt("slider", "slider3value", SliderPos(IDC_SET_QUALITY_SLIDER));
    WriteProfileInt("slider", "slider5value", SliderPos(IDC_SET_GAP_SLIDER));
    WriteProfileString("edit", "edit123", GetDlgItemTextString(IDC_SET_PAGE_FILE));
    WriteProfileString("edit", "edit124", GetDlgItemTextString(IDC_SET_FOLDER));
    WriteProfileString("edit", "edit125", GetDlgItemTextString(IDC_SET_PREFIX));
    WriteProfileString("edit", "edit126", GetDlgItemTextString(IDC_SET_PAGE_TITLE));
    for (const CheckKey& c : kChecks)
        WriteProfileInt("check", c.key, IsDlgButtonChecked(c.id) == BST_CHECKED ? 1 : 0);
    for (const RadioGroup* g : {&kSharpness, &kContrast, &kRotation}) {
        int index = 0;
        for (int id : g->ids) {
            // Only the first checked button is written; a group with none checked writes nothing
            // and keeps its stored code.
            if (IsDlgButtonChecked(id) == BST_CHECKED) {
                WriteProfileInt("radio", g->key, g->firstCode + index);
                break;
            }
            ++index;
        }
    }
    // m_paper_code changes only through the preset buttons and OnInitDialog, so typed pixel sizes
    // never alter it.
    WriteProfileInt("radio", "youshi", m_paper_code);
}

LayoutSettings CResizeSettingsDlg::GetLayoutSettings() const
{
    // Copies the members last filled by the exchange in OnOK, so these are the accepted values
    // once the dialog ends with IDOK.
    LayoutSettings s;
    s.folder_name = m_folder_name;
    s.name_prefix = m_name_prefix;
    s.open_folder = m_open_folder;
    s.caption_divisor = m_caption_divisor;
    s.paper_print_width = m_paper_print_width;
    s.paper_print_height = m_paper_print_height;
    s.paper_pixel_width = m_paper_pixel_width;
    s.paper_pixel_height = m_paper_pixel_height;
    s.frame_print_width = m_frame_print_width;
    s.frame_pixel_width = m_frame_pixel_width;
    s.frame_print_height = m_frame_print_height;
    s.frame_pixel_height = m_frame_pixel_height;
    return s;
}

ResizeSettings CResizeSettingsDlg::GetResizeSettings(bool resizeOnly) const
{
    ResizeSettings s;
    // The size slider counts tens of pixels: step 64 gives 640.
    s.size = m_size_step * 10;
    s.per_row = m_per_row;
    s.page_file_name = m_page_file_name;
    s.page_title = m_page_title;
    s.folder_name = m_folder_name;
    s.name_prefix = m_name_prefix;
    s.gap = m_gap;
    s.link_new_window = m_link_new_window;
    s.link_images = m_link_images;
    // For a plain resize the processing choices are dropped: quality is fixed at 80, and sharpen,
    // contrast, rotation and square at 0. Otherwise quality step 8 gives 80.
    s.quality = resizeOnly ? 80 : m_quality_step * 10;
    s.sharpen_choice = resizeOnly ? 0 : m_sharpen_choice;
    s.contrast_choice = resizeOnly ? 0 : m_contrast_choice;
    s.rotate_choice = resizeOnly ? 0 : m_rotate_choice;
    s.make_square = resizeOnly ? 0 : m_make_square;
    s.alt_names = m_alt_names;
    s.embed_size = m_embed_size;
    s.open_folder = m_open_folder;
    s.open_result = m_open_result;
    return s;
}

// ---- paper presets ---------------------------------------------------------

void CResizeSettingsDlg::ShowPaperMillimetres(int code)
{
    // Checks the matching radio and writes the millimetres, touching neither the pixel sizes nor
    // the resolution.
    const PaperPreset* p = FindPaper(code);
    if (!p)
        return;
    for (const PaperPreset& q : kPapers)
        CheckDlgButton(q.radio, q.code == code ? BST_CHECKED : BST_UNCHECKED);
    SetInt(IDC_SET_PAPER_MM_W, p->mmWidth);
    SetInt(IDC_SET_PAPER_MM_H, p->mmHeight);
}

void CResizeSettingsDlg::SetPaperPreset(int code)
{
    const PaperPreset* p = FindPaper(code);
    if (!p)
        return;
    // The millimetres go in before the pixel width, so that width's change handler scales the
    // height and frame pixels by the new paper. For L this gives 89 × 3000 / 127 = 2102.4, so
    // 2102.
    m_paper_code = code;
    SetInt(IDC_SET_PAPER_MM_W, p->mmWidth);
    SetInt(IDC_SET_PAPER_MM_H, p->mmHeight);
    // The resolution the preset width was made for; the pixel-width handler that follows
    // recomputes it from the fields.
    SetDlgItemText(IDC_SET_DPI, "600");
    SetInt(IDC_SET_PAPER_PX_W, p->pixelWidth);
}

void CResizeSettingsDlg::OnPaperL() { SetPaperPreset(8); }
void CResizeSettingsDlg::OnPaper2L() { SetPaperPreset(9); }
void CResizeSettingsDlg::OnPaperA4() { SetPaperPreset(20); }

// ---- recalculation -------------------------------------------------------

void CResizeSettingsDlg::UpdateResolution()
{
    const int pw = TextInt(IDC_SET_PAPER_MM_W);
    const int xw = TextInt(IDC_SET_PAPER_PX_W);
    // Dots per inch as pixels over inches, with the millimetres read as an int. 4205 px over 178
    // mm (7.008 in) gives 600.04, so 600; a millimetre field of 0 gives 0.
    SetInt(IDC_SET_DPI, TruncInt(xw / (pw * kInchPerMm)));
}

void CResizeSettingsDlg::UpdateFramePixels(int frameMmId, int framePxId)
{
    const int pw = TextInt(IDC_SET_PAPER_MM_W);
    const int xw = TextInt(IDC_SET_PAPER_PX_W);
    // Frame pixels keep the paper's pixels per millimetre: 3000 px over 127 mm for a 30 mm frame
    // gives 708.66, so 708. A paper width of 0 gives 0.
    SetInt(framePxId, TruncInt(static_cast<double>(xw) / pw * TextDouble(frameMmId)));
}

void CResizeSettingsDlg::UpdateFramePixels()
{
    UpdateFramePixels(IDC_SET_FRAME_MM_W, IDC_SET_FRAME_PX_W);
    UpdateFramePixels(IDC_SET_FRAME_MM_H, IDC_SET_FRAME_PX_H);
}

void CResizeSettingsDlg::FollowPaperPixels(bool width)
{
    // The flags stop the recursion. Setting the other pixel field below runs its handler, which
    // finds this flag set and only updates the resolution.
    int& running = width ? m_in_width_change : m_in_height_change;
    const int& otherRunning = width ? m_in_height_change : m_in_width_change;
    running = 1;
    UpdateResolution();
    if (!otherRunning) {
        const int mm = TextInt(width ? IDC_SET_PAPER_MM_W : IDC_SET_PAPER_MM_H);
        const int otherMm = TextInt(width ? IDC_SET_PAPER_MM_H : IDC_SET_PAPER_MM_W);
        const int typed = TextInt(width ? IDC_SET_PAPER_PX_W : IDC_SET_PAPER_PX_H);
        // Keeps the paper's millimetre ratio: typing 4205 wide on 2L gives 127 × 4205 / 178 =
        // 3000.2, so 3000 high.
        SetInt(width ? IDC_SET_PAPER_PX_H : IDC_SET_PAPER_PX_W, TruncInt(static_cast<double>(otherMm) * typed / mm));
        UpdateFramePixels();
    }
    running = 0;
}

void CResizeSettingsDlg::OnChangePaperPixelWidth() { FollowPaperPixels(true); }
void CResizeSettingsDlg::OnChangePaperPixelHeight() { FollowPaperPixels(false); }

void CResizeSettingsDlg::OnChangeFrameWidthMm()
{
    UpdateResolution();
    // Only the changed dimension's frame pixels are recomputed.
    UpdateFramePixels(IDC_SET_FRAME_MM_W, IDC_SET_FRAME_PX_W);
}

void CResizeSettingsDlg::OnChangeFrameHeightMm()
{
    UpdateResolution();
    UpdateFramePixels(IDC_SET_FRAME_MM_H, IDC_SET_FRAME_PX_H);
}

// ---- enabling rules and echoes -------------------------------------------

void CResizeSettingsDlg::UpdateOkButton()
{
    // Checked on every face, though faces 1, 4 and 5 hide the page-name field; OnInitDialog's
    // fallback keeps that field non-empty.
    const bool ok = !GetDlgItemTextString(IDC_SET_PAGE_FILE).empty() && !GetDlgItemTextString(IDC_SET_FOLDER).empty();
    EnableItem(IDOK, ok);
}

void CResizeSettingsDlg::OnChangeHtmlName() { UpdateOkButton(); }
void CResizeSettingsDlg::OnChangeFolderName() { UpdateOkButton(); }
// The prefix is not part of the rule; the call only re-checks the other two fields.
void CResizeSettingsDlg::OnChangePrefix() { UpdateOkButton(); }

void CResizeSettingsDlg::OnCheckLink()
{
    EnableItem(IDC_SET_LINK_NEW_WINDOW, IsDlgButtonChecked(IDC_SET_LINK) == BST_CHECKED);
}

void CResizeSettingsDlg::OnCheckSquare()
{
    // A squared image disables the rotation buttons.
    const bool enable = IsDlgButtonChecked(IDC_SET_SQUARE) != BST_CHECKED;
    for (int id : kRotation.ids)
        EnableItem(id, enable);
}

void CResizeSettingsDlg::OnCustomDrawSizeSlider(NMHDR*, LRESULT* pResult)
{
    // The size echo shows pixels (the step times 10); the other sliders echo their position as it
    // is.
    EchoSlider(IDC_SET_SIZE_SLIDER, IDC_SET_SIZE_ECHO, 10, pResult);
}

void CResizeSettingsDlg::OnCustomDrawColumnsSlider(NMHDR*, LRESULT* pResult)
{
    EchoSlider(IDC_SET_ROW_SLIDER, IDC_SET_ROW_ECHO, 1, pResult);
}

void CResizeSettingsDlg::OnCustomDrawGapSlider(NMHDR*, LRESULT* pResult)
{
    EchoSlider(IDC_SET_GAP_SLIDER, IDC_SET_GAP_ECHO, 1, pResult);
}

void CResizeSettingsDlg::OnCustomDrawQualitySlider(NMHDR*, LRESULT* pResult)
{
    EchoSlider(IDC_SET_QUALITY_SLIDER, IDC_SET_QUALITY_ECHO, 1, pResult);
}

// ---- control helpers -------------------------------------------------------

int CResizeSettingsDlg::TextInt(int id) const
{
    // At most 9 characters are read, so any number strtol reads fits an int. Text that starts with
    // no number gives 0, and text after the digits is ignored.
    const std::string text = GetDlgItemTextString(id).substr(0, 9);
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

double CResizeSettingsDlg::TextDouble(int id) const
{
    const std::string text = GetDlgItemTextString(id);
    size_t i = 0;
    // Leading spaces, tabs and one '+' are skipped, because from_chars accepts none of them. A
    // failed parse gives 0, and text after the number is ignored.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    double v = 0.0;
    const char* begin = text.data() + i;
    if (i < text.size() && text[i] == '+')
        ++begin;
    const auto r = std::from_chars(begin, text.data() + text.size(), v);
    return r.ec == std::errc() ? v : 0.0;
}

void CResizeSettingsDlg::SetInt(int id, int value) { SetDlgItemText(id, std::to_string(value)); }

int CResizeSettingsDlg::SliderPos(int id) const
{
    const auto* slider = dynamic_cast<const CSliderCtrl*>(GetDlgItem(id));
    // 0 when the control is missing or is no slider.
    return slider ? slider->GetPos() : 0;
}

void CResizeSettingsDlg::SetSlider(int id, int low, int high, int pos)
{
    if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(id))) {
        // The range is set before the position, so the position is placed on the new range.
        slider->SetRange(low, high, TRUE);
        slider->SetPos(pos);
    }
}

void CResizeSettingsDlg::EchoSlider(int sliderId, int echoId, int factor, LRESULT* pResult)
{
    SetInt(echoId, SliderPos(sliderId) * factor);
    // A null pResult is allowed; 0 asks for the default drawing.
    if (pResult)
        *pResult = 0;
}

void CResizeSettingsDlg::ShowItem(int id, bool show)
{
    // Ids with no control on the template are skipped.
    if (CWnd* w = GetDlgItem(id))
        w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CResizeSettingsDlg::EnableItem(int id, bool enable)
{
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(enable ? TRUE : FALSE);
}
