// Dialog templates of the relief family: blinds (179), button (180),
// pyramid (161), plate chocolate (150) and cylinder (151).
#include <iterator>

#include "platform/ui/DialogTemplate.h"

namespace {

constexpr DWORD TAB = WS_TABSTOP;
// Box beside each slider: right-aligned and read-only, with no tab stop.
constexpr DWORD RO = ES_READONLY | ES_RIGHT;
// TBS_AUTOTICKS puts a tick at each step, and TBS_BOTH puts ticks on both sides.
constexpr DWORD SLIDER = TBS_AUTOTICKS | TBS_BOTH | TAB;

// The preview area and the thumbnail at the sizes of the other effect
// dialogs (176 x 161 and 166 x 159 pixels).
#define RELIEF_STATICS                            \
    {DLG_FRAME, "", 1063, 7, 7, 117, 107},        \
    {DLG_FRAME, "", 1064, 138, 7, 111, 106}

// Dialog 179. Its rows at 122, 142 and 162 step by 20. The buttons at 186 end at 200, 6 units
// above the dialog's height of 206.
const DlgItemTemplate kBlindItems[] = {
    RELIEF_STATICS,
    {DLG_LTEXT, "幅", 1185, 7, 126, 30, 8},
    {DLG_SLIDER, "", 1066, 40, 122, 150, 14, SLIDER},
    {DLG_EDIT, "", 1055, 196, 122, 26, 14, RO},
    {DLG_LTEXT, "明暗", 1184, 7, 146, 30, 8},
    {DLG_SLIDER, "", 1067, 40, 142, 150, 14, SLIDER},
    {DLG_EDIT, "", 1056, 196, 142, 26, 14, RO},
    {DLG_LTEXT, "明暗２", 1204, 7, 166, 30, 8},
    {DLG_SLIDER, "", 1068, 40, 162, 150, 14, SLIDER},
    {DLG_EDIT, "", 1057, 196, 162, 26, 14, RO},
    {DLG_DEFPUSHBUTTON, "OK", 1, 140, 186, 50, 14, TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 199, 186, 50, 14, TAB},
};

// Dialog 180 shows one 160 by 120 frame, 1064, and no preview 1063. Its three rows step by 20 from
// 136.
const DlgItemTemplate kButtonItems[] = {
    {DLG_FRAME, "", 1064, 10, 8, 160, 120},
    {DLG_LTEXT, "ボタンの高さ", -1, 7, 140, 50, 8},
    {DLG_SLIDER, "", 1066, 60, 136, 110, 14, SLIDER},
    {DLG_EDIT, "", 1055, 174, 136, 26, 14, RO},
    {DLG_LTEXT, "左右の明るさ", -1, 7, 160, 50, 8},
    {DLG_SLIDER, "", 1067, 60, 156, 110, 14, SLIDER},
    {DLG_EDIT, "", 1056, 174, 156, 26, 14, RO},
    {DLG_LTEXT, "上下の明るさ", -1, 7, 180, 50, 8},
    {DLG_SLIDER, "", 1068, 60, 176, 110, 14, SLIDER},
    {DLG_EDIT, "", 1057, 174, 176, 26, 14, RO},
    {DLG_DEFPUSHBUTTON, "OK", 1, 90, 200, 50, 14, TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 150, 200, 50, 14, TAB},
};

// Two boxes of two rows each. The first holds the block width and length, shown in boxes 1055 and
// 1056. The second holds the centre point, whose sliders lie between end labels and show their
// values in 1057 and 1061.
const DlgItemTemplate kPyramidItems[] = {
    RELIEF_STATICS,
    {DLG_GROUPBOX, "ブロックサイズ", -1, 7, 118, 120, 50},
    {DLG_LTEXT, "幅", -1, 13, 132, 20, 8},
    {DLG_SLIDER, "", 1066, 33, 129, 64, 14, SLIDER},
    {DLG_EDIT, "", 1055, 99, 129, 24, 14, RO},
    {DLG_LTEXT, "長さ", -1, 13, 150, 20, 8},
    {DLG_SLIDER, "", 1067, 33, 147, 64, 14, SLIDER},
    {DLG_EDIT, "", 1056, 99, 147, 24, 14, RO},
    {DLG_GROUPBOX, "中心点", -1, 132, 118, 117, 50},
    {DLG_LTEXT, "左", -1, 137, 132, 10, 8},
    {DLG_SLIDER, "", 1068, 148, 129, 60, 14, SLIDER},
    {DLG_LTEXT, "右", -1, 209, 132, 10, 8},
    {DLG_EDIT, "", 1057, 220, 129, 24, 14, RO},
    {DLG_LTEXT, "下", -1, 137, 150, 10, 8},
    {DLG_SLIDER, "", 1069, 148, 147, 60, 14, SLIDER},
    {DLG_LTEXT, "上", -1, 209, 150, 10, 8},
    {DLG_EDIT, "", 1061, 220, 147, 24, 14, RO},
    {DLG_DEFPUSHBUTTON, "OK", 1, 140, 176, 50, 14, TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 199, 176, 50, 14, TAB},
};

// Three items per call, so five calls add fifteen. The label runs from x 7 to 31, the slider from
// 32 to 142 and the box from 144 to 180. The label sits 4 units below y to line up with the
// 14-unit slider.
#define BAR_SLIDER_ROW(label, slider, edit, y)                  \
    {DLG_LTEXT, label, -1, 7, (y) + 4, 24, 8},                  \
    {DLG_SLIDER, "", slider, 32, (y), 110, 14, SLIDER},         \
    {DLG_EDIT, "", edit, 144, (y), 36, 14, RO}

// Five rows from 120 to 192, the last with an empty label. The feed radios and the stacked buttons
// use the free space to the right of the boxes, from x 188.
const DlgItemTemplate kChocolateItems[] = {
    RELIEF_STATICS,
    BAR_SLIDER_ROW("幅", 1066, 1055, 120),
    BAR_SLIDER_ROW("長さ", 1067, 1056, 138),
    BAR_SLIDER_ROW("深さ", 1068, 1057, 156),
    BAR_SLIDER_ROW("陰陽", 1069, 1061, 174),
    BAR_SLIDER_ROW("", 1070, 1062, 192),
    {DLG_GROUPBOX, "送り", -1, 188, 118, 61, 42},
    {DLG_RADIO, "横送り", 1059, 195, 130, 48, 10, WS_GROUP | TAB},
    {DLG_RADIO, "縦送り", 1060, 195, 144, 48, 10},
    {DLG_DEFPUSHBUTTON, "OK", 1, 190, 172, 50, 14, TAB | WS_GROUP},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 190, 192, 50, 14, TAB},
};

