// Menu, accelerator table and tool bars of the main window.
#include "platform/frame/FrameResources.h"

namespace {
using K = MenuItemKind;

// Rows are read in order. Each Popup opens a submenu that runs to its matching EndPopup, so popups
// nest: 表示 holds 右画面 and 左画面, which is why two EndPopup rows stand together. Items carry the
// command number their selection sends, and popups and separators carry 0. MenusToolBarsAndKeys
// checks this exact layout.
const MenuItemDef kMainMenu[] = {
    {K::Popup, "ﾌｧｲﾙ(&F)", 0},
    {K::Item, "編集元フォルダを開く", 33062},
    {K::Separator, nullptr, 0},
    {K::Item, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", 57665},
    {K::EndPopup, nullptr, 0},
    {K::Popup, "編集", 0},
    {K::Item, "レイアウト実行", 33108},
    {K::EndPopup, nullptr, 0},
    {K::Popup, "表示", 0},
    {K::Popup, "右画面", 0},
    {K::Item, "等倍で表示", 33086},
    {K::Item, "全体を表示", 33087},
    {K::Separator, nullptr, 0},
    {K::Item, "右リストを表示", 33093},
    {K::Item, "右リストを隠す", 33094},
    {K::EndPopup, nullptr, 0},
    {K::Popup, "左画面", 0},
    {K::Item, "等倍で表示", 33109},
    {K::Item, "全体を表示", 33110},
    {K::Separator, nullptr, 0},
    {K::Item, "左リストを表示", 33095},
    {K::Item, "左リストを隠す", 33096},
    {K::EndPopup, nullptr, 0},
    {K::EndPopup, nullptr, 0},
    {K::Popup, "ﾍﾙﾌﾟ(&H)", 0},
    {K::Item, "ﾊﾞｰｼﾞｮﾝ情報(&A)...", 57664},
    {K::Item, "ヘルプ", 32904},
    {K::EndPopup, nullptr, 0},
};
// Table 128 is the main menu. The row count comes from the array, so added rows need no other
// change.
const ResMenuTable kMenu(128, kMainMenu, sizeof kMainMenu / sizeof kMainMenu[0]);

// The save and print keys are not carried: this program neither saves nor
// prints its panes' pages.
const AccelDef kMainKeys[] = {
    {FVIRTKEY | FCONTROL, 'N', 57600},
    {FVIRTKEY | FCONTROL, 'O', 57601},
    {FVIRTKEY | FCONTROL, 'Z', 57643},
    {FVIRTKEY | FALT, VK_BACK, 57643},
    {FVIRTKEY | FCONTROL, 'X', 57635},
    {FVIRTKEY | FSHIFT, VK_DELETE, 57635},
    {FVIRTKEY | FCONTROL, 'C', 57634},
    {FVIRTKEY | FCONTROL, VK_INSERT, 57634},
    {FVIRTKEY | FCONTROL, 'V', 57637},
    {FVIRTKEY | FSHIFT, VK_INSERT, 57637},
    {FVIRTKEY, VK_F6, 57680},
    {FVIRTKEY | FSHIFT, VK_F6, 57681},
};
// Several commands have two keys; 57643, for example, is on both Ctrl+Z and Alt+Backspace. The
// shell test expects exactly these twelve key names.
const ResAccelTable kAccel(128, kMainKeys, sizeof kMainKeys / sizeof kMainKeys[0]);

// Each button id equals a menu item id, so the button sends the same command. Its tool tip is the
// second part of the string with that number, or empty where the string table has none (33108).
const ToolBarButtonDef kMainBar[] = {
    {33062, ":/icons/open_folder.png"},
    {33108, ":/icons/run_layout.png"},
};
// A {0, nullptr} row is a separator and shows up as id 0 in the bar's button list.
const ToolBarButtonDef kRightBar[] = {
    {33093, ":/icons/show_list.png"},
    {33094, ":/icons/hide_list.png"},
    {0, nullptr},
    {33087, ":/icons/fit_whole.png"},
    {33086, ":/icons/actual_size.png"},
};
// This mirrors kRightBar with the left pane's command numbers and reuses the same icons.
const ToolBarButtonDef kLeftBar[] = {
    {33095, ":/icons/show_list.png"},
    {33096, ":/icons/hide_list.png"},
    {0, nullptr},
    {33110, ":/icons/fit_whole.png"},
    {33109, ":/icons/actual_size.png"},
};
// The shell test finds these buttons on m_wndToolBar, m_wndRightToolBar and m_wndLeftToolBar
// respectively.
const ResToolBarTable kBar218(218, kMainBar, sizeof kMainBar / sizeof kMainBar[0]);
const ResToolBarTable kBar220(220, kRightBar, sizeof kRightBar / sizeof kRightBar[0]);
const ResToolBarTable kBar214(214, kLeftBar, sizeof kLeftBar / sizeof kLeftBar[0]);
} // namespace
