// Dialog templates of the mosaic composer: the size conditions (200) and the
// orientation of the tiles (204).
#include <iterator>

#include "platform/ui/DialogTemplate.h"

namespace {

constexpr DWORD TAB = WS_TABSTOP;

// The numbers at each slider's ends are fixed text and set nothing. The sliders keep ids 1066 and
// 1067.
const DlgItemTemplate kConditionItems[] = {
    {DLG_GROUPBOX, "画像の大きさ", -1, 7, 7, 206, 90, WS_GROUP},
    {DLG_LTEXT, "最終画像の大きさ", -1, 16, 20, 188, 8},
    {DLG_LTEXT, "1000", -1, 16, 34, 24, 8},
    {DLG_SLIDER, "", 1066, 42, 30, 130, 15, TBS_AUTOTICKS | TAB},
    {DLG_LTEXT, "10000", -1, 176, 34, 30, 8},
    {DLG_LTEXT, "素材画像の大きさ", -1, 16, 56, 188, 8},
    {DLG_LTEXT, "20", -1, 16, 70, 24, 8},
    {DLG_SLIDER, "", 1067, 42, 66, 130, 15, TBS_AUTOTICKS | TAB},
    {DLG_LTEXT, "200", -1, 176, 70, 30, 8},
    {DLG_DEFPUSHBUTTON, "OK", 1, 106, 104, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 163, 104, 50, 14, TAB},
};

// The five radios (ids 1059 to 1062 and 1187) form one arrow-key group. It runs from the first
// radio, which has WS_GROUP, to the OK button, whose WS_GROUP ends it.
const DlgItemTemplate kMaterialItems[] = {
    {DLG_GROUPBOX, "画像方向の設定", -1, 7, 7, 150, 84},
    {DLG_RADIO, "上向き画像のみ", 1059, 16, 20, 134, 10, WS_GROUP | TAB},
    {DLG_RADIO, "上向きと右向き", 1060, 16, 34, 134, 10},
    {DLG_RADIO, "上向きと左向き", 1061, 16, 48, 134, 10},
    {DLG_RADIO, "上下左右を順番に", 1062, 16, 62, 134, 10},
    {DLG_RADIO, "上下左右をランダムに", 1187, 16, 76, 134, 10},
    {DLG_DEFPUSHBUTTON, "OK", 1, 50, 98, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 107, 98, 50, 14, TAB},
};

// Each width is the rightmost item's edge plus 7: 163 + 50 + 7 = 220 for dialog 200 and 107 + 50 +
// 7 = 164 for dialog 204.
const DialogTemplate kDialogs[] = {
    {200, "条件設定", 220, 125, kConditionItems, std::size(kConditionItems)},
    {204, "素材の設定", 164, 119, kMaterialItems, std::size(kMaterialItems)},
};
const DialogTemplateTable kTable(kDialogs, std::size(kDialogs));

} // namespace
