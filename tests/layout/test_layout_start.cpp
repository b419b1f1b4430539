// The settings the layout face opens with, which the layout command starts
// its first photos and sheet with while the dialog is up: OK pressed at
// once must give exactly those, whatever is stored.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/VelmoraDoc.h"
#include "layout/ResizeSettingsDlg.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Dialog.h"
#include "tests/support/UiDriver.h"

namespace {

// Runs one dialog per case under its own profile and checks that OK pressed at once hands back,
// field by field, what StoredLayoutSettings computes for the same frame size from the stored
// values.
TEST(LayoutStart, StoredSettingsAreWhatTheLayoutFaceGivesUnchanged)
{
    struct Stored {
        const char* what;
        // A zero pixelWidth writes none of the four keys, so that case reads an empty profile.
        int pixelWidth, pixelHeight, paperCode, divisor;   // 0: nothing stored
        double frameW, frameH;
    };
    const Stored cases[] = {
        {"nothing stored", 0, 0, 0, 0, 30.0, 20.0},
        {"A4 at its own resolution, a portrait frame", 4500, 3182, 20, 8, 20.0, 30.5},
        {"2L", 4205, 3000, 9, 4, 12.5, 12.5},
        {"a paper code no preset has", 3500, 2452, 99, 10, 25.0, 18.0},
    };
    int serial = 0;
    for (const Stored& c : cases) {
        SCOPED_TRACE(c.what);
        // A new app name per case, counting from 1, keeps the values written for one case out of
        // the next case's profile.
        SetProfileAppName("layout-start-test-" + std::to_string(++serial));
        if (c.pixelWidth) {
            WriteProfileInt("edit", "pixel_width", c.pixelWidth);
            WriteProfileInt("edit", "pixel_length", c.pixelHeight);
            WriteProfileInt("radio", "youshi", c.paperCode);
            WriteProfileInt("edit", "m_edit_font_size", c.divisor);
        }
        auto doc = std::make_unique<CVelmoraDoc>();
        doc->m_settings_page = 5;
        // The hook answers the modal dialog with OK as soon as it opens, so DoModal returns IDOK
        // with nothing changed; it is cleared afterwards so later dialogs are not answered.
        SetModalDialogHook([](CDialog& dlg) { UiDriver::PressOK(dlg); });
        CResizeSettingsDlg dlg;
        // The frame size goes to the dialog before it opens, and the same values go to
        // StoredLayoutSettings below, so both sides start from one frame.
        dlg.m_frame_print_width = c.frameW;
        dlg.m_frame_print_height = c.frameH;
        ASSERT_EQ(dlg.DoModal(), IDOK);
        SetModalDialogHook(nullptr);
        const LayoutSettings given = dlg.GetLayoutSettings();
        const LayoutSettings stored = StoredLayoutSettings(c.frameW, c.frameH);
        // Each field is compared on its own so a failure names the field that differs; the doubles
        // are compared exactly too.
        EXPECT_EQ(stored.paper_pixel_width, given.paper_pixel_width);
        EXPECT_EQ(stored.paper_pixel_height, given.paper_pixel_height);
        EXPECT_EQ(stored.paper_print_width, given.paper_print_width);
        EXPECT_EQ(stored.paper_print_height, given.paper_print_height);
        EXPECT_EQ(stored.frame_print_width, given.frame_print_width);
        EXPECT_EQ(stored.frame_print_height, given.frame_print_height);
        EXPECT_EQ(stored.frame_pixel_width, given.frame_pixel_width);
        EXPECT_EQ(stored.frame_pixel_height, given.frame_pixel_height);
        EXPECT_EQ(stored.caption_divisor, given.caption_divisor);
    }
}

} // namespace
