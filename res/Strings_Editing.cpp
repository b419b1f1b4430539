// String table of the image editor: its messages.
#include "platform/sys/Resources.h"

namespace {
const ResStringEntry kStrings[] = {
    {61447, "画像ファイルを開くことができませんでした。"},
    {61448, "背景画像が存在しません。\nまず背景画像を読み込んでください。"},
    {61454, "初期状態です。元に戻せません。"},
    {61455, "最新状態です。やり直せません。"},
    {61456, "現在の画像とサイズが異なるため選択できません。"},
    {61458, "ファイルを開けませんでした。"},
    {61461, "ファイルを保存できませんでした。"},
};
const ResStringTable kTable(kStrings, sizeof kStrings / sizeof kStrings[0]);
} // namespace
