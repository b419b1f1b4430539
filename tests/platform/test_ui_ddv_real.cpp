// The real-number range check refuses what is not a number within the
// range: NaN and infinities included, with its usual message.
#include <gtest/gtest.h>

#include <iterator>

#include "platform/ui/Ui.h"
#include "tests/support/UiDriver.h"

namespace {

// Dialog id that ties CFrameDlg to its entry in kTemplates.
constexpr UINT kFrameDlg = 9300;

// Edit 1001 carries m_width and edit 1002 carries m_height, as DoDataExchange pairs them.
const DlgItemTemplate kItems[] = {
    {DLG_EDIT, "", 1001, 40, 7, 40, 12, WS_TABSTOP | WS_BORDER},
    {DLG_EDIT, "", 1002, 40, 23, 40, 12, WS_TABSTOP | WS_BORDER},
    {DLG_DEFPUSHBUTTON, "OK", IDOK, 100, 40, 50, 14, WS_GROUP | WS_TABSTOP},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", IDCANCEL, 160, 40, 50, 14, WS_TABSTOP},
};
const DialogTemplate kTemplates[] = {{kFrameDlg, "枠", 220, 60, kItems, std::size(kItems)}};
const DialogTemplateTable kTable(kTemplates, std::size(kTemplates));

// A frame size in millimetres as double and as float.
class CFrameDlg : public CDialog {
public:
    CFrameDlg() : CDialog(kFrameDlg) {}
    double m_width = 30;
    float m_height = 20;
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 1001, m_width);
        // The float m_height is checked by the same double range routine as m_width, so text that
        // overflows a float, such as "1e40", is still refused with the range message.
        DDV_MinMaxDouble(pDX, m_width, 5, 50);
        DDX_Text(pDX, 1002, m_height);
        DDV_MinMaxDouble(pDX, m_height, 5, 50);
    }
};

TEST(DdvReal, NanAndInfinitiesAreRefusedWithTheRangeMessage)
{
    struct Case {
        int id;
        const char* text;
        bool accepted;
    };
    // Refused texts include NaN spellings, infinities, overflows and a value just over 50; the
    // accepted ones show that both bounds are inclusive and that surrounding spaces are allowed.
    const Case cases[] = {
        {1001, "nan", false},   {1001, "NaN", false},      {1001, "-nan", false},   {1001, "nan(1)", false},
        {1001, "inf", false},   {1001, "-Infinity", false}, {1001, "1e999", false},  {1001, "50.0001", false},
        {1002, "nan", false},   {1002, "inf", false},      {1002, "1e40", false},   {1001, "5", true},
        {1001, " 50 ", true},   {1002, "12.5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UiDriver ui;
        CFrameDlg dlg;
        ui.OnDialog(kFrameDlg, [&](CDialog& d) {
            UiDriver::SetText(d, c.id, c.text);
            UiDriver::PressOK(d);
            if (c.accepted) {
                EXPECT_TRUE(ui.MessageBoxes().empty());
                return;
            }
            // Every refused text gets the range message, including non-numbers like "nan", never
            // the plain "数字を入力してください。" that a text such as "x1" gets.
            EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"5 から 50 までの数字を入力してください。"});
            EXPECT_TRUE(dlg.IsModalRunning());
            UiDriver::SetText(d, c.id, "10");
            UiDriver::PressOK(d);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        if (c.accepted) {
            // Of the accepted width texts, "5" and " 50 " give exactly the two bounds, and 12.5 is
            // exact in a float, so equality holds.
            EXPECT_TRUE(c.id == 1001 ? (dlg.m_width == 5 || dlg.m_width == 50) : dlg.m_height == 12.5f);
        } else {
            EXPECT_EQ(c.id == 1001 ? dlg.m_width : static_cast<double>(dlg.m_height), 10.0);
        }
    }
}

}  // namespace
