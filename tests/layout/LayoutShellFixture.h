#pragma once
// The program shell for the tests of the layout command: no pause between
// photos, the shell's opening of files answered by the test, a fresh profile
// for every test, and the hooks put back afterwards.
#include <QCoreApplication>

#include <functional>
#include <string>
#include <utility>

#include "layout/SheetLayoutHooks.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Shell.h"
#include "tests/app/ShellFixture.h"

class LayoutShellTest : public ShellTest {
protected:
    // Starts the shell with the opening of files answered by `open`, then
    // gives it a fresh, empty profile "<profile>-<serial>" (the start-up
    // chose the program's own); `serial` counts the tests.
    void StartLayoutShell(const std::string& profile, std::function<bool(const std::string&)> open)
    {
        ++serial;
        SetShellOpenHook(std::move(open));
        SetLayoutPhotoPause(0);
        StartShell();
        SetProfileAppName(profile + "-" + std::to_string(serial));
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        SetLayoutPhotoObserver({});
        SetLayoutPhotoWaitObserver({});
        SetLayoutDecodeObserver({});
        SetLayoutPhotoPause(100);
        StopShell();
        SetShellOpenHook({});
    }

    static inline int serial = 0;
};
