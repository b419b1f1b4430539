#pragma once
// The string table by resource number.
#include <cstddef>
#include <string>

#include "platform/sys/Types.h"

// "" when the number has no string.
std::string LoadResString(UINT id);

struct ResStringEntry {
    UINT id;
    const char* text;   // UTF-8
};

// Files in res/ define a static ResStringTable to add their strings to the
// table when the program starts.
struct ResStringTable {
    ResStringTable(const ResStringEntry* entries, size_t count);
};
