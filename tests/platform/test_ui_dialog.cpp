// A dialog built from a template: data exchange, validation, notifications
// and the test driver.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <iterator>

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Ui.h"
#include "tests/support/UiDriver.h"

namespace {

constexpr UINT kSampleDlg = 9100;

// Items with id -1 are labels that no code refers to. WS_GROUP on radio 1059 opens the radio group
// and WS_GROUP on the combo closes it. The combo's last field lists its entries separated by "\n".
const DlgItemTemplate kSampleItems[] = {
    {DLG_LTEXT, "回数", -1, 7, 9, 30, 8},
    {DLG_EDIT, "", 1001, 40, 7, 40, 12, WS_TABSTOP | WS_BORDER},
    {DLG_EDIT, "", 1002, 40, 23, 40, 12, WS_TABSTOP | WS_BORDER},
    {DLG_EDIT, "", 1003, 40, 39, 80, 12, WS_TABSTOP | WS_BORDER},
    {DLG_SLIDER, "", 1066, 7, 55, 120, 15, TBS_AUTOTICKS | WS_TABSTOP},
    {DLG_EDIT, "", 1055, 130, 55, 30, 12, ES_RIGHT | ES_READONLY | WS_BORDER},
    {DLG_CHECKBOX, "プレビュー", 1192, 7, 74, 60, 10, WS_TABSTOP},
    {DLG_GROUPBOX, "方向", -1, 7, 86, 120, 30},
    {DLG_RADIO, "横", 1059, 12, 98, 30, 10, WS_GROUP | WS_TABSTOP},
    {DLG_RADIO, "縦", 1060, 45, 98, 30, 10},
    {DLG_RADIO, "両方", 1061, 80, 98, 40, 10},
    {DLG_COMBO, "", 1200, 7, 120, 60, 60, CBS_DROPDOWNLIST | WS_GROUP | WS_TABSTOP, "赤\n緑\n青"},
    {DLG_FRAME, "", 1063, 170, 7, 117, 107},
    {DLG_DEFPUSHBUTTON, "OK", IDOK, 180, 140, 50, 14, WS_GROUP | WS_TABSTOP},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", IDCANCEL, 237, 140, 50, 14, WS_TABSTOP},
};

constexpr UINT kMinchoDlg = 9101;

// The second template reuses the same items but names its own face and 12-point size. The first
// names none, and ControlsUseTheTemplatesFont expects 12-pixel "MS Pゴシック" for it.
const DialogTemplate kTemplates[] = {
    {kSampleDlg, "サンプル", 300, 160, kSampleItems, std::size(kSampleItems)},
    {kMinchoDlg, "明朝", 300, 160, kSampleItems, std::size(kSampleItems), "ＭＳ 明朝", 12},
};
const DialogTemplateTable kTable(kTemplates, std::size(kTemplates));

class CSampleDlg : public CDialog {
public:
    CSampleDlg() : CDialog(kSampleDlg) {}

    // Start values that DoDataExchange loads into the controls: m_choice 2 checks the third radio,
    // 1061, and m_color 1 selects "緑".
    int m_count = 3;
    double m_ratio = 1.25;
    std::string m_name = "見本";
    int m_level = 0;
    int m_flag = 1;
    int m_choice = 2;
    int m_color = 1;
    CSliderCtrl m_slider;

