/*
 * Loads menu resources into trees of items and runs them as pop-up menus. LoadMenu builds the tree
 * from a flat resource list. TrackPopupMenu flattens the tree into depth-tagged PopupMenuItem
 * entries, running each command's update handler through the owner. It then asks the installed
 * hook for a choice or, without one, rebuilds a QMenu from the flat list and runs it. A choice
 * counts only when it names an enabled command of the list, and is then returned or sent to the
 * owner as WM_COMMAND. One hook, kept in a function-local static, serves every menu.
 */
#include "platform/frame/PopupMenu.h"

#include <QAction>
#include <QMenu>

#include "platform/ui/Command.h"

namespace {

PopupMenuHook& Hook()
{
    static PopupMenuHook hook;
    return hook;
}

// The items of a menu, nested pop-ups flattened, with their update handlers
// run along the owner's route.
void CollectItems(const CMenu& menu, CCmdTarget* owner, int depth, std::vector<PopupMenuItem>& out)
{
    // Entries come out in pre-order: a pop-up's entry, then its items one level deeper, then its
    // next sibling. BuildQMenu relies on this order.
    for (const CMenu::Item& it : menu.m_items) {
        PopupMenuItem item;
        item.text = it.text;
        item.depth = depth;
        if (it.kind == MenuItemKind::Separator) {
            item.separator = true;
            out.push_back(item);
            continue;
        }
        if (it.kind == MenuItemKind::Popup) {
            // The pop-up entry keeps id 0, which BuildQMenu takes as the sign of a sub-menu; a
            // pop-up without a sub-menu adds only its entry.
            out.push_back(item);
            if (it.sub)
                CollectItems(*it.sub, owner, depth + 1, out);
            continue;
        }
        item.id = it.id;
        if (owner) {
            // The recording object keeps what the handlers set; with no owner the defaults stay
            // (enabled, unchecked).
            CRecordingCmdUI ui;
            ui.m_nID = it.id;
            ui.DoUpdate(owner, TRUE);
            item.enabled = ui.enabled;
            item.check = ui.check;
        }
        out.push_back(item);
    }
}

void BuildQMenu(QMenu* qmenu, const std::vector<PopupMenuItem>& items, size_t& index, int depth)
{
    // Consumes entries of this depth and stops at the first shallower one, leaving it to the
    // caller. Depths 0, 0(pop-up), 1, 1, 0: the recursion takes entries 2 and 3 and stops at entry
    // 4, which the outer loop then adds.
    while (index < items.size() && items[index].depth == depth) {
        const PopupMenuItem& it = items[index++];
        if (it.separator) {
            qmenu->addSeparator();
        } else if (it.id == 0) {
            QMenu* sub = qmenu->addMenu(QString::fromStdString(it.text));
            BuildQMenu(sub, items, index, depth + 1);
        } else {
            QAction* a = qmenu->addAction(QString::fromStdString(it.text));
            // The command id rides in the action's data and is read back after exec.
            a->setData(it.id);
            a->setEnabled(it.enabled);
            // Only checked items are made checkable; any nonzero check shows as checked.
            if (it.check) {
                a->setCheckable(true);
                a->setChecked(true);
            }
        }
    }
}

}  // namespace

void SetPopupMenuHook(PopupMenuHook hook) { Hook() = std::move(hook); }

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    const std::vector<MenuItemDef>* defs = FindMenuResource(nIDResource);
    if (!defs)
        return FALSE;
    // Reloading discards the earlier items.
    m_items.clear();
    // The top of the stack is the menu that receives items; the root is never popped, so a stray
    // EndPopup leaves later items at the top level.
    std::vector<CMenu*> stack{this};
    for (const MenuItemDef& d : *defs) {
        switch (d.kind) {
        case MenuItemKind::Popup: {
            Item it;
            it.kind = MenuItemKind::Popup;
            it.text = d.text ? d.text : "";
            it.sub = std::make_unique<CMenu>();
            // The raw pointer is taken before the move; it stays valid because the unique_ptr, not
            // the CMenu, moves into the vector.
            CMenu* sub = it.sub.get();
            stack.back()->m_items.push_back(std::move(it));
            stack.push_back(sub);
            break;
        }
        case MenuItemKind::Item: {
            Item it;
            it.text = d.text ? d.text : "";
            it.id = d.id;
            stack.back()->m_items.push_back(std::move(it));
            break;
        }
        case MenuItemKind::Separator: {
            Item it;
            it.kind = MenuItemKind::Separator;
            stack.back()->m_items.push_back(std::move(it));
            break;
        }
        case MenuItemKind::EndPopup:
            if (stack.size() > 1)
                stack.pop_back();
            break;
        }
    }
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    m_items.clear();
    return TRUE;
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    if (nPos < 0 || nPos >= static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[static_cast<size_t>(nPos)].sub.get();
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    if (nPos < 0 || nPos >= static_cast<int>(m_items.size()))
        return 0;
    const Item& it = m_items[static_cast<size_t>(nPos)];
    if (it.kind == MenuItemKind::Popup)
        return static_cast<UINT>(-1);
    return it.kind == MenuItemKind::Separator ? 0 : it.id;
}

std::string CMenu::GetMenuString(int nPos) const
{
    if (nPos < 0 || nPos >= static_cast<int>(m_items.size()))
        return std::string();
    return m_items[static_cast<size_t>(nPos)].text;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT)
{
    PopupMenuRequest req;
    req.screenPos = CPoint(x, y);
    req.flags = nFlags;
    req.owner = pWnd;
    CollectItems(*this, pWnd, 0, req.items);

    std::optional<UINT> chosen;
    // An installed hook takes precedence over a real menu, even with a display.
    if (Hook()) {
        chosen = Hook()(req);
    } else if (!IsHeadlessPlatform()) {
        QMenu qmenu(pWnd ? pWnd->m_hWnd : nullptr);
        size_t index = 0;
        BuildQMenu(&qmenu, req.items, index, 0);
        // exec blocks until a choice or dismissal; a dismissal returns null.
        if (QAction* a = qmenu.exec(QPoint(x, y)))
            chosen = a->data().toUInt();
    }
    if (!chosen || *chosen == 0)
        return FALSE;
    // Only an enabled item of this menu can be chosen.
    bool found = false;
    // A hook answer that is not a command of this menu, or is disabled, is treated as a dismissal.
    for (const PopupMenuItem& it : req.items)
        if (!it.separator && it.id == *chosen && it.enabled)
            found = true;
    if (!found)
        return FALSE;
    // With TPM_RETURNCMD the id is the result and no WM_COMMAND is sent.
    if (nFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(*chosen);
    if (pWnd)
        pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(*chosen, 0), 0);
    return TRUE;
}
