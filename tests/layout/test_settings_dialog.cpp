// The settings dialog (template 205): faces, paper presets, recalculation,
// enabling rules, range checks and the profile, driven headless.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/VelmoraDoc.h"
#include "layout/ResizeSettingsDlg.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "tests/support/UiDriver.h"

namespace {

// Raised by every SetUp and by each case of the refusal test, so each profile app name is new and
// no value stored by one test or case is read by another.
int g_profileSerial = 0;

// Each test gets an empty profile, a message-box answerer that records texts, and a fresh
// CVelmoraDoc on which Run sets the dialog's face (5 is the layout face, 1 to 4 the batch faces).
class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh, empty profile for every test.
        SetProfileAppName("settings-dialog-test-" + std::to_string(++g_profileSerial));
        // Every box text is kept in messages for the refusal checks; answering IDOK lets the modal
        // loop go on instead of waiting for input.
        SetMessageBoxAnswerer([this](const std::string& text, const std::string&, UINT) {
            messages.push_back(text);
            return IDOK;
        });
        doc = std::make_unique<CVelmoraDoc>();
    }
    void TearDown() override
    {
        // Both hooks capture this fixture's members; clearing them keeps a later test from calling
        // into a destroyed fixture.
        SetModalDialogHook(nullptr);
        SetMessageBoxAnswerer(nullptr);
        doc.reset();
    }

    // Opens the dialog on a face; inside() runs while it is open.
    INT_PTR Run(int face, double frameW, double frameH, const std::function<void(CResizeSettingsDlg&)>& inside,
                CResizeSettingsDlg* keep = nullptr)
    {
        doc->m_settings_page = face;
        // The hook runs once the dialog is up, inside DoModal; inside must end the dialog by
        // clicking OK or Cancel. Capturing inside by reference holds because the hook is cleared
        // before Run returns.
        SetModalDialogHook([&](CDialog& d) { inside(static_cast<CResizeSettingsDlg&>(d)); });
        CResizeSettingsDlg local;
        // A caller-owned dialog outlives Run, so GetLayoutSettings or GetResizeSettings can be
        // read after DoModal has returned.
        CResizeSettingsDlg& dlg = keep ? *keep : local;
        // Frame print sizes go in before DoModal so the dialog shows them and derives their pixels
        // from the paper.
        dlg.m_frame_print_width = frameW;
        dlg.m_frame_print_height = frameH;
        // IDOK or IDCANCEL, whichever button the inside callback clicked last.
        const INT_PTR r = dlg.DoModal();
        SetModalDialogHook(nullptr);
        return r;
    }

    static std::string Text(CWnd& dlg, int id) { return dlg.GetDlgItemTextString(id); }
    static bool Visible(CWnd& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowVisible(); }
    static bool Enabled(CWnd& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowEnabled(); }
    // Only BST_CHECKED counts, so an indeterminate state reads as unchecked.
    static bool Checked(CWnd& dlg, int id) { return dlg.IsDlgButtonChecked(id) == BST_CHECKED; }
    static void Click(CWnd& dlg, int id) { ClickDlgButton(&dlg, id); }

    std::unique_ptr<CVelmoraDoc> doc;
    std::vector<std::string> messages;
};

