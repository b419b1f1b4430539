// Dialog templates of the image editor: the composite-image chooser, the
// composite-mode dialog and the side panel of the mask file dialog.
#include <iterator>

#include "platform/ui/DialogTemplate.h"

namespace {
constexpr int IDOK_ = 1;
constexpr int IDCANCEL_ = 2;

// The chooser: history lines on the left, the chosen snapshot's thumbnail on
// the right.
const DlgItemTemplate kCompositeImageItems[] = {
    {DLG_LTEXT, "現在編集中の画像に合成する\n画像を選んでください。", -1, 7, 7, 140, 20},
    {DLG_LISTBOX, "", 1199, 7, 30, 110, 130, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {DLG_FRAME, "", 1064, 124, 30, 130, 130},
    {DLG_DEFPUSHBUTTON, "OK", IDOK_, 150, 166, 50, 14, WS_GROUP | WS_TABSTOP},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", IDCANCEL_, 204, 166, 50, 14, WS_TABSTOP},
};

// Composite mode: shown beside the main window while the mask is edited.
const DlgItemTemplate kCompositeModeItems[] = {
    {DLG_LTEXT, "合成メニューからマスクを編集し\n確定ボタンをクリックしてください。", -1, 7, 7, 150, 20},
    {DLG_DEFPUSHBUTTON, "確定", IDOK_, 50, 32, 50, 14, WS_GROUP | WS_TABSTOP},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", IDCANCEL_, 106, 32, 50, 14, WS_TABSTOP},
};

// Side panel of the mask file dialog: the current image's size, the
// selected file's size and whether its colour depth can be read.
const DlgItemTemplate kCustomFileItems[] = {
    {DLG_EDIT, "", 1056, 4, 4, 260, 12, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER},
    {DLG_EDIT, "", 1055, 4, 20, 260, 12, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER},
    {DLG_EDIT, "", 1057, 4, 36, 260, 12, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER},
};

const DialogTemplate kDialogs[] = {
    {164, "合成画像の設定", 261, 187, kCompositeImageItems, std::size(kCompositeImageItems)},
    {165, "合成モード", 163, 53, kCompositeModeItems, std::size(kCompositeModeItems)},
    {171, "", 268, 52, kCustomFileItems, std::size(kCustomFileItems)},
};

const DialogTemplateTable kTable(kDialogs, std::size(kDialogs));
}  // namespace
