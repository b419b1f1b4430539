// Dialog templates of the size effects: the scale dialog (193) with the two
// size edits, the aspect check, the interpolation combo and the advice
// button, and the clean-shrink dialog (196) with the preview area 1063 and
// the source thumbnail 1064 of the preview frame, the size group and the
// ignored-colour group with its swatch 1221 and check 1222.
#include <iterator>

#include "platform/ui/DialogTemplate.h"

namespace {

constexpr DWORD TAB = WS_TABSTOP;
constexpr DWORD SIZE_EDIT = ES_AUTOHSCROLL | TAB;

const DlgItemTemplate kScaleItems[] = {
    {DLG_LTEXT, "幅（ピクセル数）", -1, 12, 14, 72, 8},
    {DLG_EDIT, "", 1218, 88, 12, 52, 14, SIZE_EDIT},
    {DLG_LTEXT, "高さ（ピクセル数）", -1, 12, 34, 72, 8},
    {DLG_EDIT, "", 1219, 88, 32, 52, 14, SIZE_EDIT},
    {DLG_CHECKBOX, "アスペクト比を保つ", 1192, 12, 54, 100, 10, TAB},
    {DLG_LTEXT, "補間アルゴリズム", 1048, 12, 76, 72, 8},
    {DLG_COMBO, "", 1214, 88, 74, 84, 60, CBS_DROPDOWNLIST | TAB, "ニアレストネイバー法\nバイリニア法"},
    {DLG_DEFPUSHBUTTON, "OK", 1, 184, 10, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 184, 28, 50, 14, TAB},
    {DLG_PUSHBUTTON, "アドバイス", 1057, 184, 73, 50, 14, TAB},
};

// The preview area and the thumbnail in whole pixels at the 6 x 12 base
// units: 177 x 162 and 165 x 159.
const DlgItemTemplate kCleanShrinkItems[] = {
    {DLG_FRAME, "", 1063, 7, 7, 118, 108},
    {DLG_FRAME, "", 1064, 134, 7, 110, 106},
    {DLG_GROUPBOX, "サイズ設定", -1, 7, 122, 150, 68},
    {DLG_LTEXT, "幅（ピクセル数）", -1, 15, 138, 72, 8},
    {DLG_EDIT, "", 1218, 90, 136, 52, 14, SIZE_EDIT},
    {DLG_LTEXT, "高さ（ピクセル数）", -1, 15, 156, 72, 8},
    {DLG_EDIT, "", 1219, 90, 154, 52, 14, SIZE_EDIT},
    {DLG_CHECKBOX, "アスペクト比を保つ", 1192, 15, 174, 100, 10, TAB},
    {DLG_GROUPBOX, "無視する色", -1, 164, 122, 80, 68},
    {DLG_FRAME, "", 1221, 174, 136, 30, 24},
    {DLG_CHECKBOX, "指定色を無視する", 1222, 170, 170, 72, 10, TAB},
    {DLG_PUSHBUTTON, "アドバイス", 1057, 7, 198, 50, 14, TAB},
    {DLG_DEFPUSHBUTTON, "OK", 1, 136, 198, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 194, 198, 50, 14, TAB},
};

const DialogTemplate kDialogs[] = {
    {193, "拡大・縮小", 244, 96, kScaleItems, std::size(kScaleItems), "ＭＳ Ｐゴシック"},
    {196, "綺麗に縮小", 251, 219, kCleanShrinkItems, std::size(kCleanShrinkItems), "ＭＳ Ｐゴシック"},
};
const DialogTemplateTable kTable(kDialogs, std::size(kDialogs));

}  // namespace
