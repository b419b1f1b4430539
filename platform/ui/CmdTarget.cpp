/*
 * Finds message-map entries and dispatches commands through them, and keeps a wait-cursor count
 * shared by every caller. A lookup walks the map chain from the class to the root, trying each
 * map's own table, then its extra tables, before the base map; the first match wins, so a derived
 * entry hides a base one. CCmdUI::DoUpdate calls OnCmdMsg once for the update handler and then, if
 * needed, to probe for a command handler.
 */
#include "platform/ui/CmdTarget.h"

#include <QApplication>
#include <QCursor>

namespace {

// Message entries match on the window message alone, update entries on the id range alone, and
// command and notify entries need the code and an id inside [id, idLast]; for example, 1003
// matches an entry for 1000 to 1005.
bool EntryMatches(const AFX_MSGMAP_ENTRY& e, UINT kind, UINT message, int code, UINT id)
{
    if (e.kind != kind)
        return false;
    if (kind == AfxEntryMessage)
        return e.message == message;
    if (kind == AfxEntryUpdateUI)
        return id >= e.id && id <= e.idLast;
    return e.code == code && id >= e.id && id <= e.idLast;
}

const AFX_MSGMAP_ENTRY* FindInTable(const AFX_MSGMAP_ENTRY* entries, UINT kind, UINT message, int code, UINT id)
{
    for (const AFX_MSGMAP_ENTRY* e = entries; e && e->kind != AfxEntryEnd; ++e)
        if (EntryMatches(*e, kind, message, code, id))
            return e;
    return nullptr;
}

int g_waitCursorCount = 0;

}  // namespace

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT kind, UINT message, int code, UINT id)
{
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        if (const AFX_MSGMAP_ENTRY* e = FindInTable(map->lpEntries, kind, message, code, id))
            return e;
        for (auto table : map->extraTables)
            if (const AFX_MSGMAP_ENTRY* e = FindInTable(table(), kind, message, code, id))
                return e;
        if (map->pfnGetBaseMap == nullptr)
            break;
    }
    return nullptr;
}

AfxExtraMapRegistrar::AfxExtraMapRegistrar(const AFX_MSGMAP* map, const AFX_MSGMAP_ENTRY* (*entries)())
{
    // Extra tables are tried in the order they registered.
    map->extraTables.push_back(entries);
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{AfxEntryEnd, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries, {}};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    const bool update = nCode == CN_UPDATE_COMMAND_UI;
    const AFX_MSGMAP_ENTRY* e =
        AfxFindMessageEntry(GetMessageMap(), update ? AfxEntryUpdateUI : AfxEntryCommand, WM_COMMAND, nCode, nID);
    if (!e)
        return FALSE;
    // A non-null pHandlerInfo makes this a probe: TRUE says a handler exists, and nothing runs.
    if (pHandlerInfo)
        return TRUE;
    auto* cmdUI = update ? static_cast<CCmdUI*>(pExtra) : nullptr;
    // Cleared first so that only a ContinueRouting call from this handler turns the result into
    // FALSE.
    if (cmdUI)
        cmdUI->m_bContinueRouting = false;
    AfxMsgArgs args;
    args.message = WM_COMMAND;
    args.id = nID;
    args.code = nCode;
    args.extra = pExtra;
    e->thunk(this, args);
    // An update handler may pass the command on along the route.
    return cmdUI && cmdUI->m_bContinueRouting ? FALSE : TRUE;
}

void CCmdTarget::BeginWaitCursor()
{
    // Only the first Begin pushes the cursor; without an application the count still moves.
    if (g_waitCursorCount++ == 0 && qApp)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void CCmdTarget::EndWaitCursor()
{
    // An End without a Begin is ignored, so the count never goes below zero.
    if (g_waitCursorCount <= 0)
        return;
    if (--g_waitCursorCount == 0 && qApp)
        QApplication::restoreOverrideCursor();
}

void CCmdTarget::RestoreWaitCursor()
{
    if (g_waitCursorCount > 0 && qApp) {
        // Pops and pushes again, leaving Qt's override depth unchanged while showing the wait
        // cursor anew.
        QApplication::restoreOverrideCursor();
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
}

int AfxWaitCursorDepth() { return g_waitCursorCount; }

void CCmdUI::Enable(BOOL bOn)
{
    (void)bOn;
    m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int nCheck) { (void)nCheck; }
void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }
void CCmdUI::SetText(const std::string& text) { (void)text; }

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL bDisableIfNoHandler)
{
    if (!target)
        return FALSE;
    m_bEnableChanged = false;
    BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!handled && bDisableIfNoHandler && !m_bEnableChanged) {
        // Passing probe as pHandlerInfo only looks for a command handler, so Enable gets TRUE when
        // one exists on the route.
        int probe = 0;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &probe));
    }
    return handled;
}
