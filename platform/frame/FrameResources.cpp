/*
 * Keeps registries of menu, accelerator and tool-bar tables keyed by resource id. Each Res*Table
 * constructor copies its array into the matching map, and the Find* functions return a pointer to
 * the stored vector, or null. Registering an id again replaces its earlier items.
 */
#include "platform/frame/FrameResources.h"

#include <map>

namespace {
// Function-local tables: the res/ objects may register before any other
// static object of this library has been constructed.
std::map<UINT, std::vector<MenuItemDef>>& Menus()
{
    static std::map<UINT, std::vector<MenuItemDef>> t;
    return t;
}
std::map<UINT, std::vector<AccelDef>>& Accels()
{
    static std::map<UINT, std::vector<AccelDef>> t;
    return t;
}
std::map<UINT, std::vector<ToolBarButtonDef>>& ToolBars()
{
    static std::map<UINT, std::vector<ToolBarButtonDef>> t;
    return t;
}

template <class M>
auto Find(M& m, UINT id) -> const typename M::mapped_type*
{
    auto it = m.find(id);
    // The pointer stays valid while other ids are added, because std::map does not move its
    // elements.
    return it == m.end() ? nullptr : &it->second;
}
} // namespace

ResMenuTable::ResMenuTable(UINT id, const MenuItemDef* items, size_t count)
{
    Menus()[id].assign(items, items + count);
}
const std::vector<MenuItemDef>* FindMenuResource(UINT id) { return Find(Menus(), id); }

ResAccelTable::ResAccelTable(UINT id, const AccelDef* keys, size_t count)
{
    Accels()[id].assign(keys, keys + count);
}
const std::vector<AccelDef>* FindAccelResource(UINT id) { return Find(Accels(), id); }

ResToolBarTable::ResToolBarTable(UINT id, const ToolBarButtonDef* buttons, size_t count)
{
    ToolBars()[id].assign(buttons, buttons + count);
}
const std::vector<ToolBarButtonDef>* FindToolBarResource(UINT id) { return Find(ToolBars(), id); }
