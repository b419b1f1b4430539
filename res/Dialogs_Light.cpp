// Dialog templates of the light and material family: the glints (157-159),
// the glow (160), the light source (174) and the metal dialog (176).
#include <iterator>

#include "platform/ui/DialogTemplate.h"

namespace {

// Alias for WS_TABSTOP, carried by every slider, check box and button below.
constexpr DWORD TAB = WS_TABSTOP;
// Right-aligned, read-only box beside each slider. It has no WS_TABSTOP, so Tab passes over it.
constexpr DWORD RO = ES_READONLY | ES_RIGHT;
// Style of every slider here: TBS_AUTOTICKS adds a tick for each step of the range, and TBS_BOTH
// draws ticks on both sides.
constexpr DWORD SLIDER = TBS_AUTOTICKS | TBS_BOTH | TAB;

// The preview area and the thumbnail at the sizes of the other effect
// dialogs (176 x 161 and 166 x 159 pixels).
#define LIGHT_STATICS                             \
    {DLG_FRAME, "", 1063, 7, 7, 117, 107},        \
    {DLG_FRAME, "", 1064, 138, 7, 111, 106}

// Expands to three items (label, slider and its box), so each use adds three to the table's
// std::size count. The 8-unit label starts 4 below y, which centres it on the 14-unit slider. Rows
// in the tables step by 18.
#define LIGHT_ROW(label, slider, edit, y)                       \
    {DLG_LTEXT, label, -1, 7, (y) + 4, 30, 8},                  \
    {DLG_SLIDER, "", slider, 40, (y), 150, 14, SLIDER},         \
    {DLG_EDIT, "", edit, 196, (y), 30, 14, RO}

// The notice, the preview check, the bar and the buttons below the sliders
// whose last row starts at y.
#define LIGHT_FOOTER(y)                                                                                      \
    {DLG_LTEXT,                                                                                              \
     "このフィルタは条件により処理時間が非常に長くかかる場合があります。\nプレビューに要する時間から類推し、注意して実行してください。", \
     -1, 7, (y) + 20, 242, 18},                                                                              \
    {DLG_CHECKBOX, "プレビュー", 1192, 7, (y) + 44, 50, 10, TAB},                                        \
    {DLG_PROGRESS, "", 1186, 60, (y) + 45, 70, 8, CTL_HIDDEN},                                              \
    {DLG_DEFPUSHBUTTON, "OK", 1, 140, (y) + 42, 50, 14, TAB | WS_GROUP},                                   \
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 199, (y) + 42, 50, 14, TAB}

// Three rows at 120, 138 and 156. The footer gets 156, the last row's y, and from it places the
// notice at 176, the preview check at 200 and the buttons from 198 to 212.
const DlgItemTemplate kLineItems[] = {
    LIGHT_STATICS,
    LIGHT_ROW("半径", 1066, 1055, 120),
    LIGHT_ROW("角度", 1067, 1056, 138),
    LIGHT_ROW("閾値", 1068, 1057, 156),
    LIGHT_FOOTER(156),
};

// Four rows. The fourth box takes id 1061 after 1057, the same pairing that dialog 159 uses.
const DlgItemTemplate kCrossItems[] = {
    LIGHT_STATICS,
    LIGHT_ROW("半径", 1066, 1055, 120),
    LIGHT_ROW("角度１", 1067, 1056, 138),
    LIGHT_ROW("角度２", 1068, 1057, 156),
    LIGHT_ROW("閾値", 1069, 1061, 174),
    LIGHT_FOOTER(174),
};

// Five rows ending at 192, so the buttons end at 192 + 42 + 14 = 248.
const DlgItemTemplate kSnowItems[] = {
    LIGHT_STATICS,
    LIGHT_ROW("半径", 1066, 1055, 120),
    LIGHT_ROW("角度１", 1067, 1056, 138),
    LIGHT_ROW("角度２", 1068, 1057, 156),
    LIGHT_ROW("角度３", 1069, 1061, 174),
    LIGHT_ROW("閾値", 1070, 1062, 192),
    LIGHT_FOOTER(192),
};

// Two rows. The threshold uses the second slider and box, 1067 and 1056.
const DlgItemTemplate kCloudItems[] = {
    LIGHT_STATICS,
    LIGHT_ROW("半径", 1066, 1055, 120),
    LIGHT_ROW("閾値", 1067, 1056, 138),
    LIGHT_FOOTER(138),
};

// Own layout without the macros: one frame 1064, rows at 150 and 168, the colour swatch 1048 with
// its button, and OK above Cancel at x 140.
const DlgItemTemplate kLightSourceItems[] = {
    {DLG_FRAME, "", 1064, 20, 20, 160, 120},
    {DLG_LTEXT, "光源の大きさ", 1185, 7, 154, 50, 8},
    {DLG_SLIDER, "", 1066, 60, 150, 110, 14, SLIDER},
    {DLG_EDIT, "", 1055, 174, 150, 30, 14, RO},
    {DLG_LTEXT, "拡散範囲", 1184, 7, 172, 50, 8},
    {DLG_SLIDER, "", 1067, 60, 168, 110, 14, SLIDER},
    {DLG_EDIT, "", 1056, 174, 168, 30, 14, RO},
    {DLG_GROUPBOX, "光源の色", 1204, 7, 188, 120, 32},
    {DLG_FRAME, "", 1048, 14, 200, 40, 14},
    {DLG_PUSHBUTTON, "カラー設定", 1057, 62, 200, 56, 14, TAB},
    {DLG_DEFPUSHBUTTON, "OK", 1, 140, 188, 50, 14, TAB | WS_GROUP},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 140, 206, 50, 14, TAB},
};

// One row and no footer, so the buttons sit right after the row at 144.
const DlgItemTemplate kMetalItems[] = {
    LIGHT_STATICS,
    LIGHT_ROW("光沢", 1066, 1055, 122),
    {DLG_DEFPUSHBUTTON, "OK", 1, 140, 144, 50, 14, TAB | WS_GROUP},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 199, 144, 50, 14, TAB},
};

#undef LIGHT_FOOTER
#undef LIGHT_ROW
#undef LIGHT_STATICS

// Heights of dialogs 157 to 160 follow the footer: the last row's y plus 62. For example, 156 + 62
// = 218 for 157 and 138 + 62 = 200 for 160.
const DialogTemplate kDialogs[] = {
    {157, "ライン", 256, 218, kLineItems, std::size(kLineItems)},
    {158, "クロス", 256, 236, kCrossItems, std::size(kCrossItems)},
    {159, "スノー", 256, 254, kSnowItems, std::size(kSnowItems)},
    {160, "クラウド", 256, 200, kCloudItems, std::size(kCloudItems)},
    {174, "光源", 210, 228, kLightSourceItems, std::size(kLightSourceItems)},
    {176, "金属化", 256, 166, kMetalItems, std::size(kMetalItems)},
};
// Built once during static initialization; no other file can name it.
const DialogTemplateTable kTable(kDialogs, std::size(kDialogs));

}  // namespace