    // Counters and a probe that the tests read to see which handlers ran and what OnInitDialog
    // saw.
    int customDraws = 0;
    int countChanges = 0;
    int clicks1060 = 0;
    int paints = 0;
    // -99 can never be a slider position, so it tells "OnInitDialog never ran" apart from a real
    // position of 0.
    int initSeenPos = -99;

    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        // DDX_Control attaches m_slider before DDX_Slider uses the same control, and before
        // OnInitDialog calls GetPos and SetRange on m_slider.
        DDX_Control(pDX, 1066, m_slider);
        DDX_Text(pDX, 1001, m_count);
        // Each DDV check follows its DDX. On failure it shows one message and leaves the dialog
        // open with the focus on that edit and its text selected, as
        // ValidationFailureKeepsTheDialogOpenWithTheExactMessage checks.
        DDV_MinMaxInt(pDX, m_count, 1, 10);
        DDX_Text(pDX, 1002, m_ratio);
        DDV_MinMaxDouble(pDX, m_ratio, 0.5, 2.5);
        DDX_Text(pDX, 1003, m_name);
        DDX_Slider(pDX, 1066, m_level);
        DDX_Check(pDX, 1192, m_flag);
        // The index counts from 1059 through the group that ends at the next WS_GROUP item, so
        // 1060 is index 1. When no button is checked the index is -1, and -1 also loads as none
        // checked.
        DDX_Radio(pDX, 1059, m_choice);
        DDX_CBIndex(pDX, 1200, m_color);
    }
    BOOL OnInitDialog() override
    {
        // The base call loads the members first, so the slider already holds m_level 0 here.
        // SetRange(1, 5) then raises the position to 1, which is what the first test reads.
        CDialog::OnInitDialog();
        initSeenPos = m_slider.GetPos();
        m_slider.SetRange(1, 5, TRUE);
        return TRUE;
    }
    void OnCustomDrawSlider(NMHDR*, LRESULT* pResult)
    {
        ++customDraws;
        // Echoes the slider position into read-only edit 1055 on each custom draw. The test sees
        // "4" there right after SetSliderPos(4).
        SetDlgItemText(1055, std::to_string(m_slider.GetPos()));
        *pResult = 0;
    }
    void OnChangeCount() { ++countChanges; }
    void OnClick1060() { ++clicks1060; }
    void OnPaint()
    {
        // Painting through CPaintDC is followed by a second UpdateWindow that finds nothing to
        // paint, as ModelessCreateInvalidateAndDestroy checks.
        CPaintDC dc(this);
        ++paints;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSampleDlg, CDialog)
    ON_NOTIFY(NM_CUSTOMDRAW, 1066, OnCustomDrawSlider)
    ON_EN_CHANGE(1001, OnChangeCount)
    ON_BN_CLICKED(1060, OnClick1060)
    ON_WM_PAINT()
END_MESSAGE_MAP()

std::string FocusedText()
{
    CWnd* f = CWnd::GetFocus();
    // With no focused window it returns the marker text "<no focus>" instead of dereferencing
    // null.
    return f ? f->GetWindowTextString() : std::string("<no focus>");
}

TEST(UiDialog, LoadsBeforeInitRangesAndSavesOnOK)
{
    UiDriver ui;
    CSampleDlg dlg;
    bool ran = false;
    ui.OnDialog(kSampleDlg, [&](CDialog& d) {
        ran = true;
        EXPECT_EQ(&d, &dlg);
        EXPECT_TRUE(d.IsWindowVisible());
        EXPECT_EQ(UiDriver::Text(d, 1001), "3");
        EXPECT_EQ(UiDriver::Text(d, 1002), "1.25");
        EXPECT_EQ(UiDriver::Text(d, 1003), "見本");
        // Loaded with 0 before the range 1..5 was set: shows 1.
        EXPECT_EQ(dlg.initSeenPos, 0);
        EXPECT_EQ(dlg.m_slider.GetPos(), 1);
        // The first redraw of the slider echoed its position.
        EXPECT_GE(dlg.customDraws, 1);
        EXPECT_EQ(UiDriver::Text(d, 1055), "1");
        EXPECT_EQ(d.IsDlgButtonChecked(1192), 1u);
        EXPECT_EQ(d.GetCheckedRadioButton(1059, 1061), 1061);
        // Combo index 1 is "緑", from m_color 1.
        EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(1200))->GetCurSel(), 1);

        UiDriver::SetText(d, 1001, "7");
        UiDriver::SetText(d, 1002, "2.5");
        UiDriver::SetText(d, 1003, "別名");
        UiDriver::SetSliderPos(d, 1066, 4);
        EXPECT_EQ(UiDriver::Text(d, 1055), "4");
        // 1192 starts checked (m_flag 1), so this click unchecks it and m_flag saves as 0.
        // Clicking 1060 gives m_choice 1 and fires OnClick1060 once.
        UiDriver::Click(d, 1192);
        UiDriver::Click(d, 1060);
        UiDriver::SelectCombo(d, 1200, 2);
        UiDriver::PressOK(d);
        EXPECT_FALSE(dlg.IsModalRunning());
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(ran);
    EXPECT_EQ(dlg.m_count, 7);
    EXPECT_EQ(dlg.m_ratio, 2.5);
    EXPECT_EQ(dlg.m_name, "別名");
    EXPECT_EQ(dlg.m_level, 4);
    EXPECT_EQ(dlg.m_flag, 0);
    EXPECT_EQ(dlg.m_choice, 1);
    EXPECT_EQ(dlg.m_color, 2);
    EXPECT_EQ(dlg.clicks1060, 1);
    // After DoModal returns, the dialog's window and the window attached through DDX_Control are
    // both gone.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_slider.m_hWnd, nullptr);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST(UiDialog, ValidationFailureKeepsTheDialogOpenWithTheExactMessage)
{
    struct Case {
        int id;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {1001, "12", "1 から 10 までの整数を入力してください。"},
        {1001, "0", "1 から 10 までの整数を入力してください。"},
        {1001, "abc", "整数を入力してください。"},
        {1001, "", "整数を入力してください。"},
        {1001, "4x", "整数を入力してください。"},
        {1002, "3", "0.5 から 2.5 までの数字を入力してください。"},
        {1002, "x1", "数字を入力してください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UiDriver ui;
        CSampleDlg dlg;
        ui.OnDialog(kSampleDlg, [&](CDialog& d) {
            UiDriver::SetText(d, c.id, c.text);
            UiDriver::PressOK(d);
            // Integer edits give the range message for well-formed numbers outside 1..10. Empty
            // text, letters and trailing junk such as "4x" give the "整数" message.
            ASSERT_EQ(ui.MessageTexts(), std::vector<std::string>{c.message});
            EXPECT_TRUE(dlg.IsModalRunning());
            EXPECT_TRUE(d.IsWindowVisible());
            // The offending edit has the focus with its text selected.
            auto* e = qobject_cast<QLineEdit*>(d.GetDlgItem(c.id)->m_hWnd);
            EXPECT_EQ(e->selectedText().toStdString(), std::string(c.text));
            EXPECT_EQ(FocusedText(), std::string(c.text));
            // Mended, OK closes it.
            UiDriver::SetText(d, c.id, "2");
            UiDriver::PressOK(d);
            // Still exactly one box: the mended OK saved without another message.
            EXPECT_EQ(ui.MessageBoxes().size(), 1u);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
}

TEST(UiDialog, CancelLeavesMembersAndUnansweredOrMissingDialogsEnd)
{
    {
        UiDriver ui;
        CSampleDlg dlg;
        ui.OnDialog(kSampleDlg, [](CDialog& d) {
            UiDriver::SetText(d, 1001, "9");
            UiDriver::PressCancel(d);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // Cancel skips saving, so the typed "9" never reaches m_count.
        EXPECT_EQ(dlg.m_count, 3);
    }
    {
        // Headless without any hook: cancelled at once, never waiting.
        CSampleDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    {
        CDialog missing(9999);
        // An id with no template in kTable makes DoModal return -1 without showing anything.
        EXPECT_EQ(missing.DoModal(), -1);
    }
    {
        // Escape and the close box cancel; Enter presses the default button.
        UiDriver ui;
        CSampleDlg dlg;
        // Closing the window through its close box ends the dialog as IDCANCEL.
        ui.OnDialog(kSampleDlg, [](CDialog& d) { d.m_hWnd->close(); });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ui.OnDialog(kSampleDlg, [](CDialog& d) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(d.m_hWnd, &enter);
        });
        // The same CSampleDlg runs DoModal again, each time with the hook set just before.
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // A disabled OK button: Enter does nothing and the dialog stays.
        ui.OnDialog(kSampleDlg, [](CDialog& d) {
            d.GetDlgItem(IDOK)->EnableWindow(FALSE);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(d.m_hWnd, &enter);
            EXPECT_TRUE(d.m_hWnd->isVisible());
            UiDriver::PressCancel(d);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

TEST(UiDialog, NumbersAndRadioIndexMinusOne)
{
    UiDriver ui;
    CSampleDlg dlg;
    dlg.m_ratio = 1.0 / 3.0;
    dlg.m_choice = -1;
    ui.OnDialog(kSampleDlg, [&](CDialog& d) {
        // 1/3 is shown with 15 significant digits.
        EXPECT_EQ(UiDriver::Text(d, 1002), "0.333333333333333");
        for (int id : {1059, 1060, 1061})
            EXPECT_EQ(d.IsDlgButtonChecked(id), 0u);
        UiDriver::SetText(d, 1002, " 0.75 ");
        // Both assignments fire EN_CHANGE on 1001. Only the last, " 10 ", is saved, and the upper
        // bound 10 is allowed.
        UiDriver::SetText(d, 1001, "-0");
        UiDriver::SetText(d, 1001, " 10 ");
        UiDriver::PressOK(d);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // With no radio checked, DDX_Radio saves -1 back.
    EXPECT_EQ(dlg.m_choice, -1);
    EXPECT_EQ(dlg.m_ratio, 0.75);
    EXPECT_EQ(dlg.m_count, 10);
    // Loading the member set the text (1), then two typed changes.
    EXPECT_EQ(dlg.countChanges, 3);
}

TEST(UiDialog, RadioGroupsAreExclusiveWithinTheirGroupOnly)
{
    UiDriver ui;
    CSampleDlg dlg;
    dlg.m_choice = 0;
    ui.OnDialog(kSampleDlg, [&](CDialog& d) {
        UiDriver::Click(d, 1061);
        EXPECT_EQ(d.GetCheckedRadioButton(1059, 1061), 1061);
        EXPECT_EQ(d.IsDlgButtonChecked(1059), 0u);
        UiDriver::Click(d, 1061);   // a second click keeps it checked
        EXPECT_EQ(d.IsDlgButtonChecked(1061), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(1192), 1u);   // another group is untouched
        // SetCheck does not clear the others (as the framework's buttons).
        static_cast<CButton*>(d.GetDlgItem(1059))->SetCheck(BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(1061), 1u);
        d.CheckRadioButton(1059, 1061, 1060);
        EXPECT_EQ(d.GetCheckedRadioButton(1059, 1061), 1060);
        EXPECT_EQ(d.IsDlgButtonChecked(1061), 0u);
        UiDriver::PressOK(d);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // CheckRadioButton moved the check to 1060, so m_choice saves 1. OnClick1060 never ran,
    // because only 1061 was clicked.
    EXPECT_EQ(dlg.m_choice, 1);
    EXPECT_EQ(dlg.clicks1060, 0);
}

TEST(UiDialog, PreviewStaticSizesFollowTheDialogUnits)
{
    // 9-point Gothic base units: 6 x 12.
    EXPECT_EQ(DluToPixelX(117), 176);
    // Y scales by 12/8: 107 * 1.5 = 160.5, rounded to 161. X scales by 6/4: 117 * 1.5 = 175.5,
    // rounded to 176.
    EXPECT_EQ(DluToPixelY(107), 161);
    EXPECT_EQ(DluToPixelX(1), 2);    // 1.5 rounds away from zero
    EXPECT_EQ(DluToPixelY(3), 5);    // 4.5
    // 136 * 6 / 4 = 204 exactly, with no rounding.
    EXPECT_EQ(DluToPixelX(136), 204);
    EXPECT_EQ(DluToPixelY(121), 182);   // 181.5

    UiDriver ui;
    CSampleDlg dlg;
    ui.OnDialog(kSampleDlg, [&](CDialog& d) {
        CRect client;
        d.GetClientRect(&client);
        EXPECT_EQ(client.Width(), DluToPixelX(300));
        EXPECT_EQ(client.Height(), DluToPixelY(160));
        CWnd* preview = d.GetDlgItem(1063);
        ASSERT_NE(preview, nullptr);
        CRect r;
        preview->GetClientRect(&r);
        // The frame item's client area is its template size of 117 x 107 dialog units in pixels,
        // with no border taken off.
        EXPECT_EQ(r, CRect(0, 0, 176, 161));
        CRect w;
        preview->GetWindowRect(&w);
        EXPECT_EQ(w.Width(), 176);
        EXPECT_EQ(w.Height(), 161);
        d.ScreenToClient(&w);
        EXPECT_EQ(w.left, DluToPixelX(170));
        EXPECT_EQ(w.top, DluToPixelY(7));
        // Its window context draws on its backing image of that size.
        CDC* dc = preview->GetDC();
        ASSERT_NE(dc, nullptr);
        dc->SetPixelV(175, 160, RGB(255, 0, 0));
        EXPECT_EQ(dc->GetPixel(175, 160), RGB(255, 0, 0));
        // 176 is one past the last column of the 176-pixel backing image, so reading it gives
        // CLR_INVALID.
        EXPECT_EQ(dc->GetPixel(176, 160), CLR_INVALID);
        preview->ReleaseDC(dc);
        EXPECT_EQ(preview->GetBackingBitmap()->Width(), 176);
        UiDriver::PressCancel(d);
    });
    dlg.DoModal();
}

TEST(UiDialog, ModelessCreateInvalidateAndDestroy)
{
    CSampleDlg dlg;
    // Create builds the dialog without showing it, yet the members are already loaded and
    // OnInitDialog has run, since the slider sits at 1.
    ASSERT_TRUE(dlg.Create(kSampleDlg));
    EXPECT_NE(dlg.m_hWnd, nullptr);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.m_slider.GetPos(), 1);
    // Invalidate leads to OnPaint: at once through UpdateWindow.
    const int before = dlg.paints;
    CRect one(0, 0, 1, 1);
    dlg.InvalidateRect(&one, FALSE);
    dlg.UpdateWindow();
    EXPECT_EQ(dlg.paints, before + 1);
    dlg.UpdateWindow();   // nothing invalid: no paint
    EXPECT_EQ(dlg.paints, before + 1);
    dlg.ShowWindow(SW_SHOW);
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.Invalidate();
    UiDriver::Pump();
    EXPECT_GT(dlg.paints, before + 1);
    // EndDialog on a modeless dialog only hides it. The window is removed by DestroyWindow.
    dlg.EndDialog(IDOK);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_slider.m_hWnd, nullptr);
}

// A dialog and its controls draw with the face and size its template
// names, as the drawing code serves that face, whatever the desktop's
// default face is.
TEST(UiDialog, ControlsUseTheTemplatesFont)
{
    const struct {
        UINT id;
        const char* face;
        int pixels;
    } cases[] = {{kSampleDlg, "MS Pゴシック", 12}, {kMinchoDlg, "ＭＳ 明朝", 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        CFont expected;
        // Pixels become tenths of a point at 96 pixels per inch: 12 * 72 / 96 * 10 = 90, which is
        // 9 points, and 16 gives 120.
        expected.CreatePointFont(c.pixels * 72 / 96 * 10, c.face, nullptr);
        // An empty mapped family would mean the face was not available, which would make the
        // comparisons below meaningless.
        ASSERT_FALSE(expected.MappedFamily().empty());
        CDialog dlg(c.id);
        ASSERT_TRUE(dlg.Create(c.id));
        for (QWidget* w : {dlg.m_hWnd, dlg.GetDlgItem(1001)->m_hWnd, dlg.GetDlgItem(1059)->m_hWnd}) {
            EXPECT_EQ(w->font().family().toStdString(), expected.MappedFamily());
            EXPECT_EQ(w->font().pixelSize(), c.pixels);
        }
        EXPECT_TRUE(dlg.DestroyWindow());
    }
}

}  // namespace
