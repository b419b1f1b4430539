// The base string table: application title, company key, the snapshot file
// prefix and the help page.
#include "platform/sys/Resources.h"

namespace {

const ResStringEntry kStrings[] = {
    {57344, "QuilloraStudio"},
    {61451, "kvz_temp_"},
    {61460, "Brellwick"},
    {61464, "/help/help.html"},
};

const ResStringTable kRegister(kStrings, sizeof kStrings / sizeof kStrings[0]);

}
