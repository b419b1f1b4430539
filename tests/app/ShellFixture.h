#pragma once
// The program's shell started in the test process and ended again.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <string>

#include "app/MainFrm.h"
#include "app/VelmoraApp.h"
#include "app/VelmoraDoc.h"
#include "platform/ui/Command.h"
#include "tests/support/UiDriver.h"

class ShellTest : public ::testing::Test {
protected:
    void StartShell()
    {
        app = std::make_unique<CVelmoraApp>();
        ASSERT_TRUE(app->InitInstance());
        ASSERT_NE(g_pMainFrame, nullptr);
        ASSERT_NE(g_pDoc, nullptr);
        QCoreApplication::processEvents();
    }
    void StopShell()
    {
        if (!app)
            return;
        if (g_pMainFrame)
            g_pMainFrame->SendMessage(WM_CLOSE);
        QCoreApplication::processEvents();
        app->ExitInstance();
        app.reset();
    }
    void TearDown() override { StopShell(); }

    // Runs a command whose file dialog is answered with `path`.
    void OpenFileWith(UINT command, const std::string& path)
    {
        UiDriver ui;
        ui.AnswerFileDialog(path);
        ASSERT_TRUE(SendCommand(command));
    }

    std::unique_ptr<CVelmoraApp> app;
};