TEST_F(SettingsDialogTest, LayoutFaceOpensWithLPaperDefaults)
{
    bool ran = false;
    Run(5, 30.0, 20.0, [&](CResizeSettingsDlg& d) {
        ran = true;
        std::string caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption, "レイアウト設定");
        EXPECT_TRUE(Checked(d, IDC_SET_PAPER_L));
        EXPECT_FALSE(Checked(d, IDC_SET_PAPER_2L));
        // Without a stored profile the L preset is used: 127 x 89 mm at 3000 x 2102 px, which is
        // 600 dpi.
        EXPECT_EQ(Text(d, IDC_SET_PAPER_MM_W), "127");
        EXPECT_EQ(Text(d, IDC_SET_PAPER_MM_H), "89");
        EXPECT_EQ(Text(d, IDC_SET_PAPER_PX_W), "3000");
        EXPECT_EQ(Text(d, IDC_SET_PAPER_PX_H), "2102");
        EXPECT_EQ(Text(d, IDC_SET_DPI), "600");
        EXPECT_EQ(Text(d, IDC_SET_FRAME_MM_W), "30");
        EXPECT_EQ(Text(d, IDC_SET_FRAME_MM_H), "20");
        // Frame pixels are truncated: 3000 / 127 * 30 = 708.66 gives 708, and 3000 / 127 * 20 =
        // 472.44 gives 472.
        EXPECT_EQ(Text(d, IDC_SET_FRAME_PX_W), "708");
        EXPECT_EQ(Text(d, IDC_SET_FRAME_PX_H), "472");
        EXPECT_EQ(Text(d, IDC_SET_FOLDER), "レイアウト");
        EXPECT_TRUE(Visible(d, IDC_SET_FOLDER));
        EXPECT_TRUE(Enabled(d, IDOK));
        // The batch groups and the never-shown controls are hidden.
        for (int id : {IDC_SET_SIZE_SLIDER, IDC_SET_QUALITY_SLIDER, IDC_SET_PAGE_FILE, IDC_SET_SHARP_0,
                       IDC_SET_OPEN_FOLDER, IDC_SET_CAPTION_DIVISOR, IDC_SET_PREFIX, IDC_SET_SHARP_2})
            EXPECT_FALSE(Visible(d, id)) << id;
        // Stored values are carried by hidden controls all the same.
        EXPECT_TRUE(Checked(d, IDC_SET_OPEN_FOLDER));
        EXPECT_EQ(Text(d, IDC_SET_CAPTION_DIVISOR), "5");
        Click(d, IDOK);
    });
    EXPECT_TRUE(ran);
}

TEST_F(SettingsDialogTest, RecalculationFollowsEditsAndPresets)
{
    Run(5, 30.0, 20.0, [&](CResizeSettingsDlg& d) {
        // Paper height typed: the width follows from the print ratio.
        d.SetDlgItemText(IDC_SET_PAPER_PX_H, "3000");
        // The width follows the L ratio: 3000 * 127 / 89 = 4280.9 gives 4280; dpi is 4280 / 127 *
        // 25.4 = 856.
        EXPECT_EQ(Text(d, IDC_SET_PAPER_PX_W), "4280");
        EXPECT_EQ(Text(d, IDC_SET_DPI), "856");
        // 4280 / 127 * 30 = 1011.02 gives 1011, and 4280 / 127 * 20 = 674.0 gives 674.
        EXPECT_EQ(Text(d, IDC_SET_FRAME_PX_W), "1011");
        EXPECT_EQ(Text(d, IDC_SET_FRAME_PX_H), "674");
        // The typed height is not rewritten by the width it caused.
        EXPECT_EQ(Text(d, IDC_SET_PAPER_PX_H), "3000");

        // Paper width typed.
        Click(d, IDC_SET_PAPER_L);
        d.SetDlgItemText(IDC_SET_PAPER_PX_W, "6000");
        // 6000 * 89 / 127 = 4204.7 gives 4204; 6000 / 127 * 25.4 = 1200 dpi; frame 1417.3 and
        // 944.9 truncate to 1417 and 944.
        EXPECT_EQ(Text(d, IDC_SET_PAPER_PX_H), "4204");
        EXPECT_EQ(Text(d, IDC_SET_DPI), "1200");
        EXPECT_EQ(Text(d, IDC_SET_FRAME_PX_W), "1417");
        EXPECT_EQ(Text(d, IDC_SET_FRAME_PX_H), "944");

        // Presets.
        struct Preset { int button; const char* mmW; const char* mmH; const char* pxW; const char* pxH; };
        const Preset presets[] = {
            {IDC_SET_PAPER_2L, "178", "127", "4205", "3000"},
            {IDC_SET_PAPER_A4, "297", "210", "7016", "4960"},
            {IDC_SET_PAPER_L, "127", "89", "3000", "2102"},
        };
        for (const Preset& p : presets) {
            Click(d, p.button);
            EXPECT_EQ(Text(d, IDC_SET_PAPER_MM_W), p.mmW);
            EXPECT_EQ(Text(d, IDC_SET_PAPER_MM_H), p.mmH);
            EXPECT_EQ(Text(d, IDC_SET_PAPER_PX_W), p.pxW);
            EXPECT_EQ(Text(d, IDC_SET_PAPER_PX_H), p.pxH);
            // The pixels of every preset work out to 600 dpi, e.g. 7016 / 297 * 25.4 = 600.0, so
            // each click resets the dpi shown.
            EXPECT_EQ(Text(d, IDC_SET_DPI), "600");
        }

        // A decimal frame size on A4.
        Click(d, IDC_SET_PAPER_A4);
        d.SetDlgItemText(IDC_SET_FRAME_MM_W, "30.5");
        // On A4, 7016 / 297 * 30.5 = 720.5 gives 720, and 20 mm gives 472.45, so 472.
        EXPECT_EQ(Text(d, IDC_SET_FRAME_PX_W), "720");
        d.SetDlgItemText(IDC_SET_FRAME_MM_H, "20");
        EXPECT_EQ(Text(d, IDC_SET_FRAME_PX_H), "472");
        Click(d, IDCANCEL);
    });
}

