// Dialog templates of the pile family: the shake (146), reduced-image (199)
// and roll (198) dialogs, the random-shape (182) and pile (195) dialogs, with the
// preview area 1063 and the source thumbnail 1064 of the preview frame, three
// sliders with their echoes, the gloss radios and OK / Cancel.
#include <iterator>

#include "platform/ui/DialogTemplate.h"

namespace {

constexpr DWORD TAB = WS_TABSTOP;
// Right-aligned, read-only box beside each slider; Tab passes over it.
constexpr DWORD RO = ES_READONLY | ES_RIGHT;
// Slider style: a tick for each step on both sides, plus a tab stop.
constexpr DWORD SLIDER = TBS_AUTOTICKS | TBS_BOTH | TAB;

// Dialog 195. Its rows at 139, 163 and 187 are 24 apart. Their labels carry ids 1185, 1184 and
// 1204 instead of -1, so each can be reached by id. The gloss radios 1059 and 1060 form one group,
// which the WS_GROUP on OK closes.
const DlgItemTemplate kPileItems[] = {
    {DLG_FRAME, "", 1063, 7, 7, 151, 165},
    {DLG_FRAME, "", 1064, 172, 7, 136, 115},
    {DLG_LTEXT, "長さ", 1185, 176, 139, 22, 8},
    {DLG_SLIDER, "", 1066, 199, 139, 84, 14, SLIDER},
    {DLG_EDIT, "", 1055, 285, 139, 23, 14, RO},
    {DLG_LTEXT, "明暗", 1184, 176, 163, 22, 8},
    {DLG_SLIDER, "", 1067, 199, 163, 84, 14, SLIDER},
    {DLG_EDIT, "", 1056, 285, 163, 23, 14, RO},
    {DLG_LTEXT, "太さ", 1204, 176, 187, 22, 8},
    {DLG_SLIDER, "", 1068, 199, 187, 84, 14, SLIDER},
    {DLG_EDIT, "", 1057, 285, 187, 23, 14, RO},
    {DLG_GROUPBOX, "光沢", -1, 17, 193, 126, 40},
    {DLG_RADIO, "光沢あり", 1059, 29, 213, 50, 10, WS_GROUP | TAB},
    {DLG_RADIO, "光沢なし", 1060, 91, 213, 50, 10},
    {DLG_DEFPUSHBUTTON, "OK", 1, 195, 226, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 253, 226, 50, 14, TAB},
};

// Dialog 146: two offsets, each slider set between end labels. It has no preview frame, so the
// dialog is only 98 high.
const DlgItemTemplate kDoubleImageItems[] = {
    {DLG_GROUPBOX, "ずらし量", -1, 7, 7, 233, 64},
    {DLG_LTEXT, "左", -1, 21, 23, 12, 8},
    {DLG_SLIDER, "", 1066, 34, 23, 143, 14, SLIDER},
    {DLG_LTEXT, "右", -1, 184, 23, 12, 8},
    {DLG_EDIT, "", 1055, 204, 23, 23, 14, RO},
    {DLG_LTEXT, "上", -1, 21, 47, 12, 8},
    {DLG_SLIDER, "", 1067, 34, 47, 143, 14, SLIDER},
    {DLG_LTEXT, "下", -1, 184, 47, 12, 8},
    {DLG_EDIT, "", 1056, 204, 47, 23, 14, RO},
    {DLG_DEFPUSHBUTTON, "OK", 1, 123, 77, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 181, 77, 50, 14, TAB},
};

// Dialog 199: a single slider and its box, with OK and Cancel stacked at x 193.
const DlgItemTemplate kReducedImageItems[] = {
    {DLG_LTEXT, "何分の一に縮小しますか", -1, 7, 18, 120, 8},
    {DLG_SLIDER, "", 1066, 19, 42, 107, 14, SLIDER},
    {DLG_EDIT, "", 1055, 144, 41, 39, 14, RO},
    {DLG_DEFPUSHBUTTON, "OK", 1, 193, 7, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 193, 24, 50, 14, TAB},
};

// Dialog 198 has only the thumbnail frame 1064, with no 1063. Its colour button uses 1059, an id
// the radios of dialog 195 also use; ids only need to be unique within one dialog.
const DlgItemTemplate kRollItems[] = {
    {DLG_FRAME, "", 1064, 7, 7, 170, 200},
    {DLG_LTEXT, "陰影", -1, 193, 33, 14, 8},
    {DLG_SLIDER, "", 1066, 208, 33, 89, 14, SLIDER},
    {DLG_EDIT, "", 1055, 303, 33, 23, 14, RO},
    {DLG_LTEXT, "角度", -1, 193, 59, 14, 8},
    {DLG_SLIDER, "", 1067, 208, 59, 89, 14, SLIDER},
    {DLG_EDIT, "", 1056, 303, 59, 23, 14, RO},
    {DLG_LTEXT, "度", -1, 330, 63, 8, 8},
    {DLG_GROUPBOX, "背景色", 1206, 196, 92, 132, 64},
    {DLG_FRAME, "", 1048, 212, 105, 38, 39},
    {DLG_PUSHBUTTON, "カラー設定", 1059, 262, 119, 50, 14, TAB},
    {DLG_DEFPUSHBUTTON, "OK", 1, 213, 194, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 272, 194, 50, 14, TAB},
};

// Dialog 182: both frames and one slider for the fineness.
const DlgItemTemplate kRandomPolygonItems[] = {
    {DLG_FRAME, "", 1063, 7, 7, 106, 117},
    {DLG_FRAME, "", 1064, 117, 7, 139, 118},
    {DLG_LTEXT, "細かさ", -1, 18, 135, 24, 8},
    {DLG_SLIDER, "", 1066, 43, 135, 168, 14, SLIDER},
    {DLG_EDIT, "", 1055, 213, 135, 22, 14, RO},
    {DLG_DEFPUSHBUTTON, "OK", 1, 127, 168, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 185, 168, 50, 14, TAB},
};

// Every entry passes the same font face name as a seventh value. The entries are not in id order.
const DialogTemplate kDialogs[] = {
    {182, "ランダムな三角形", 263, 189, kRandomPolygonItems, std::size(kRandomPolygonItems), "ＭＳ Ｐゴシック"},
    {198, "ﾀﾞｲｱﾛｸﾞ", 342, 215, kRollItems, std::size(kRollItems), "ＭＳ Ｐゴシック"},
    {146, "ぶれ", 247, 98, kDoubleImageItems, std::size(kDoubleImageItems), "ＭＳ Ｐゴシック"},
    {199, "縮小画像", 250, 64, kReducedImageItems, std::size(kReducedImageItems), "ＭＳ Ｐゴシック"},
    {195, "ﾀﾞｲｱﾛｸﾞ", 316, 247, kPileItems, std::size(kPileItems), "ＭＳ Ｐゴシック"},
};
// Constructed during static initialization; no other file can name it.
const DialogTemplateTable kTable(kDialogs, std::size(kDialogs));

}  // namespace
