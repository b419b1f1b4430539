// The fill dialog: its first colour, the colour button (start colour,
// Cancel, OK and the stored colour), the swatch, the range checks of the
// width and length, values kept between showings, and the size edits
// following the document's flag.
#include <gtest/gtest.h>

#include "dialogs/texture/FillDlg.h"
#include "platform/sys/Profile.h"
#include "tests/support/UiDriver.h"

namespace {

// COLORREF keeps red in the low byte, so 0x000000FF is pure red, equal to RGB(255, 0, 0), and
// 0x00FFFFFF is white.
constexpr COLORREF kRed = 0x000000FF;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kOlive = RGB(128, 128, 0);

// The swatch's pixels at its corners and centre.
std::vector<COLORREF> SwatchPixels(CDialog& dlg)
{
    // 1058 is the control this helper reads as the swatch. If it is missing, the helper records a
    // nonfatal failure and returns an empty vector, so the caller's comparison with All(...) fails
    // instead of crashing.
    CWnd* swatch = dlg.GetDlgItem(1058);
    if (!swatch) {
        ADD_FAILURE() << "no swatch";
        return {};
    }
    CRect rc;
    swatch->GetClientRect(&rc);
    // Three samples are taken: the top-left pixel, the last pixel inside the client rectangle
    // (Width-1, Height-1), and the centre. For a 40 x 20 swatch these are (0,0), (39,19) and
    // (20,10). The DC is released before returning.
    CDC* dc = swatch->GetDC();
    std::vector<COLORREF> px = {dc->GetPixel(0, 0), dc->GetPixel(rc.Width() - 1, rc.Height() - 1),
                                dc->GetPixel(rc.Width() / 2, rc.Height() / 2)};
    swatch->ReleaseDC(dc);
    return px;
}

// Gives the expected samples for a swatch filled with one colour, in the same three-sample order
// SwatchPixels uses.
std::vector<COLORREF> All(COLORREF c) { return {c, c, c}; }

}  // namespace

