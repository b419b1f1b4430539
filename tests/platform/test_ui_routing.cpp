// Message maps, command routing and update handlers, as a menu drives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Ui.h"

namespace {

std::vector<std::string> g_log;

constexpr UINT ID_SHARED = 32800;     // handled everywhere
constexpr UINT ID_APP_ONLY = 32801;
constexpr UINT ID_FRAME_DOC = 32802;  // frame and document
constexpr UINT ID_GUARDED = 32803;    // document, with an update handler
constexpr UINT ID_NO_HANDLER = 32804;
constexpr UINT ID_EXTRA = 32805;      // document, from a second table
constexpr UINT ID_RANGE_FIRST = 32810;
constexpr UINT ID_RANGE_LAST = 32814;
constexpr UINT ID_BASE_ONLY = 32820;
constexpr UINT ID_PASS_ON = 32821;    // the view's update handler passes it on

class CTestApp : public CWinApp {
public:
    void OnShared() { g_log.push_back("app"); }
    void OnAppOnly() { g_log.push_back("app-only"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_SHARED, OnShared)
    ON_COMMAND(ID_APP_ONLY, OnAppOnly)
END_MESSAGE_MAP()

class CBaseDoc : public CDocument {
public:
    void OnBaseOnly() { g_log.push_back("base-doc"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBaseDoc, CDocument)
    ON_COMMAND(ID_BASE_ONLY, OnBaseOnly)
END_MESSAGE_MAP()

class CTestDoc : public CBaseDoc {
public:
    bool busy = false;
    int mode = 0;
    std::vector<UINT> ranged;
    void OnShared() { g_log.push_back("doc"); }
    void OnFrameDoc() { g_log.push_back("doc-fd"); }
    void OnGuarded() { g_log.push_back("guarded"); }
    void OnUpdateGuarded(CCmdUI* ui)
    {
        ui->Enable(!busy);
        ui->SetCheck(mode);
    }
    void OnRange(UINT id) { ranged.push_back(id); }
    void OnUpdateRange(CCmdUI* ui) { ui->SetCheck(ui->m_nID == ID_RANGE_FIRST + static_cast<UINT>(mode)); }
    void OnPassOn() { g_log.push_back("doc-pass"); }
    void OnUpdatePassOn(CCmdUI* ui) { ui->Enable(FALSE); }

protected:
    // Reached from a table in another part of the program.
    void OnExtra() { g_log.push_back("extra"); }
    void OnUpdateExtra(CCmdUI* ui) { ui->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestDoc, CBaseDoc)
    ON_COMMAND(ID_SHARED, OnShared)
    ON_COMMAND(ID_FRAME_DOC, OnFrameDoc)
    ON_COMMAND(ID_GUARDED, OnGuarded)
    ON_UPDATE_COMMAND_UI(ID_GUARDED, OnUpdateGuarded)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
    ON_UPDATE_COMMAND_UI_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnUpdateRange)
    ON_COMMAND(ID_PASS_ON, OnPassOn)
    ON_UPDATE_COMMAND_UI(ID_PASS_ON, OnUpdatePassOn)
END_MESSAGE_MAP()

}  // namespace

// A second table of the document's commands, as another folder would add it.
BEGIN_EXTRA_MESSAGE_MAP(CTestDoc, MoreDocCommands)
    ON_COMMAND(ID_EXTRA, OnExtra)
    ON_UPDATE_COMMAND_UI(ID_EXTRA, OnUpdateExtra)
END_EXTRA_MESSAGE_MAP()

namespace {

class CTestView : public CView {
public:
    bool handleShared = true;
    void OnShared() { g_log.push_back("view"); }
    void OnUpdatePassOn(CCmdUI* ui) { ui->ContinueRouting(); }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override
    {
        if (nID == ID_SHARED && !handleShared)
            return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_SHARED, OnShared)
    ON_UPDATE_COMMAND_UI(ID_PASS_ON, OnUpdatePassOn)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd {
public:
    void OnShared() { g_log.push_back("frame"); }
    void OnFrameDoc() { g_log.push_back("frame-fd"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_COMMAND(ID_SHARED, OnShared)
    ON_COMMAND(ID_FRAME_DOC, OnFrameDoc)
END_MESSAGE_MAP()

class UiRouting : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        app.m_pMainWnd = &frame;
        doc.AddView(&view);
        frame.SetActiveView(&view);
    }
    CTestApp app;
    CTestDoc doc;
    CTestView view;
    CTestFrame frame;
};

TEST_F(UiRouting, CommandsGoViewDocumentFrameApplication)
{
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(AfxGetMainWnd(), &frame);
    EXPECT_TRUE(SendCommand(ID_SHARED));
    view.handleShared = false;
    EXPECT_TRUE(SendCommand(ID_SHARED));
    // The view's document answers before the frame.
    EXPECT_TRUE(SendCommand(ID_FRAME_DOC));
    EXPECT_TRUE(SendCommand(ID_APP_ONLY));
    EXPECT_TRUE(SendCommand(ID_BASE_ONLY));   // through the base class's map
    EXPECT_EQ(g_log, (std::vector<std::string>{"view", "doc", "doc-fd", "app-only", "base-doc"}));

    // Without an active view the frame comes before the application.
    g_log.clear();
    frame.SetActiveView(nullptr);
    EXPECT_TRUE(SendCommand(ID_SHARED));
    EXPECT_TRUE(SendCommand(ID_FRAME_DOC));
    EXPECT_EQ(g_log, (std::vector<std::string>{"frame", "frame-fd"}));

    // A menu's WM_COMMAND to the frame takes the same road.
    g_log.clear();
    frame.SetActiveView(&view);
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_FRAME_DOC, 0), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"doc-fd"}));
}

TEST_F(UiRouting, UpdateHandlersDecideAndReportTheState)
{
    CommandState s = QueryCommandState(ID_GUARDED);
    EXPECT_TRUE(s.hasUpdateHandler);
    EXPECT_TRUE(s.hasHandler);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.check, 0);
    EXPECT_TRUE(SendCommand(ID_GUARDED));

    doc.busy = true;
    doc.mode = 1;
    s = QueryCommandState(ID_GUARDED);
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.check, 1);
    EXPECT_FALSE(SendCommand(ID_GUARDED));   // a disabled item does nothing
    EXPECT_EQ(g_log, (std::vector<std::string>{"guarded"}));

