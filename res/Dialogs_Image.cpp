// Dialog templates of the image files: the JPEG, PNG and TIFF save options
// and the open-mask dialog.
#include <iterator>

#include "platform/ui/DialogTemplate.h"

namespace {
constexpr int IDOK_ = 1;
constexpr int IDCANCEL_ = 2;

// JPEG: compression slider (0 high compression .. 100 high quality), the
// slider's value, progressive check box.
const DlgItemTemplate kJpegSaveItems[] = {
    {DLG_GROUPBOX, "圧縮率の設定", -1, 7, 7, 186, 52},
    {DLG_LTEXT, "高圧縮", -1, 14, 24, 28, 8},
    {DLG_SLIDER, "", 1066, 42, 20, 110, 15, TBS_AUTOTICKS | TBS_BOTH | TBS_NOTICKS | WS_TABSTOP},
    {DLG_LTEXT, "高画質", -1, 155, 24, 30, 8},
    {DLG_EDIT, "", 1055, 80, 39, 32, 12, ES_RIGHT | ES_READONLY | WS_BORDER},
    {DLG_CHECKBOX, "プログレッシブ", 1192, 14, 66, 80, 10, WS_TABSTOP},
    {DLG_DEFPUSHBUTTON, "OK", IDOK_, 88, 84, 50, 14, WS_GROUP | WS_TABSTOP},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", IDCANCEL_, 143, 84, 50, 14, WS_TABSTOP},
};

// TIFF: no compression or PackBits.
const DlgItemTemplate kTiffSaveItems[] = {
    {DLG_GROUPBOX, "圧縮", -1, 7, 7, 120, 44},
    {DLG_RADIO, "非圧縮", 1059, 16, 20, 90, 10, WS_GROUP | WS_TABSTOP},
    {DLG_RADIO, "PACKBITS圧縮", 1060, 16, 34, 90, 10},
    {DLG_DEFPUSHBUTTON, "OK", IDOK_, 137, 7, 50, 14, WS_GROUP | WS_TABSTOP},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", IDCANCEL_, 137, 25, 50, 14, WS_TABSTOP},
};

// PNG: interlace.
const DlgItemTemplate kPngSaveItems[] = {
    {DLG_CHECKBOX, "インタレース", 1192, 14, 12, 80, 10, WS_TABSTOP},
    {DLG_DEFPUSHBUTTON, "OK", IDOK_, 108, 7, 50, 14, WS_GROUP | WS_TABSTOP},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", IDCANCEL_, 108, 25, 50, 14, WS_TABSTOP},
};

// Opening a mask: how the file joins the current mask.
const DlgItemTemplate kMaskOpenItems[] = {
    {DLG_GROUPBOX, "現在のマスクとの合成方法", -1, 7, 7, 130, 58},
    {DLG_RADIO, "新規に開く", 1059, 16, 20, 100, 10, WS_GROUP | WS_TABSTOP},
    {DLG_RADIO, "明るい方を採用", 1060, 16, 34, 100, 10},
    {DLG_RADIO, "暗い方を採用", 1061, 16, 48, 100, 10},
    {DLG_DEFPUSHBUTTON, "OK", IDOK_, 147, 7, 50, 14, WS_GROUP | WS_TABSTOP},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", IDCANCEL_, 147, 25, 50, 14, WS_TABSTOP},
};

const DialogTemplate kDialogs[] = {
    {167, "Jpeg形式で保存", 200, 105, kJpegSaveItems, std::size(kJpegSaveItems)},
    {168, "TIFF形式で保存", 194, 58, kTiffSaveItems, std::size(kTiffSaveItems)},
    {169, "PNG形式で保存", 165, 46, kPngSaveItems, std::size(kPngSaveItems)},
    {172, "マスクを開く", 204, 72, kMaskOpenItems, std::size(kMaskOpenItems)},
};

const DialogTemplateTable kTable(kDialogs, std::size(kDialogs));
}  // namespace
