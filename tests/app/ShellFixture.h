#pragma once
// The program's shell started in the test process and ended again.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "app/MainFrm.h"
#include "app/VelmoraApp.h"
#include "app/VelmoraDoc.h"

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

    std::unique_ptr<CVelmoraApp> app;
};
