// String table of the application shell: titles, profile key, work-file names,
// document string, and the prompts and tool tips of the main window's commands
// (prompt and tool tip separated by a line feed).
#include "platform/sys/Resources.h"

namespace {
const ResStringEntry kStrings[] = {
    {128, "Velmora\n\nVelmo\nVelmo ﾌｧｲﾙ (*.vlm)\n.vlm\nVelmora.Document\nVelmo Document"},
    {33062, "編集元フォルダを開く\n編集元フォルダを開く"},
    {33086, "等倍で表示\n等倍で表示"},
    {33087, "全体を表示\n全体を表示"},
    {33093, "右リストを表示\n右リストを表示"},
    {33094, "右リストを隠す\n右リストを隠す"},
    {33095, "左リストを表示\n左リストを表示"},
    {33096, "左リストを隠す\n左リストを隠す"},
};
const ResStringTable kTable(kStrings, sizeof kStrings / sizeof kStrings[0]);
} // namespace
