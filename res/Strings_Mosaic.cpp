// String table of the mosaic composer's two commands.
#include "platform/sys/Resources.h"

namespace {
const ResStringEntry kStrings[] = {
    {33063, "実行"},
    {33064, "条件設定"},
};
const ResStringTable kTable(kStrings, sizeof kStrings / sizeof kStrings[0]);
} // namespace
