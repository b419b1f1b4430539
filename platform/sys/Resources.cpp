#include "platform/sys/Resources.h"

#include <map>
#include <mutex>

namespace {
// Built on first use, so tables registering from other files' static objects
// never find it unconstructed.
std::map<UINT, std::string>& Table()
{
    static std::map<UINT, std::string> table;
    return table;
}
std::mutex& TableMutex()
{
    static std::mutex m;
    return m;
}
}

ResStringTable::ResStringTable(const ResStringEntry* entries, size_t count)
{
    std::lock_guard<std::mutex> lock(TableMutex());
    auto& table = Table();
    for (size_t i = 0; i < count; ++i)
        table[entries[i].id] = entries[i].text ? entries[i].text : "";
}

std::string LoadResString(UINT id)
{
    std::lock_guard<std::mutex> lock(TableMutex());
    const auto& table = Table();
    auto it = table.find(id);
    return it == table.end() ? std::string() : it->second;
}
