#pragma once
// Sending commands headlessly, exactly as a menu item or a tool-bar button
// would: the update handler decides first whether the command is enabled;
// an enabled command goes through the routing (see DocView.h).
//
//     CommandState s = QueryCommandState(ID_RUN_LAYOUT);   // s.enabled, s.check
//     bool ran = SendCommand(ID_RUN_LAYOUT);               // false when disabled or unhandled
//
// The default target is the main window (AfxGetMainWnd()), else the
// application object.
#include <string>

#include "platform/ui/CmdTarget.h"

struct CommandState {
    bool hasUpdateHandler = false;  // an update handler ran
    bool hasHandler = false;        // a command handler exists on the route
    bool enabled = false;           // as the menu item would show it
    int check = 0;                  // 0 none, 1 checked, 2 indeterminate
    bool textSet = false;
    std::string text;
};

// A CCmdUI that records what the update handler set. Menus and tool bars
// derive from it or read it.
class CRecordingCmdUI : public CCmdUI {
public:
    bool enabled = true;
    int check = 0;
    bool textSet = false;
    std::string text;
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetText(const std::string& t) override;
};

CommandState QueryCommandState(UINT id, CCmdTarget* target = nullptr);
// Runs the command when it is enabled; true when a handler ran.
bool SendCommand(UINT id, CCmdTarget* target = nullptr);
// The target commands go to by default.
CCmdTarget* DefaultCommandTarget();
