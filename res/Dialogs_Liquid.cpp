// Dialog template of the liquid dialog (溶けた金属（グレー）, 溶けた金属（カラー）,
// イラスト): softness or effect weight, and gloss, with the preview and the
// source thumbnail.
#include <iterator>

#include "platform/ui/DialogTemplate.h"

namespace {
constexpr int IDOK_ = 1;
constexpr int IDCANCEL_ = 2;
constexpr DWORD kEcho = ES_RIGHT | ES_READONLY | WS_BORDER;
constexpr DWORD kSlider = TBS_BOTH | WS_TABSTOP;

// 177: the liquid dialog; the caption is replaced by the effect's name.
const DlgItemTemplate kLiquidItems[] = {
    {DLG_DEFPUSHBUTTON, "OK", IDOK_, 157, 150, 50, 14, WS_TABSTOP},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", IDCANCEL_, 213, 150, 50, 14, WS_TABSTOP},
    {DLG_SLIDER, "", 1066, 41, 125, 70, 14, kSlider},
    {DLG_LTEXT, "やわらかさ", 1202, 7, 131, 32, 8, WS_GROUP},
    {DLG_FRAME, "", 1063, 7, 7, 134, 107},
    {DLG_FRAME, "", 1064, 152, 7, 111, 106},
    {DLG_EDIT, "", 1055, 118, 125, 22, 14, kEcho},
    {DLG_SLIDER, "", 1067, 41, 150, 70, 14, kSlider},
    {DLG_LTEXT, "光沢", 1203, 7, 156, 15, 8, WS_GROUP},
    {DLG_EDIT, "", 1056, 118, 150, 22, 14, kEcho},
};

const DialogTemplate kDialogs[] = {
    {177, "液体", 270, 171, kLiquidItems, std::size(kLiquidItems)},
};

const DialogTemplateTable kTable(kDialogs, std::size(kDialogs));

}  // namespace
