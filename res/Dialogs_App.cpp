// Dialog templates of the application shell: the About box, the three dialog
// bars of the main window and the processing dialog.
#include <iterator>

#include "platform/ui/DialogTemplate.h"

namespace {
constexpr int IDOK_ = 1;
constexpr int IDCANCEL_ = 2;
constexpr DWORD kListStyle = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
const char* const kBarFont = "ＭＳ Ｐゴシック";

// About box. Control 1000 is the place of the application icon.
const DlgItemTemplate kAboutItems[] = {
    {DLG_CUSTOM, "", 1000, 11, 17, 20, 20},
    {DLG_LTEXT, "Quillora Ver.1.3.0", -1, 40, 17, 119, 8},
    {DLG_DEFPUSHBUTTON, "OK", IDOK_, 176, 75, 50, 14, WS_GROUP | WS_TABSTOP},
};

// Bottom bar: progress text, progress bar, folder status.
const DlgItemTemplate kBottomBarItems[] = {
    {DLG_LTEXT, "", 1048, 197, 2, 732, 8},
    {DLG_PROGRESS, "", 1186, 0, 0, 187, 12, PBS_SMOOTH | WS_BORDER | CTL_HIDDEN},
    {DLG_LTEXT, "", 1063, 9, 1, 920, 8},
};

const DlgItemTemplate kRightBarItems[] = {
    {DLG_LISTBOX, "", 1199, 7, 7, 40, 215, kListStyle},
};

const DlgItemTemplate kLeftBarItems[] = {
    {DLG_LISTBOX, "", 1232, 7, 7, 48, 207, kListStyle},
};

// Processing dialog: only the stop button is shown.
const DlgItemTemplate kProcessingItems[] = {
    {DLG_DEFPUSHBUTTON, "OK", IDOK_, 130, 7, 50, 14, WS_TABSTOP | CTL_HIDDEN},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", IDCANCEL_, 130, 24, 50, 14, WS_TABSTOP | CTL_HIDDEN},
    {DLG_PUSHBUTTON, "中止", 1234, 69, 41, 50, 14, WS_TABSTOP},
};

const DialogTemplate kDialogs[] = {
    {100, "ﾊﾞｰｼﾞｮﾝ情報", 233, 96, kAboutItems, std::size(kAboutItems)},
    {128, "", 929, 12, kBottomBarItems, std::size(kBottomBarItems), kBarFont, 9},
    {163, "", 151, 284, kRightBarItems, std::size(kRightBarItems), kBarFont, 9},
    {210, "", 151, 264, kLeftBarItems, std::size(kLeftBarItems), kBarFont, 9},
    {211, "処理中", 187, 92, kProcessingItems, std::size(kProcessingItems), kBarFont, 9},
};
const DialogTemplateTable kTable(kDialogs, std::size(kDialogs));
} // namespace
