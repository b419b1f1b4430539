// Dialog template of the drawing-style dialog (カラーインク, 水墨画, 黒インク,
// トレース, 色鉛筆, 鉛筆, ペン, パステル画, 木炭画, コンテ画): contour
// sensitivity, strength and direction, and three style sliders.
#include <iterator>

#include "platform/ui/DialogTemplate.h"

namespace {
constexpr int IDOK_ = 1;
constexpr int IDCANCEL_ = 2;
constexpr DWORD kEcho = ES_RIGHT | ES_READONLY | WS_BORDER;
constexpr DWORD kSlider = TBS_BOTH | WS_TABSTOP;

// 178: the drawing styles. The nine direction radios form one group (the
// centre radio 1187 is hidden but keeps its index 4).
const DlgItemTemplate kDrawingStyleItems[] = {
    {DLG_DEFPUSHBUTTON, "OK", IDOK_, 173, 251, 50, 14, WS_TABSTOP},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", IDCANCEL_, 232, 251, 50, 14, WS_TABSTOP},
    {DLG_LTEXT, "輪郭検出の感度", 1207, 141, 127, 52, 8, WS_GROUP},
    {DLG_FRAME, "", 1063, 7, 7, 121, 137},
    {DLG_FRAME, "", 1064, 142, 7, 140, 106},
    {DLG_EDIT, "", 1055, 249, 127, 22, 14, kEcho},
    {DLG_SLIDER, "", 1066, 192, 127, 55, 14, kSlider},
    {DLG_LTEXT, "輪郭検出の強度", 1206, 141, 149, 51, 8, WS_GROUP},
    {DLG_EDIT, "", 1056, 249, 149, 22, 14, kEcho},
    {DLG_SLIDER, "", 1067, 192, 149, 55, 14, kSlider},
    {DLG_GROUPBOX, "輪郭検出の方向", -1, 7, 160, 121, 73},
    {DLG_RADIO, "左上", 1059, 18, 178, 30, 10, WS_GROUP | WS_TABSTOP},
    {DLG_RADIO, "上", 1060, 57, 178, 23, 10},
    {DLG_RADIO, "右上", 1061, 90, 178, 30, 10},
    {DLG_RADIO, "左", 1062, 18, 195, 23, 10},
    {DLG_RADIO, "中央", 1187, 57, 195, 30, 10, CTL_HIDDEN},
    {DLG_RADIO, "右", 1188, 90, 195, 23, 10},
    {DLG_RADIO, "左下", 1193, 18, 213, 30, 10},
    {DLG_RADIO, "下", 1194, 57, 213, 23, 10},
    {DLG_RADIO, "右下", 1195, 90, 213, 30, 10},
    {DLG_LTEXT, "曖昧さ", 1208, 141, 172, 20, 8, WS_GROUP},
    {DLG_EDIT, "", 1057, 249, 172, 22, 14, kEcho},
    {DLG_SLIDER, "", 1068, 169, 172, 77, 14, kSlider},
    {DLG_LTEXT, "明るさ", 1209, 141, 194, 19, 8, WS_GROUP},
    {DLG_EDIT, "", 1102, 249, 194, 22, 14, kEcho},
    {DLG_SLIDER, "", 1069, 169, 194, 77, 14, kSlider},
    {DLG_LTEXT, "くっきり", 1210, 141, 217, 22, 8, WS_GROUP},
    {DLG_EDIT, "", 1103, 249, 217, 22, 14, kEcho},
    {DLG_SLIDER, "", 1070, 169, 217, 77, 14, kSlider},
};

const DialogTemplate kDialogs[] = {
    {178, "ﾀﾞｲｱﾛｸﾞ", 289, 272, kDrawingStyleItems, std::size(kDrawingStyleItems)},
};

const DialogTemplateTable kTable(kDialogs, std::size(kDialogs));

}  // namespace