TEST_F(SettingsDialogTest, OkWritesTheProfileAndTheRecord)
{
    // Declared outside Run so its settings can be read after DoModal returns.
    CResizeSettingsDlg dlg;
    const INT_PTR r = Run(5, 25.5, 40.0, [&](CResizeSettingsDlg& d) {
        Click(d, IDC_SET_PAPER_2L);
        d.SetDlgItemText(IDC_SET_FOLDER, "sheets");
        Click(d, IDOK);
    }, &dlg);
    ASSERT_EQ(r, IDOK);
    // OK writes the whole profile, including batch settings never shown on the layout face; 2L is
    // stored as 9 here and L as 8 in the unknown-code test.
    EXPECT_EQ(GetProfileInt("radio", "youshi", -1), 9);
    EXPECT_EQ(GetProfileInt("edit", "pixel_width", -1), 4205);
    EXPECT_EQ(GetProfileInt("edit", "pixel_length", -1), 3000);
    EXPECT_EQ(GetProfileInt("edit", "m_edit_font_size", -1), 5);
    EXPECT_EQ(GetProfileString("edit", "edit124", "?"), "sheets");
    EXPECT_EQ(GetProfileString("edit", "edit123", "?"), "image");
    EXPECT_EQ(GetProfileString("edit", "edit125", "?"), "");
    EXPECT_EQ(GetProfileString("edit", "edit126", "?"), "タイトル");
    EXPECT_EQ(GetProfileInt("slider", "slider1value", -1), 10);
    EXPECT_EQ(GetProfileInt("slider", "slider2value", -1), 5);
    EXPECT_EQ(GetProfileInt("slider", "slider3value", -1), 10);
    EXPECT_EQ(GetProfileInt("slider", "slider5value", -1), 5);
    // Defaults of check1 to check7 as written by an untouched OK.
    const int checks[] = {1, 1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(GetProfileInt("check", "check" + std::to_string(i + 1), -1), checks[i]) << i;
    EXPECT_EQ(GetProfileInt("radio", "sharpness", -1), 12);
    EXPECT_EQ(GetProfileInt("radio", "contrast", -1), 16);
    EXPECT_EQ(GetProfileInt("radio", "kaiten", -1), 5);

    const LayoutSettings s = dlg.GetLayoutSettings();
    EXPECT_EQ(s.folder_name, "sheets");
    EXPECT_EQ(s.open_folder, 1);
    EXPECT_EQ(s.caption_divisor, 5);
    EXPECT_EQ(s.paper_print_width, 178);
    EXPECT_EQ(s.paper_print_height, 127);
    EXPECT_EQ(s.paper_pixel_width, 4205);
    EXPECT_EQ(s.paper_pixel_height, 3000);
    EXPECT_DOUBLE_EQ(s.frame_print_width, 25.5);
    EXPECT_DOUBLE_EQ(s.frame_print_height, 40.0);
    EXPECT_EQ(s.frame_pixel_width, 602);    // trunc(4205 / 178 * 25.5)
    EXPECT_EQ(s.frame_pixel_height, 944);   // trunc(4205 / 178 * 40)

    // The next opening shows what was stored.
    Run(5, 25.5, 40.0, [&](CResizeSettingsDlg& d) {
        EXPECT_TRUE(Checked(d, IDC_SET_PAPER_2L));
        EXPECT_EQ(Text(d, IDC_SET_PAPER_PX_W), "4205");
        EXPECT_EQ(Text(d, IDC_SET_PAPER_PX_H), "3000");
        EXPECT_EQ(Text(d, IDC_SET_FOLDER), "sheets");
        // The decimal print size is kept as typed, not rounded to a whole millimetre.
        EXPECT_EQ(Text(d, IDC_SET_FRAME_MM_W), "25.5");
        Click(d, IDCANCEL);
    });
}

TEST_F(SettingsDialogTest, CancelAndRefusedValuesLeaveTheProfileAlone)
{
    // Cancel after edits.
    EXPECT_EQ(Run(5, 30.0, 20.0, [&](CResizeSettingsDlg& d) {
                  Click(d, IDC_SET_PAPER_A4);
                  d.SetDlgItemText(IDC_SET_FOLDER, "other");
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    // The -1 fallback shows Cancel wrote no key at all, even though edits were made.
    EXPECT_EQ(GetProfileInt("radio", "youshi", -1), -1);
    EXPECT_EQ(GetProfileString("edit", "edit124", "absent"), "absent");

    // A refused value keeps the dialog open with the framework's message and
    // writes nothing; Cancel then ends it.
    struct Case { int id; const char* text; const char* message; };
    const Case cases[] = {
        {IDC_SET_PAPER_PX_W, "9001", "1500 から 9000 までの整数を入力してください。"},
        // Typing a height moves the width too: a stored height is refused alone.
        {IDC_SET_PAPER_PX_H, nullptr, "890 から 8900 までの整数を入力してください。"},
        {IDC_SET_FRAME_MM_H, "4.5", "5 から 50 までの数字を入力してください。"},
        {IDC_SET_FRAME_MM_W, "abc", "数字を入力してください。"},
    };
    for (const Case& c : cases) {
        messages.clear();
        // A new profile per case, so the stored height of one case cannot reach another.
        SetProfileAppName("settings-dialog-test-" + std::to_string(++g_profileSerial));
        if (!c.text)
            WriteProfileInt("edit", "pixel_length", 880);
        bool stayedOpen = false;
        const INT_PTR r = Run(5, 30.0, 20.0, [&](CResizeSettingsDlg& d) {
            if (c.text)
                d.SetDlgItemText(c.id, c.text);
            Click(d, IDOK);
            // Still modal after OK means the value was refused and the dialog kept open for
            // correction.
            stayedOpen = d.IsModalRunning();
            Click(d, IDCANCEL);
        });
        EXPECT_EQ(r, IDCANCEL) << c.message;
        EXPECT_TRUE(stayedOpen) << c.message;
        ASSERT_EQ(messages.size(), 1u) << c.message;
        EXPECT_EQ(messages[0], c.message);
        // Neither the refused field nor any other key reached the profile.
        EXPECT_EQ(GetProfileInt("edit", "pixel_width", -1), -1) << c.message;
        EXPECT_EQ(GetProfileInt("radio", "youshi", -1), -1) << c.message;
    }
}

TEST_F(SettingsDialogTest, UnknownPaperCodeIsTakenAsL)
{
    // Code 3 is neither L nor a known preset; the dialog falls back to L and OK stores L's code 8.
    WriteProfileInt("radio", "youshi", 3);
    Run(5, 30.0, 20.0, [&](CResizeSettingsDlg& d) {
        EXPECT_TRUE(Checked(d, IDC_SET_PAPER_L));
        EXPECT_EQ(Text(d, IDC_SET_PAPER_MM_W), "127");
        EXPECT_EQ(Text(d, IDC_SET_DPI), "600");
        EXPECT_EQ(Text(d, IDC_SET_FRAME_PX_W), "708");
        Click(d, IDOK);
    });
    EXPECT_EQ(GetProfileInt("radio", "youshi", -1), 8);
}

TEST_F(SettingsDialogTest, BatchFacesPassOkWithTheirDefaults)
{
    struct Face { int face; const char* caption; bool html; bool title; };
    const Face faces[] = {
        {1, "リサイズして画像処理する", false, false},
        {2, "リサイズしてHTMLファイルを作る", true, true},
        {3, "リサイズして一枚の画像にまとめる", true, false},
        {4, "リサイズする", false, false},
    };
    for (const Face& f : faces) {
        CResizeSettingsDlg dlg;
        messages.clear();
        const INT_PTR r = Run(f.face, 0.0, 0.0, [&](CResizeSettingsDlg& d) {
            std::string caption;
            d.GetWindowText(caption);
            EXPECT_EQ(caption, f.caption);
            EXPECT_TRUE(Visible(d, IDC_SET_SIZE_SLIDER));
            EXPECT_EQ(Text(d, IDC_SET_SIZE_ECHO), "100");
            EXPECT_EQ(Visible(d, IDC_SET_PAGE_FILE), f.html);
            EXPECT_EQ(Visible(d, IDC_SET_PAGE_TITLE), f.title);
            EXPECT_EQ(Visible(d, IDC_SET_QUALITY_SLIDER), f.face != 4);
            Click(d, IDOK);
        }, &dlg);
        EXPECT_EQ(r, IDOK) << f.face;
        EXPECT_TRUE(messages.empty()) << f.face;
        // True only for face 4, the face without a quality slider, whose quality comes back as 80
        // instead of 100.
        const ResizeSettings s = dlg.GetResizeSettings(f.face == 4);
        EXPECT_EQ(s.size, 100);
        EXPECT_EQ(s.quality, f.face == 4 ? 80 : 100);
        EXPECT_EQ(s.per_row, 5);
        EXPECT_EQ(s.gap, 5);
        EXPECT_EQ(s.sharpen_choice, 0);
        EXPECT_EQ(s.page_file_name, "image");
    }
    // The montage face relabels the page controls.
    Run(3, 0.0, 0.0, [&](CResizeSettingsDlg& d) {
        // Face 3 builds one JPEG instead of a page, so the HTML group's labels and extension are
        // swapped.
        EXPECT_EQ(Text(d, IDC_SET_HTML_GROUP), "まとめ画像設定");
        EXPECT_EQ(Text(d, IDC_SET_PAGE_FILE_LABEL), "Jpegファイル名");
        EXPECT_EQ(Text(d, IDC_SET_PAGE_FILE_EXT), ".jpg");
        EXPECT_EQ(Text(d, IDC_SET_OPEN_RESULT), "リサイズ画像を並べたJpeg画像を表示");
        Click(d, IDCANCEL);
    });
}

// Each slider writes its position into its echo as it redraws: the size in
// steps of 10 pixels, the row count, the gap and the quality as they stand.
TEST_F(SettingsDialogTest, SlidersEchoTheirValues)
{
    struct Echo {
        int slider, echo, pos;
        const char* text;
    };
    const Echo echoes[] = {
        {IDC_SET_SIZE_SLIDER, IDC_SET_SIZE_ECHO, 1, "10"},     {IDC_SET_SIZE_SLIDER, IDC_SET_SIZE_ECHO, 37, "370"},
        {IDC_SET_ROW_SLIDER, IDC_SET_ROW_ECHO, 1, "1"},        {IDC_SET_ROW_SLIDER, IDC_SET_ROW_ECHO, 17, "17"},
        {IDC_SET_GAP_SLIDER, IDC_SET_GAP_ECHO, 0, "0"},        {IDC_SET_GAP_SLIDER, IDC_SET_GAP_ECHO, 23, "23"},
        {IDC_SET_QUALITY_SLIDER, IDC_SET_QUALITY_ECHO, 2, "2"}, {IDC_SET_QUALITY_SLIDER, IDC_SET_QUALITY_ECHO, 9, "9"},
    };
    Run(2, 0.0, 0.0, [&](CResizeSettingsDlg& d) {
        for (const Echo& e : echoes) {
            // Setting the position makes the slider redraw, which is when it writes its echo; the
            // size echo is the position times 10, the others the position itself.
            UiDriver::SetSliderPos(d, e.slider, e.pos);
            EXPECT_EQ(Text(d, e.echo), e.text) << "slider " << e.slider << " at " << e.pos;
        }
        Click(d, IDCANCEL);
    });
}

TEST_F(SettingsDialogTest, EnablingRules)
{
    // A stored rotation code 6 and a sharpness code 99 that matches no radio button.
    WriteProfileInt("radio", "kaiten", 6);
    WriteProfileInt("radio", "sharpness", 99);
    Run(2, 0.0, 0.0, [&](CResizeSettingsDlg& d) {
        EXPECT_TRUE(Enabled(d, IDOK));
        d.SetDlgItemText(IDC_SET_FOLDER, "");
        // An empty folder name disables OK, and so does an empty page file name below.
        EXPECT_FALSE(Enabled(d, IDOK));
        d.SetDlgItemText(IDC_SET_FOLDER, "out");
        EXPECT_TRUE(Enabled(d, IDOK));
        d.SetDlgItemText(IDC_SET_PAGE_FILE, "");
        EXPECT_FALSE(Enabled(d, IDOK));
        d.SetDlgItemText(IDC_SET_PAGE_FILE, "index");

        EXPECT_TRUE(Enabled(d, IDC_SET_LINK_NEW_WINDOW));
        // The link box starts checked; clearing it greys out the new-window option that depends on
        // it.
        Click(d, IDC_SET_LINK);
        EXPECT_FALSE(Checked(d, IDC_SET_LINK));
        EXPECT_FALSE(Enabled(d, IDC_SET_LINK_NEW_WINDOW));

        EXPECT_TRUE(Checked(d, IDC_SET_ROTATE_1));
        // Choosing the square crop greys out the whole rotation group.
        Click(d, IDC_SET_SQUARE);
        for (int id : {IDC_SET_ROTATE_0, IDC_SET_ROTATE_1, IDC_SET_ROTATE_2})
            EXPECT_FALSE(Enabled(d, id)) << id;
        // A stored code out of range checks none of the group.
        for (int id : {IDC_SET_SHARP_0, IDC_SET_SHARP_1, IDC_SET_SHARP_2, IDC_SET_SHARP_3})
            EXPECT_FALSE(Checked(d, id)) << id;
        Click(d, IDOK);
    });
    // A greyed-out group still writes its stored choice on OK.
    EXPECT_EQ(GetProfileInt("radio", "kaiten", -1), 6);      // written although greyed out
    EXPECT_EQ(GetProfileInt("radio", "sharpness", -1), 99);  // nothing written for an empty group
    // Compared with the defaults 1 and 0, check1 and check3 follow the link and square clicks.
    EXPECT_EQ(GetProfileInt("check", "check1", -1), 0);
    EXPECT_EQ(GetProfileInt("check", "check3", -1), 1);
    EXPECT_EQ(GetProfileString("edit", "edit123", "?"), "index");
}

} // namespace
