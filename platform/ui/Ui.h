#pragma once
// The platform's windows, dialogs and commands in one include.
#include "platform/ui/CmdTarget.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/DialogTemplate.h"
