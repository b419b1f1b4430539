// Dialog templates of the texture, light and tile effects that have no
// family file of their own; one item table per dialog.
#include <iterator>

#include "platform/ui/DialogTemplate.h"

namespace {

constexpr DWORD TAB = WS_TABSTOP;

// Fill (132): the size of a new solid image and the colour of it and of the
// fill effect.
const DlgItemTemplate kFillItems[] = {
    {DLG_LTEXT, "Width", -1, 10, 12, 28, 8},
    {DLG_EDIT, "", 1055, 40, 10, 46, 12, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | TAB},
    {DLG_LTEXT, "pixels", -1, 90, 12, 26, 8},
    {DLG_LTEXT, "Length", -1, 10, 30, 28, 8},
    {DLG_EDIT, "", 1056, 40, 28, 46, 12, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | TAB},
    {DLG_LTEXT, "pixels", -1, 90, 30, 26, 8},
    {DLG_PUSHBUTTON, "カラー設定", 1057, 10, 52, 50, 14, TAB},
    {DLG_FRAME, "", 1058, 66, 50, 40, 18},
    {DLG_DEFPUSHBUTTON, "OK", 1, 126, 8, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 126, 26, 50, 14, TAB},
};

const DialogTemplate kDialogs[] = {
    {132, "塗りつぶし", 186, 76, kFillItems, std::size(kFillItems)},
};

const DialogTemplateTable kTable(kDialogs, std::size(kDialogs));
}  // namespace
