// Which editor commands are enabled with no image, with an image, and in
// composite mode, with the editor view active.
#include "editing/CompositeDlgs.h"
#include "editing/VelmoraView.h"
#include "tests/editing/EditorFixture.h"
#include "tests/editing/ViewTestUtil.h"

using namespace editor_test;

namespace {

// Each rule is a predicate over the document's image, composite flag and history position and
// count; Expected evaluates it for one command in one state.
enum Rule {
    Always,          // no update handler, or one that always enables
    ImageNormal,     // an image and composite mode off
    ImageAny,        // an image
    CompositeOnly,   // composite mode on
    NormalOnly,      // composite mode off
    UndoRule,        // position != 0, an image, composite mode off
    RedoRule,        // position != count, an image, composite mode off
};

bool Expected(Rule rule, bool image, bool composite, int pos, int count)
{
    switch (rule) {
    case Always: return true;
    case ImageNormal: return image && !composite;
    case ImageAny: return image;
    case CompositeOnly: return composite;
    case NormalOnly: return !composite;
    // At position 1 of count 2 both UndoRule and RedoRule hold, while at position 0 of count 0
    // neither does.
    case UndoRule: return pos != 0 && image && !composite;
    case RedoRule: return pos != count && image && !composite;
    }
    // Reached only for a value outside the enum, which then counts as disabled.
    return false;
}

std::vector<std::pair<UINT, Rule>> Table()
{
    std::vector<std::pair<UINT, Rule>> t = {
        {32884, UndoRule},      {32885, RedoRule},      {32790, CompositeOnly}, {32788, CompositeOnly},
        {32789, CompositeOnly}, {32787, CompositeOnly}, {32880, ImageAny},      {32881, ImageAny},
        {32816, Always},        {32845, Always},        {32847, Always},        {32848, Always},
        {32852, Always},        {32882, Always},        {32883, Always},        {32899, NormalOnly},
        {32900, ImageNormal},   {32771, Always},        {32780, Always},        {32782, Always},
        {32901, CompositeOnly}, {32781, CompositeOnly}, {32887, CompositeOnly}, {32898, CompositeOnly},
        {32886, ImageNormal},   {32799, Always},        {32800, Always},        {32801, Always},
        {32802, Always},        {32798, Always},        {32810, Always},        {32811, Always},
        {32813, Always},        {32814, Always},        {32815, Always},        {32797, Always},
    };
    // The 168 effect commands (32807, the fill, among them).
    const std::pair<UINT, UINT> runs[] = {
        {32803, 32803}, {32805, 32805}, {32807, 32807}, {32809, 32809}, {32818, 32820}, {32822, 32823},
        {32830, 32837}, {32842, 32842}, {32844, 32844}, {32853, 32853}, {32855, 32856}, {32858, 32864},
        {32866, 32875}, {32879, 32879}, {32909, 32914}, {32917, 32938}, {32940, 32948}, {32957, 32969},
        {32972, 32972}, {32981, 32994}, {32996, 32998}, {33000, 33022}, {33025, 33061},
    };
    // Each run is an inclusive id range; counting them checks the list against the stated 168
    // commands, so a mistyped bound fails the test.
    int effects = 0;
    for (const auto& [first, last] : runs)
        for (UINT id = first; id <= last; ++id, ++effects)
            t.push_back({id, ImageNormal});
    EXPECT_EQ(effects, 168);
    return t;
}

class Enabling : public ShellWithView<CVelmoraView> {
protected:
    // Rebuilds the table and compares every command's enabled state with its rule evaluated on the
    // document as it is now, so each check follows whatever the preceding commands left.
    void Check(const char* state)
    {
        SCOPED_TRACE(state);
        CVelmoraDoc* doc = g_pDoc;
        for (const auto& [id, rule] : Table()) {
            const CommandState s = QueryCommandState(id);
            EXPECT_EQ(s.enabled, Expected(rule, doc->m_image != nullptr, doc->m_composite_mode == 1,
                                          doc->m_history_pos, doc->m_history_count))
                << "command " << id;
        }
    }
};

TEST_F(Enabling, EveryCommandByState)
{
    StartShell();
    CreateView(200, 200);
    Check("no image");

    ASSERT_NO_FATAL_FAILURE(OpenFileWith(32899, WriteGreyBmp("a.bmp", 4, 3, 10)));
    Check("an image at the first step");
    CVelmoraDoc* doc = g_pDoc;
    // Two fill commands, each confirmed with OK in its dialog and using the profile colour, make
    // two steps; one undo then leaves position 1 of count 2, so undo and redo are both enabled.
    for (int level : {20, 30}) {
        WriteProfileInt("color", "NewSolid", static_cast<int>(RGB(level, level, level)));
        UiDriver ui;
        ui.OnDialog(132, [](CDialog& dlg) { UiDriver::PressOK(dlg); });
        ASSERT_TRUE(SendCommand(32807));
    }
    ASSERT_TRUE(SendCommand(32884));
    ASSERT_EQ(doc->m_history_pos, 1);
    Check("an image in the middle of the history");

    {
        UiDriver ui;
        // Choosing the first list entry and pressing OK makes 32886 switch on composite mode,
        // asserted on the next line.
        ui.OnDialog(164, [](CDialog& dlg) {
            UiDriver::SelectList(dlg, 1199, 0);
            UiDriver::PressOK(dlg);
        });
        ASSERT_TRUE(SendCommand(32886));
    }
    ASSERT_EQ(doc->m_composite_mode, 1);
    Check("composite mode");
    // Closes the composite dialog; the last check reads whatever state results rather than
    // assuming one.
    UiDriver::Click(*doc->m_composite_dlg, IDCANCEL);
    Check("after composite mode");
}

} // namespace
