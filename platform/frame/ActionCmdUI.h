#pragma once
// Update handlers reaching a menu item or a tool-bar button (a QAction).
#include <QAction>
#include <QString>
#include <string>

#include "platform/ui/CmdTarget.h"

class CActionCmdUI : public CCmdUI {
public:
    QAction* action = nullptr;
    bool takesText = true;   // tool-bar buttons keep their picture, not a text

    void Enable(BOOL bOn) override
    {
        action->setEnabled(bOn != FALSE);
        m_bEnableChanged = true;
    }
    void SetCheck(int nCheck) override
    {
        action->setCheckable(true);
        action->setChecked(nCheck != 0);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(const std::string& text) override
    {
        if (takesText)
            action->setText(QString::fromStdString(text));
    }
};

// Runs the update handlers of the actions that carry a command id (as their
// data) along target's route; tool-bar buttons pass takesText false.
inline void UpdateActions(const QList<QAction*>& actions, CCmdTarget* target, BOOL disableIfNoHandler, bool takesText)
{
    for (QAction* a : actions) {
        const UINT id = a->data().toUInt();
        if (!id)
            continue;
        CActionCmdUI ui;
        ui.takesText = takesText;
        ui.m_nID = id;
        ui.action = a;
        ui.DoUpdate(target, disableIfNoHandler);
    }
}
