#pragma once
// Pop-up menus from menu resources (FrameResources.h), as a right-button
// click shows them:
//
//     CMenu menu;
//     menu.LoadMenu(170);
//     CMenu* popup = menu.GetSubMenu(0);
//     ClientToScreen(&point);
//     popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, AfxGetMainWnd());
//
// Before the menu opens, each item's update handler is run along the owner's
// command route (enabled and check mark). A chosen item is sent to the owner
// as WM_COMMAND before TrackPopupMenu returns (with TPM_RETURNCMD its id is
// returned instead). Tests answer the menu through SetPopupMenuHook; on a
// headless platform without a hook every menu is dismissed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/frame/FrameResources.h"
#include "platform/ui/Wnd.h"

// TrackPopupMenu flags.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

class CMenu {
public:
    CMenu() = default;
    ~CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // The menu of resource nIDResource (its top-level popups are the
    // sub-menus); FALSE when there is no such resource.
    BOOL LoadMenu(UINT nIDResource);
    BOOL DestroyMenu();
    // The pop-up at position nPos; null when that item is not a pop-up.
    CMenu* GetSubMenu(int nPos) const;
    UINT GetMenuItemCount() const { return static_cast<UINT>(m_items.size()); }
    // The command id at nPos (0 for separators, -1 for pop-ups).
    UINT GetMenuItemID(int nPos) const;
    std::string GetMenuString(int nPos) const;

    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    struct Item {
        MenuItemKind kind = MenuItemKind::Item;   // Item, Separator or Popup
        std::string text;
        UINT id = 0;
        std::unique_ptr<CMenu> sub;
    };
    std::vector<Item> m_items;
};

// What a test sees of a menu being tracked: its items (those of nested
// pop-ups follow their pop-up's entry, one level deeper) after the update
// handlers ran.
struct PopupMenuItem {
    std::string text;
    UINT id = 0;           // 0: separator or pop-up
    bool separator = false;
    bool enabled = true;
    int check = 0;
    int depth = 0;
};
struct PopupMenuRequest {
    std::vector<PopupMenuItem> items;
    CPoint screenPos;
    UINT flags = 0;
    CWnd* owner = nullptr;
};
// Returns the chosen command id, or nullopt to dismiss the menu. A disabled
// item cannot be chosen (choosing it dismisses the menu). An empty hook
// removes it.
using PopupMenuHook = std::function<std::optional<UINT>(const PopupMenuRequest&)>;
void SetPopupMenuHook(PopupMenuHook hook);