    // A handler without an update handler is enabled; no handler: disabled.
    s = QueryCommandState(ID_APP_ONLY);
    EXPECT_FALSE(s.hasUpdateHandler);
    EXPECT_TRUE(s.enabled);
    s = QueryCommandState(ID_NO_HANDLER);
    EXPECT_FALSE(s.enabled);
    EXPECT_FALSE(s.hasHandler);
    EXPECT_FALSE(SendCommand(ID_NO_HANDLER));

    // ContinueRouting in the view hands the update on to the document.
    s = QueryCommandState(ID_PASS_ON);
    EXPECT_FALSE(s.enabled);
    EXPECT_FALSE(SendCommand(ID_PASS_ON));
}

TEST_F(UiRouting, TablesFromOtherFilesAndRanges)
{
    CommandState s = QueryCommandState(ID_EXTRA);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.check, 1);
    EXPECT_TRUE(SendCommand(ID_EXTRA));
    EXPECT_EQ(g_log, (std::vector<std::string>{"extra"}));

    doc.mode = 2;
    for (UINT id = ID_RANGE_FIRST; id <= ID_RANGE_LAST; ++id) {
        s = QueryCommandState(id);
        EXPECT_EQ(s.check, id == ID_RANGE_FIRST + 2 ? 1 : 0) << id;
    }
    EXPECT_TRUE(SendCommand(ID_RANGE_FIRST + 3));
    EXPECT_FALSE(SendCommand(ID_RANGE_LAST + 1));
    EXPECT_EQ(doc.ranged, (std::vector<UINT>{ID_RANGE_FIRST + 3}));

    // A target can be named: the document alone does not reach the application.
    EXPECT_FALSE(SendCommand(ID_APP_ONLY, &doc));
    EXPECT_TRUE(SendCommand(ID_GUARDED, &doc));
}

TEST(UiWaitCursor, EndsAlsoWhenAnExceptionUnwinds)
{
    EXPECT_EQ(AfxWaitCursorDepth(), 0);
    try {
        CWaitCursor wait;
        EXPECT_EQ(AfxWaitCursorDepth(), 1);
        {
            CWaitCursor inner;
            EXPECT_EQ(AfxWaitCursorDepth(), 2);
        }
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(AfxWaitCursorDepth(), 0);
    CCmdTarget t;
    t.BeginWaitCursor();
    EXPECT_EQ(AfxWaitCursorDepth(), 1);
    t.EndWaitCursor();
    t.EndWaitCursor();   // an extra end is harmless
    EXPECT_EQ(AfxWaitCursorDepth(), 0);
}

}  // namespace
