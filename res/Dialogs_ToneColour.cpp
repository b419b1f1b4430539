// Dialog templates of the tone, colour, two-colour and hue dialogs: colour
// adjustment, tone, levels (histogram), single-hue filter, two-colour filter
// and gradients, hue gradation.
#include <iterator>

#include "platform/ui/DialogTemplate.h"

namespace {
// Id of each OK button in this file. The value 1 is the platform's IDOK, which the dialog manager
// also sends when Enter picks the default push button, and every OK here is a DLG_DEFPUSHBUTTON.
// The underscore keeps the name apart from the IDOK macro.
constexpr int IDOK_ = 1;
// Id of each Cancel button. The value 2 is the platform's IDCANCEL, which the dialog manager also
// sends for the Escape key. So Escape and the button reach the dialog's handler as the same
// command.
constexpr int IDCANCEL_ = 2;
// Box beside each slider in this file: right-aligned, read-only and bordered, with no tab stop.
// The other family files use a mask without WS_BORDER for the same boxes. For example, 1055 in
// dialog 136 sits at (219, 129), just right of slider 1066.
constexpr DWORD kEcho = ES_RIGHT | ES_READONLY | WS_BORDER;
// Slider style with ticks on both sides but without TBS_AUTOTICKS, so no tick is drawn for each
// step. Hidden sliders add CTL_HIDDEN to it. In dialog 136, the hidden sliders 1196 to 1198 sit at
// x 181 and y 40 to 95. That lies inside the box of thumbnail frame 1064 (181, 7, 127 wide, 106
// high), so showing them covers part of it.
constexpr DWORD kSlider = TBS_BOTH | WS_TABSTOP;

// 136: three sliders of the colour adjustments (labels, ranges and title by
// mode).
const DlgItemTemplate kColorAdjustItems[] = {
    {DLG_DEFPUSHBUTTON, "OK", IDOK_, 262, 150, 50, 14, WS_GROUP | WS_TABSTOP},
    {DLG_PUSHBUTTON, "キャンセル", IDCANCEL_, 262, 170, 50, 14, WS_TABSTOP},
    {DLG_FRAME, "", 1063, 7, 7, 168, 107},
    {DLG_FRAME, "", 1064, 181, 7, 127, 106},
    {DLG_GROUPBOX, "", -1, 7, 118, 248, 72},
    {DLG_LTEXT, "", 1069, 13, 132, 70, 8},
    {DLG_SLIDER, "", 1066, 85, 129, 130, 14, kSlider},
    {DLG_EDIT, "", 1055, 219, 129, 30, 14, kEcho},
    {DLG_LTEXT, "", 1070, 13, 152, 70, 8},
    {DLG_SLIDER, "", 1067, 85, 149, 130, 14, kSlider},
    {DLG_EDIT, "", 1056, 219, 149, 30, 14, kEcho},
    {DLG_LTEXT, "", 1071, 13, 172, 70, 8},
    {DLG_SLIDER, "", 1068, 85, 169, 130, 14, kSlider},
    {DLG_EDIT, "", 1057, 219, 169, 30, 14, kEcho},
    {DLG_PUSHBUTTON, "リセット", 1072, 262, 125, 50, 14, WS_TABSTOP},
    {DLG_PUSHBUTTON, "詳細", 1073, 262, 7, 30, 12, CTL_HIDDEN},
    {DLG_PUSHBUTTON, "詳細", 1074, 262, 21, 30, 12, CTL_HIDDEN},
    {DLG_PUSHBUTTON, "詳細", 1075, 262, 35, 30, 12, CTL_HIDDEN},
    {DLG_PUSHBUTTON, "拡張", 1076, 262, 49, 30, 12, CTL_HIDDEN},
    {DLG_PUSHBUTTON, "拡張", 1077, 262, 63, 30, 12, CTL_HIDDEN},
    {DLG_PUSHBUTTON, "拡張", 1078, 262, 77, 30, 12, CTL_HIDDEN},
    {DLG_LTEXT, "", 1079, 262, 91, 30, 8, CTL_HIDDEN},
    {DLG_LTEXT, "", 1080, 262, 100, 30, 8, CTL_HIDDEN},
    {DLG_LTEXT, "", 1081, 262, 109, 30, 8, CTL_HIDDEN},
    {DLG_SLIDER, "", 1196, 181, 40, 100, 15, kSlider | CTL_HIDDEN},
    {DLG_SLIDER, "", 1197, 181, 60, 100, 15, kSlider | CTL_HIDDEN},
    {DLG_SLIDER, "", 1198, 181, 80, 100, 15, kSlider | CTL_HIDDEN},
};

// 143: one slider of the tone effects (label, range and title by mode).
const DlgItemTemplate kToneItems[] = {
    {DLG_FRAME, "", 1063, 7, 7, 170, 153},
    {DLG_FRAME, "", 1064, 187, 7, 136, 114},
    {DLG_SLIDER, "", 1066, 187, 126, 136, 14, kSlider},
    {DLG_LTEXT, "", 1190, 190, 147, 40, 8},
    {DLG_EDIT, "", 1055, 235, 144, 30, 14, kEcho},
    {DLG_DEFPUSHBUTTON, "OK", IDOK_, 213, 166, 50, 14, WS_GROUP | WS_TABSTOP},
    {DLG_PUSHBUTTON, "キャンセル", IDCANCEL_, 273, 166, 50, 14, WS_TABSTOP},
    {DLG_SLIDER, "", 1196, 187, 60, 100, 15, kSlider | CTL_HIDDEN},
    {DLG_SPIN, "", 1189, 268, 144, 10, 14, CTL_HIDDEN},
};

// 141: levels over the histogram chart.
const DlgItemTemplate kHistogramItems[] = {
    {DLG_GROUPBOX, "", -1, 7, 3, 160, 24},
    {DLG_RADIO, "RGB", 1059, 14, 12, 30, 10, WS_GROUP | WS_TABSTOP},
    {DLG_RADIO, "R", 1060, 52, 12, 24, 10},
    {DLG_RADIO, "G", 1061, 84, 12, 24, 10},
    {DLG_RADIO, "B", 1062, 116, 12, 24, 10},
    {DLG_LTEXT, "最小値", 1185, 7, 35, 28, 8},
    {DLG_EDIT, "", 1055, 40, 32, 30, 14, kEcho},
    {DLG_SLIDER, "", 1066, 7, 48, 160, 14, kSlider},
    {DLG_FRAME, "", 1188, 7, 64, 172, 128},
    {DLG_SLIDER, "", 1067, 7, 194, 160, 14, kSlider},
    {DLG_LTEXT, "最大値", 1184, 7, 213, 28, 8},
    {DLG_EDIT, "", 1056, 40, 210, 30, 14, kEcho},
    {DLG_FRAME, "", 1064, 190, 7, 150, 106},
    {DLG_FRAME, "", 1063, 190, 117, 150, 106},
    {DLG_DEFPUSHBUTTON, "OK", IDOK_, 230, 228, 50, 14, WS_GROUP | WS_TABSTOP},
    {DLG_PUSHBUTTON, "キャンセル", IDCANCEL_, 290, 228, 50, 14, WS_TABSTOP},
};

// 188: the hue of the single-hue filter.
const DlgItemTemplate kSingleHueItems[] = {
    {DLG_FRAME, "", 1064, 14, 7, 142, 168},
    {DLG_LTEXT, "色相", -1, 14, 184, 16, 8},
    {DLG_SLIDER, "", 1066, 34, 181, 100, 14, kSlider},
    {DLG_EDIT, "", 1055, 137, 181, 25, 14, kEcho},
    {DLG_DEFPUSHBUTTON, "OK", IDOK_, 30, 202, 50, 14, WS_GROUP | WS_TABSTOP},
    {DLG_PUSHBUTTON, "キャンセル", IDCANCEL_, 90, 202, 50, 14, WS_TABSTOP},
};

// 187: two colours and the base of the two-colour filter, gradients and
// two-colour prints.
const DlgItemTemplate kTwoColorItems[] = {
    {DLG_FRAME, "", 1064, 7, 7, 142, 173},
    {DLG_GROUPBOX, "", -1, 178, 7, 73, 120},
    {DLG_FRAME, "", 1048, 197, 31, 38, 39},
    {DLG_PUSHBUTTON, "カラー設定", 1057, 190, 92, 50, 14, WS_TABSTOP},
    {DLG_GROUPBOX, "", -1, 258, 7, 73, 120},
    {DLG_FRAME, "", 1063, 277, 31, 38, 39},
    {DLG_PUSHBUTTON, "カラー設定", 1072, 270, 92, 50, 14, WS_TABSTOP},
    {DLG_GROUPBOX, "ベース設定", 1227, 178, 137, 153, 40},
    {DLG_RADIO, "白ベース", 1059, 205, 156, 42, 10, WS_GROUP | WS_TABSTOP},
    {DLG_RADIO, "黒ベース", 1060, 266, 156, 42, 10},
    {DLG_DEFPUSHBUTTON, "OK", IDOK_, 221, 192, 50, 14, WS_GROUP | WS_TABSTOP},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", IDCANCEL_, 281, 192, 50, 14, WS_TABSTOP},
};

// 190: base hue, interval and hexagon side of the hue gradations.
const DlgItemTemplate kHueGradationItems[] = {
    {DLG_FRAME, "", 1063, 7, 7, 140, 114},
    {DLG_FRAME, "", 1064, 163, 7, 147, 114},
    {DLG_LTEXT, "基準色相", -1, 7, 136, 36, 8, WS_GROUP},
    {DLG_SLIDER, "", 1066, 46, 133, 90, 14, kSlider},
    {DLG_EDIT, "", 1055, 139, 133, 23, 14, kEcho},
    {DLG_LTEXT, "間隔", -1, 7, 156, 36, 8, WS_GROUP},
    {DLG_SLIDER, "", 1067, 46, 153, 90, 14, kSlider},
    {DLG_EDIT, "", 1056, 139, 153, 23, 14, kEcho},
    {DLG_LTEXT, "一辺の長さ", 1211, 7, 176, 38, 8, WS_GROUP},
    {DLG_SLIDER, "", 1068, 46, 173, 90, 14, kSlider},
    {DLG_EDIT, "", 1057, 139, 173, 23, 14, kEcho},
    {DLG_DEFPUSHBUTTON, "OK", IDOK_, 188, 173, 50, 14, WS_GROUP | WS_TABSTOP},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", IDCANCEL_, 246, 173, 50, 14, WS_TABSTOP},
};

// Widths leave about 7 units past the farthest item, e.g. 262 + 50 + 7 = 319 for dialog 136 and
// 190 + 150 + 7 = 347 for dialog 141. Only dialog 187 names a font face and size 9; the others
// pass neither. Dialogs 136 and 143 share one generic caption.
const DialogTemplate kDialogs[] = {
    {136, "ﾀﾞｲｱﾛｸﾞ", 319, 192, kColorAdjustItems, std::size(kColorAdjustItems)},
    {141, "ヒストグラム補正", 347, 248, kHistogramItems, std::size(kHistogramItems)},
    {143, "ﾀﾞｲｱﾛｸﾞ", 330, 187, kToneItems, std::size(kToneItems)},
    {187, "カラーフィルタ（２色指定）", 338, 213, kTwoColorItems, std::size(kTwoColorItems), "ＭＳ Ｐゴシック", 9},
    {188, "カラーフィルタ（単一色相）", 170, 222, kSingleHueItems, std::size(kSingleHueItems)},
    {190, "色相グラデーション", 319, 194, kHueGradationItems, std::size(kHueGradationItems)},
};

// Built once at static initialization from the table and its std::size count. The anonymous
// namespace keeps every other file from naming it.
const DialogTemplateTable kTable(kDialogs, std::size(kDialogs));

}  // namespace