// The same rows as dialog 150, plus a second radio set. The group box before that set carries
// WS_GROUP, which ends the feed set, and the set's first radio starts the new group. The buttons
// at 212 end 6 units above the height of 232.
const DlgItemTemplate kCylinderItems[] = {
    RELIEF_STATICS,
    BAR_SLIDER_ROW("幅", 1066, 1055, 120),
    BAR_SLIDER_ROW("長さ", 1067, 1056, 138),
    BAR_SLIDER_ROW("光源", 1068, 1057, 156),
    BAR_SLIDER_ROW("陰影", 1069, 1061, 174),
    BAR_SLIDER_ROW("", 1070, 1062, 192),
    {DLG_GROUPBOX, "送り", -1, 188, 116, 61, 38},
    {DLG_RADIO, "横送り", 1059, 195, 127, 48, 10, WS_GROUP | TAB},
    {DLG_RADIO, "縦送り", 1060, 195, 140, 48, 10},
    {DLG_GROUPBOX, "丸みの方向", -1, 188, 156, 61, 38, WS_GROUP},
    {DLG_RADIO, "縦", 1072, 195, 167, 48, 10, WS_GROUP | TAB},
    {DLG_RADIO, "横", 1073, 195, 180, 48, 10},
    {DLG_DEFPUSHBUTTON, "OK", 1, 140, 212, 50, 14, TAB | WS_GROUP},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 199, 212, 50, 14, TAB},
};

#undef BAR_SLIDER_ROW
#undef RELIEF_STATICS

// Width 256 is the thumbnail's right edge, 138 + 111 = 249, plus 7. The button dialog 180 ends at
// 150 + 50 = 200 and is 210 wide.
const DialogTemplate kDialogs[] = {
    {179, "ﾀﾞｲｱﾛｸﾞ", 256, 206, kBlindItems, std::size(kBlindItems)},
    {180, "ボタン", 210, 220, kButtonItems, std::size(kButtonItems)},
    {161, "四角錘", 256, 196, kPyramidItems, std::size(kPyramidItems)},
    {150, "板チョコ", 256, 212, kChocolateItems, std::size(kChocolateItems)},
    {151, "円筒", 256, 232, kCylinderItems, std::size(kCylinderItems)},
};
// Built at static initialization; no other file can name it.
const DialogTemplateTable kTable(kDialogs, std::size(kDialogs));

}  // namespace
