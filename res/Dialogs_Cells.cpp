// Dialog templates of the cell and texture effects: beads (148), circle tiles
// (149), crystal (152), twill (154), painting (155), washi (181), polygon
// tiles (186), glass (156) and discs (185). Each has the preview area 1063
// and the source thumbnail 1064 of the preview frame, then its sliders with
// their echoes, its radios and OK / Cancel.
#include <iterator>

#include "platform/ui/DialogTemplate.h"

namespace {

// Short style aliases keep each template row on one line; TAB marks controls that the keyboard
// focus stops at.
constexpr DWORD TAB = WS_TABSTOP;
// Echo boxes beside the sliders are read-only and right-aligned, so they show a value but take no
// typing.
constexpr DWORD RO = ES_READONLY | ES_RIGHT;
// Every slider of this file gets automatic ticks on both sides and a tab stop.
constexpr DWORD SLIDER = TBS_AUTOTICKS | TBS_BOTH | TAB;
// Hidden and disabled at once: such a control keeps its id and template place but can be neither
// seen nor clicked.
constexpr DWORD HIDDEN_OFF = CTL_HIDDEN | WS_DISABLED;

// Every dialog here starts with these two frames, so 1063 and 1064 sit at the same places in all
// nine; both macros are undefined after the last table.
#define PREVIEW_FRAME                              \
    {DLG_FRAME, "", 1063, 7, 7, 117, 107},         \
    {DLG_FRAME, "", 1064, 138, 7, 111, 106}

// One slider row n (0, 1, ...): label, slider, echo.
#define SLIDER_ROW(n, label, labelId, slider, echo)                              \
    {DLG_LTEXT, label, labelId, 7, 127 + 20 * (n), 30, 8},                       \
    {DLG_SLIDER, "", slider, 40, 124 + 20 * (n), 150, 14, SLIDER},               \
    {DLG_EDIT, "", echo, 196, 124 + 20 * (n), 26, 14, RO}

// SLIDER_ROW(n) puts the label at y 127+20n and the slider and echo at 124+20n, so row 1 lands at
// 147 and 144; the buttons at 170 clear that row's bottom at 144+14=158.
const DlgItemTemplate kCircleItems[] = {
    PREVIEW_FRAME,
    SLIDER_ROW(0, "半径", -1, 1066, 1055),
    SLIDER_ROW(1, "四角さ", -1, 1067, 1056),
    {DLG_DEFPUSHBUTTON, "OK", 1, 140, 170, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 199, 170, 50, 14, TAB},
};

// Four rows end at 184+14=198. The two radios form one group, from 1059's WS_GROUP up to the OK
// button, whose WS_GROUP closes it; echo 1061 pairs with slider 1069, so echo ids are not
// consecutive.
const DlgItemTemplate kBeadsItems[] = {
    PREVIEW_FRAME,
    SLIDER_ROW(0, "半径", -1, 1066, 1055),
    SLIDER_ROW(1, "光源", -1, 1067, 1056),
    SLIDER_ROW(2, "陰影", -1, 1068, 1057),
    SLIDER_ROW(3, "四角さ", -1, 1069, 1061),
    {DLG_GROUPBOX, "重なり", -1, 7, 204, 120, 28},
    {DLG_RADIO, "シングル", 1059, 17, 216, 44, 10, WS_GROUP | TAB},
    {DLG_RADIO, "ダブル", 1060, 70, 216, 44, 10},
    {DLG_DEFPUSHBUTTON, "OK", 1, 140, 214, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 199, 214, 50, 14, TAB},
};

// 1059 and 1062 share the places of 1060 and 1061 but are hidden and disabled; because 1059 and
// 1060 both carry WS_GROUP, 1059 is a group by itself and 1060 opens the group that also holds
// 1061 and 1062.
const DlgItemTemplate kCrystalItems[] = {
    PREVIEW_FRAME,
    SLIDER_ROW(0, "半径", -1, 1066, 1055),
    SLIDER_ROW(1, "光源", -1, 1067, 1056),
    SLIDER_ROW(2, "陰影", -1, 1068, 1057),
    {DLG_GROUPBOX, "タイプ", -1, 7, 184, 120, 28},
    {DLG_RADIO, "タイプ１", 1059, 17, 196, 40, 10, WS_GROUP | HIDDEN_OFF},
    {DLG_RADIO, "上向き", 1060, 17, 196, 44, 10, WS_GROUP | TAB},
    {DLG_RADIO, "下向き", 1061, 70, 196, 44, 10},
    {DLG_RADIO, "タイプ４", 1062, 70, 196, 40, 10, HIDDEN_OFF},
    {DLG_DEFPUSHBUTTON, "OK", 1, 140, 194, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 199, 194, 50, 14, TAB},
};

// Twelve radios form one group, laid out in four columns of three; RadioGroupOf yields them in
// this template order, from 1187 to 1075, not in id order.
const DlgItemTemplate kTwillItems[] = {
    PREVIEW_FRAME,
    SLIDER_ROW(0, "半径", -1, 1066, 1055),
    SLIDER_ROW(1, "光源", -1, 1067, 1056),
    SLIDER_ROW(2, "陰影", -1, 1068, 1057),
    {DLG_GROUPBOX, "タイプ", -1, 7, 184, 242, 58},
    {DLG_RADIO, "右から", 1187, 15, 196, 44, 10, WS_GROUP | TAB},
    {DLG_RADIO, "左から", 1062, 15, 210, 44, 10},
    {DLG_RADIO, "上から", 1195, 15, 224, 44, 10},
    {DLG_RADIO, "下から", 1072, 72, 196, 44, 10},
    {DLG_RADIO, "左右１", 1060, 72, 210, 44, 10},
    {DLG_RADIO, "左右２", 1061, 72, 224, 44, 10},
    {DLG_RADIO, "上下１", 1193, 129, 196, 44, 10},
    {DLG_RADIO, "上下２", 1194, 129, 210, 44, 10},
    {DLG_RADIO, "編目１", 1059, 129, 224, 44, 10},
    {DLG_RADIO, "編目２", 1188, 186, 196, 44, 10},
    {DLG_RADIO, "球面", 1073, 186, 210, 44, 10},
    {DLG_RADIO, "四角錘", 1075, 186, 224, 44, 10},
    {DLG_DEFPUSHBUTTON, "OK", 1, 140, 250, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 199, 250, 50, 14, TAB},
};

// Same layout and height as the circle-tile dialog, with a different second label.
const DlgItemTemplate kPaintingItems[] = {
    PREVIEW_FRAME,
    SLIDER_ROW(0, "半径", -1, 1066, 1055),
    SLIDER_ROW(1, "明るさ", -1, 1067, 1056),
    {DLG_DEFPUSHBUTTON, "OK", 1, 140, 170, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 199, 170, 50, 14, TAB},
};

// The hidden row 1212/1067/1056 sits at y 147 and 144, exactly where SLIDER_ROW(1) then places
// 1068 and 1057, so the visible second row covers it and the dialog keeps a two-row height.
const DlgItemTemplate kWashiItems[] = {
    PREVIEW_FRAME,
    SLIDER_ROW(0, "半径", -1, 1066, 1055),
    {DLG_LTEXT, "明るさ", 1212, 7, 147, 30, 8, CTL_HIDDEN},
    {DLG_SLIDER, "", 1067, 40, 144, 150, 14, SLIDER | CTL_HIDDEN},
    {DLG_EDIT, "", 1056, 196, 144, 26, 14, RO | CTL_HIDDEN},
    SLIDER_ROW(1, "粗さ", -1, 1068, 1057),
    {DLG_DEFPUSHBUTTON, "OK", 1, 140, 170, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 199, 170, 50, 14, TAB},
};

// With one row ending at 124+14=138, OK and Cancel move up to 150; the label has its own id 1185
// where most dialogs here use -1.
const DlgItemTemplate kPolygonTileItems[] = {
    PREVIEW_FRAME,
    SLIDER_ROW(0, "一辺の長さ", 1185, 1066, 1055),
    {DLG_DEFPUSHBUTTON, "OK", 1, 140, 150, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 199, 150, 50, 14, TAB},
};

// The group box spans y 164 to 192 around three radios at y 176 that form one group, ended by OK's
// WS_GROUP at 198.
const DlgItemTemplate kGlassItems[] = {
    PREVIEW_FRAME,
    SLIDER_ROW(0, "幅", -1, 1066, 1055),
    SLIDER_ROW(1, "長さ", -1, 1067, 1056),
    {DLG_GROUPBOX, "形状", -1, 7, 164, 160, 28},
    {DLG_RADIO, "三角形", 1059, 17, 176, 44, 10, WS_GROUP | TAB},
    {DLG_RADIO, "ひし形", 1060, 65, 176, 44, 10},
    {DLG_RADIO, "六角形", 1061, 113, 176, 44, 10},
    {DLG_DEFPUSHBUTTON, "OK", 1, 140, 198, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 199, 198, 50, 14, TAB},
};

// Five rows (n 0 to 4) reach 204+14=218; the row at 226 to 230 then holds a label, frame 1048 and
// push button 1059, and every label has its own id.
const DlgItemTemplate kCircleNewItems[] = {
    PREVIEW_FRAME,
    SLIDER_ROW(0, "間隔", 1185, 1066, 1055),
    SLIDER_ROW(1, "半径", 1184, 1067, 1056),
    SLIDER_ROW(2, "明るさ", 1204, 1068, 1057),
    SLIDER_ROW(3, "陰影", 1205, 1069, 1061),
    SLIDER_ROW(4, "光源の位置", 1207, 1070, 1062),
    {DLG_LTEXT, "背景色", 1206, 7, 230, 30, 8},
    {DLG_FRAME, "", 1048, 40, 226, 38, 16},
    {DLG_PUSHBUTTON, "カラー設定", 1059, 84, 227, 50, 14, TAB},
    {DLG_DEFPUSHBUTTON, "OK", 1, 140, 250, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 199, 250, 50, 14, TAB},
};

#undef SLIDER_ROW
#undef PREVIEW_FRAME

// Each height is the OK button's y plus 22, e.g. 170+22=192 for the two-row dialogs and 250+22=272
// for twill and discs; the shared width 256 clears the thumbnail's right edge at 138+111=249.
const DialogTemplate kDialogs[] = {
    {148, "ビーズ", 256, 236, kBeadsItems, std::size(kBeadsItems), "ＭＳ Ｐゴシック"},
    {149, "円形", 256, 192, kCircleItems, std::size(kCircleItems), "ＭＳ Ｐゴシック"},
    {152, "結晶", 256, 216, kCrystalItems, std::size(kCrystalItems), "ＭＳ Ｐゴシック"},
    {154, "ツイル", 256, 272, kTwillItems, std::size(kTwillItems), "ＭＳ Ｐゴシック"},
    {155, "絵画", 256, 192, kPaintingItems, std::size(kPaintingItems), "ＭＳ Ｐゴシック"},
    {186, "正三角形", 256, 172, kPolygonTileItems, std::size(kPolygonTileItems), "ＭＳ Ｐゴシック"},
    {156, "ガラス効果", 256, 220, kGlassItems, std::size(kGlassItems), "ＭＳ Ｐゴシック"},
    {185, "円板", 256, 272, kCircleNewItems, std::size(kCircleNewItems), "ＭＳ Ｐゴシック"},
    {181, "和紙", 256, 192, kWashiItems, std::size(kWashiItems), "ＭＳ Ｐゴシック"},
};
// The count follows the array through std::size, so adding an entry to kDialogs needs no change
// here.
const DialogTemplateTable kTable(kDialogs, std::size(kDialogs));

}  // namespace
