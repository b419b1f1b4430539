// The editor's command bindings on the document: history, the update handler
// of the effect commands, file commands, masks, over layer, composite mode.
#include "app/VelmoraDoc.h"
#include "editing/EditorIds.h"
#include "platform/ui/CmdTarget.h"

// Adds the editor's entries to the document's command routing. Undo and redo each get a command
// handler and an update handler. The effect identifiers get only the shared update handler here.
// Each range is inclusive, so 32830..32837 covers eight commands; 32807 is ID_EFFECT_FILL.
BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, EditingCommands)
    ON_COMMAND(ID_UNDO, OnUndo)
    ON_UPDATE_COMMAND_UI(ID_UNDO, OnUpdateUndo)
    ON_COMMAND(ID_REDO, OnRedo)
    ON_UPDATE_COMMAND_UI(ID_REDO, OnUpdateRedo)
    // The effect commands (their handlers live with their families).
    ON_UPDATE_COMMAND_UI(32803, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI(32805, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI(32807, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI(32809, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI_RANGE(32818, 32820, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI_RANGE(32822, 32823, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI_RANGE(32830, 32837, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI(32842, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI(32844, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI(32853, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI_RANGE(32855, 32856, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI_RANGE(32858, 32864, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI_RANGE(32866, 32875, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI(32879, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI_RANGE(32909, 32914, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI_RANGE(32917, 32938, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI_RANGE(32940, 32948, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI_RANGE(32957, 32969, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI(32972, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI_RANGE(32981, 32994, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI_RANGE(32996, 32998, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI_RANGE(33000, 33022, OnUpdateEffectCommand)
    ON_UPDATE_COMMAND_UI_RANGE(33025, 33061, OnUpdateEffectCommand)
END_EXTRA_MESSAGE_MAP()

void CVelmoraDoc::OnUpdateEffectCommand(CCmdUI* pCmdUI)
{
    // Uses the same test as EffectCanRun. Every listed effect is enabled only while an image
    // exists and composite mode is 0, and is greyed out otherwise.
    pCmdUI->Enable(m_image != nullptr && m_composite_mode == 0);
}