// One dialog object shown twice, as the document keeps it.
TEST(FillDlg, ColourFirstRedThenTheStoredOne)
{
    // A freshly constructed dialog holds width and length 100 before its first showing.
    CFillDlg dlg;
    EXPECT_EQ(dlg.m_width, 100);
    EXPECT_EQ(dlg.m_length, 100);

    UiDriver ui;
    // Answers are used in queue order. The first colour dialog is cancelled and the second returns
    // blue. Both expect the colour dialog to open on white while the fill colour is red, so the
    // cancel does not move the starting colour.
    ui.AnswerColorDialog(std::nullopt, [](COLORREF initial) { EXPECT_EQ(initial, kWhite); });
    ui.AnswerColorDialog(kBlue, [](COLORREF initial) { EXPECT_EQ(initial, kWhite); });
    // The handler runs while dialog template 132 is open modally. It checks the live controls of d
    // together with the members of dlg.
    ui.OnDialog(132, [&](CDialog& d) {
        EXPECT_EQ(d.GetWindowTextString(), "塗りつぶし");
        EXPECT_EQ(dlg.m_color, kRed);
        EXPECT_EQ(SwatchPixels(d), All(kRed));
        EXPECT_EQ(UiDriver::Text(d, 1055), "100");
        EXPECT_EQ(UiDriver::Text(d, 1056), "100");
        EXPECT_TRUE(d.GetDlgItem(1055)->IsWindowEnabled());
        EXPECT_EQ(UiDriver::Text(d, 1057), "カラー設定");

        // Cancel in the colour dialog keeps the colour shown.
        UiDriver::Click(d, 1057);
        EXPECT_EQ(dlg.m_color, kRed);
        EXPECT_EQ(SwatchPixels(d), All(kRed));
        // The default of -1 tells apart a key that was never written from any stored colour, so
        // this checks that Cancel wrote nothing.
        EXPECT_EQ(GetProfileInt("color", "NewSolid", -1), -1);

        UiDriver::Click(d, 1057);
        EXPECT_EQ(dlg.m_color, kBlue);
        // Choosing a colour writes NewSolid at once, while the fill dialog is still open.
        EXPECT_EQ(GetProfileInt("color", "NewSolid", -1), static_cast<int>(kBlue));
        EXPECT_EQ(SwatchPixels(d), All(kBlue));
        UiDriver::SetText(d, 1055, "640");
        UiDriver::SetText(d, 1056, "480");
        // OK carries the edited texts 640 and 480 into m_width and m_length, which are checked
        // after DoModal returns.
        UiDriver::PressOK(d);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_width, 640);
    EXPECT_EQ(dlg.m_length, 480);
    EXPECT_EQ(dlg.m_color, kBlue);

    // The next showing starts from the stored colour and the last values; a
    // colour chosen and then cancelled with the dialog stays stored.
    ui.AnswerColorDialog(kOlive, [](COLORREF initial) { EXPECT_EQ(initial, kBlue); });
    ui.OnDialog(132, [&](CDialog& d) {
        EXPECT_EQ(SwatchPixels(d), All(kBlue));
        EXPECT_EQ(UiDriver::Text(d, 1055), "640");
        EXPECT_EQ(UiDriver::Text(d, 1056), "480");
        UiDriver::Click(d, 1057);
        UiDriver::PressCancel(d);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(GetProfileInt("color", "NewSolid", -1), static_cast<int>(kOlive));
    EXPECT_EQ(dlg.m_width, 640);
}

TEST(FillDlg, WidthAndLengthMustLieIn1To30000)
{
    // A rejected value must raise exactly this message once, as the rejected branch below compares
    // the whole list of messages.
    const std::string message = "1 から 30000 までの整数を入力してください。";
    struct Case {
        int edit;
        const char* text;
        bool accepted;
    };
    // Each edit is tried at both bounds and one step past each: 0 and 30001 are refused, while 1
    // and 30000 pass.
    const Case cases[] = {
        {1055, "0", false},    {1055, "30001", false}, {1055, "1", true},     {1055, "30000", true},
        {1056, "0", false},    {1056, "30001", false}, {1056, "1", true},     {1056, "30000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.edit) + " = " + c.text);
        // A fresh dialog and driver per case keep messages and member values from carrying over
        // between cases.
        CFillDlg dlg;
        UiDriver ui;
        bool stayedOpen = false;
        ui.OnDialog(132, [&](CDialog& d) {
            UiDriver::SetText(d, c.edit, c.text);
            // For refused input the test expects this call to report that the dialog stayed open
            // and the dialog to end with IDCANCEL.
            stayedOpen = UiDriver::PressOKOrCancel(d);
        });
        const INT_PTR result = dlg.DoModal();
        if (c.accepted) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(ui.MessageTexts().empty());
            // Selects the member that matches the edited control. For example, 1056 set to "30000"
            // must give m_length 30000.
            EXPECT_EQ(c.edit == 1055 ? dlg.m_width : dlg.m_length, std::stoi(c.text));
        } else {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{message});
            // Refused input leaves both members at their defaults of 100.
            EXPECT_EQ(dlg.m_width, 100);
            EXPECT_EQ(dlg.m_length, 100);
        }
    }
}

TEST(FillDlg, SizeEditsFollowTheDocumentFlag)
{
    for (bool editable : {false, true}) {
        // The dialog queries this source. The loop tries false and then true, and the enabled
        // state of both size edits must match it.
        SetFillSizeEditableSource([editable]() { return editable; });
        CFillDlg dlg;
        UiDriver ui;
        ui.OnDialog(132, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItem(1055)->IsWindowEnabled() != FALSE, editable);
            EXPECT_EQ(d.GetDlgItem(1056)->IsWindowEnabled() != FALSE, editable);
            // The colour button 1057 stays enabled whatever the flag says.
            EXPECT_TRUE(d.GetDlgItem(1057)->IsWindowEnabled());
            UiDriver::PressOK(d);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    // Resetting with an empty function stops later tests from inheriting the lambda that returns
    // true.
    SetFillSizeEditableSource({});
}
