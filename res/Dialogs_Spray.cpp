// Dialog templates of the spray family: the spray dialog (175) shared by
// twenty-two effects, the moving spray (191) and the added noise (144).
#include <iterator>

#include "platform/ui/DialogTemplate.h"

namespace {

constexpr DWORD TAB = WS_TABSTOP;
// Right-aligned, read-only box for the slider values, with no tab stop.
constexpr DWORD RO = ES_READONLY | ES_RIGHT;
// A tick for each step on both sides, plus a tab stop.
constexpr DWORD SLIDER = TBS_AUTOTICKS | TBS_BOTH | TAB;
// Up-down style. UDS_AUTOBUDDY binds each spin to the control just before it in the array, so 1189
// must follow edit 1055 and 1191 must follow edit 1056. UDS_SETBUDDYINT writes the spin's position
// into that edit as a number, and UDS_ALIGNRIGHT places the spin on the edit's right edge.
constexpr DWORD SPIN = UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS;

// Dialog 175. The angle row and the colour group start hidden but stay in the template, so ids
// 1212, 1067, 1056 and 1224 to 1226 exist whenever the dialog does.
const DlgItemTemplate kSprayItems[] = {
    {DLG_FRAME, "", 1063, 7, 7, 158, 115},
    {DLG_FRAME, "", 1064, 177, 7, 130, 115},
    {DLG_LTEXT, "半径", 1217, 7, 135, 15, 8},
    {DLG_SLIDER, "", 1066, 28, 135, 107, 14, SLIDER},
    {DLG_EDIT, "", 1055, 141, 135, 23, 14, RO},
    {DLG_LTEXT, "角度", 1212, 7, 157, 15, 8, CTL_HIDDEN},
    {DLG_SLIDER, "", 1067, 28, 157, 107, 14, SLIDER | CTL_HIDDEN},
    {DLG_EDIT, "", 1056, 141, 157, 23, 14, RO | CTL_HIDDEN},
    {DLG_GROUPBOX, "Static", 1226, 173, 133, 135, 40, CTL_HIDDEN},
    {DLG_FRAME, "", 1224, 192, 146, 38, 18, CTL_HIDDEN},
    {DLG_PUSHBUTTON, "カラー設定", 1225, 242, 148, 50, 14, TAB | CTL_HIDDEN},
    {DLG_DEFPUSHBUTTON, "OK", 1, 183, 190, 50, 14, TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 245, 190, 50, 14, TAB},
};

// Dialog 191. The combo's last field lists its six directions separated by newlines, and its
// height of 132 is the room given to the open list.
const DlgItemTemplate kSprayMoveItems[] = {
    {DLG_FRAME, "", 1064, 7, 7, 194, 107},
    {DLG_LTEXT, "方向", 1215, 107, 133, 15, 8},
    {DLG_COMBO, "", 1214, 77, 170, 96, 132, CBS_DROPDOWNLIST | WS_VSCROLL | TAB, 
     "右から左へ\n左から右へ\n上から下へ\n下から上へ\n中心から周辺へ\n指定ポイントから周辺へ"},
    {DLG_LTEXT, "半径", 1213, 65, 210, 15, 8},
    {DLG_SLIDER, "", 1066, 85, 204, 107, 14, SLIDER},
    {DLG_EDIT, "", 1055, 201, 204, 23, 14, RO},
    {DLG_DEFPUSHBUTTON, "OK", 1, 219, 65, 50, 14, TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 218, 100, 50, 14, TAB},
};

// Dialog 144. The thumbnail 1064 sits above the preview 1063, unlike the side-by-side pair of
// dialog 175. The labels give the ranges 1 to 10 and 10 to 10000 as text only.
const DlgItemTemplate kAddNoiseItems[] = {
    {DLG_GROUPBOX, "ノイズの色", -1, 7, 7, 112, 97},
    {DLG_FRAME, "", 1048, 40, 26, 38, 39},
    {DLG_PUSHBUTTON, "カラー設定", 1057, 34, 80, 50, 14, TAB},
    {DLG_GROUPBOX, "ノイズタイプ", -1, 7, 114, 113, 31},
    {DLG_RADIO, "均等", 1059, 17, 126, 30, 10, WS_GROUP | TAB},
    {DLG_RADIO, "ランダム", 1060, 56, 126, 41, 10},
    {DLG_GROUPBOX, "詳細", -1, 7, 154, 113, 86, WS_GROUP},
    {DLG_LTEXT, "大きさ(1～10)", -1, 17, 170, 40, 8},
    {DLG_EDIT, "", 1055, 68, 166, 30, 14, ES_AUTOHSCROLL | TAB},
    {DLG_SPIN, "", 1189, 103, 168, 10, 14, SPIN},
    {DLG_LTEXT, "粗さ(10～10000)", -1, 18, 192, 48, 8},
    {DLG_EDIT, "", 1056, 68, 188, 30, 14, ES_AUTOHSCROLL | TAB},
    {DLG_SPIN, "", 1191, 104, 194, 10, 14, SPIN},
    {DLG_PUSHBUTTON, "表示の更新", 1072, 34, 215, 50, 14, TAB},
    {DLG_FRAME, "", 1064, 129, 7, 135, 101},
    {DLG_FRAME, "", 1063, 128, 117, 136, 121},
    {DLG_DEFPUSHBUTTON, "OK", 1, 160, 247, 50, 14, TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 214, 247, 50, 14, TAB},
};

const DialogTemplate kDialogs[] = {
    {175, "スプレー", 315, 211, kSprayItems, std::size(kSprayItems), "ＭＳ Ｐゴシック"},
    {191, "スプレー（移動）", 363, 225, kSprayMoveItems, std::size(kSprayMoveItems), "ＭＳ Ｐゴシック"},
    {144, "ノイズを加える", 271, 268, kAddNoiseItems, std::size(kAddNoiseItems), "ＭＳ Ｐゴシック"},
};
const DialogTemplateTable kTable(kDialogs, std::size(kDialogs));

}  // namespace
