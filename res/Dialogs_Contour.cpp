// Dialog template of the draw-contour dialog (輪郭を描く): contour
// sensitivity, strength and direction, with the preview and the thumbnail.
#include <iterator>

#include "platform/ui/DialogTemplate.h"

namespace {
constexpr int IDOK_ = 1;
constexpr int IDCANCEL_ = 2;
constexpr DWORD kEcho = ES_RIGHT | ES_READONLY | WS_BORDER;
constexpr DWORD kSlider = TBS_NOTICKS | WS_TABSTOP;

// 162: the nine direction radios form one group (the centre radio 1187 is
// hidden but keeps its index 4).
const DlgItemTemplate kContourItems[] = {
    {DLG_DEFPUSHBUTTON, "OK", IDOK_, 163, 191, 50, 14, WS_TABSTOP},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", IDCANCEL_, 219, 191, 50, 14, WS_TABSTOP},
    {DLG_LTEXT, "輪郭検出の感度", -1, 143, 132, 49, 8, WS_GROUP},
    {DLG_FRAME, "", 1063, 7, 7, 122, 105},
    {DLG_FRAME, "", 1064, 138, 7, 138, 106},
    {DLG_EDIT, "", 1055, 245, 132, 22, 14, kEcho},
    {DLG_SLIDER, "", 1066, 196, 132, 45, 14, kSlider},
    {DLG_LTEXT, "輪郭検出の強度", -1, 143, 153, 49, 8, WS_GROUP},
    {DLG_EDIT, "", 1057, 245, 153, 22, 14, kEcho},
    {DLG_SLIDER, "", 1067, 196, 153, 45, 14, kSlider},
    {DLG_GROUPBOX, "輪郭検出の方向", -1, 7, 124, 121, 73},
    {DLG_RADIO, "左上", 1059, 18, 142, 30, 10, WS_GROUP | WS_TABSTOP},
    {DLG_RADIO, "上", 1060, 57, 142, 23, 10},
    {DLG_RADIO, "右上", 1061, 90, 142, 30, 10},
    {DLG_RADIO, "左", 1062, 18, 159, 23, 10},
    {DLG_RADIO, "中央", 1187, 57, 159, 30, 10, CTL_HIDDEN},
    {DLG_RADIO, "右", 1188, 90, 159, 23, 10},
    {DLG_RADIO, "左下", 1193, 18, 177, 30, 10},
    {DLG_RADIO, "下", 1194, 57, 177, 23, 10},
    {DLG_RADIO, "右下", 1195, 90, 177, 30, 10},
};

const DialogTemplate kDialogs[] = {
    {162, "輪郭を描く", 283, 212, kContourItems, std::size(kContourItems)},
};

const DialogTemplateTable kTable(kDialogs, std::size(kDialogs));

}  // namespace
