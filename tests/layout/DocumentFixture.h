#pragma once
// The document and its main frame made from the program's template in the
// test process (no program shell), each test under a profile of its own and
// with a folder of its own in the sandbox.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"
#include "image/Ik5Bridge.h"
#include "platform/frame/DocTemplate.h"
#include "layout/ResizeSettingsDlg.h"
#include "platform/frame/HtmlView.h"
#include "platform/ui/Command.h"
#include "platform/sys/Profile.h"
#include "tests/support/SandboxFolders.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UiDriver.h"

// The image the pane's page shows, as its document holds it.
inline QImage PaneImage(CHtmlView* view)
{
    const QVariant v = view->GetBrowser()->document()->resource(QTextDocument::ImageResource,
                                                                 QUrl(QStringLiteral("quillora-pane:0")));
    return v.value<QImage>();
}

// Every entry of a folder but . and .., as bytes, sorted.
inline std::vector<std::string> SortedEntries(const std::string& dir)
{
    std::vector<std::string> names = FolderEntries(dir);
    std::sort(names.begin(), names.end());
    return names;
}

class DocumentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadIK5Library(); }

    // Opens the document under the profile "<profile>-<n>" and makes the
    // folder <sandbox>/<folderStem><n><folderTail>, n counting the tests.
    void OpenDocument(const std::string& profile, const std::string& folderStem, const std::string& folderTail = "")
    {
        static int serial = 0;
        ++serial;
        SetProfileAppName(profile + "-" + std::to_string(serial));
        app = std::make_unique<CWinApp>();
        docTemplate = std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, RUNTIME_CLASS(CVelmoraDoc),
                                                           RUNTIME_CLASS(CMainFrame), nullptr);
        doc = dynamic_cast<CVelmoraDoc*>(docTemplate->OpenDocumentFile(""));
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(g_pMainFrame, nullptr);
        folder = TestSandboxPath().toStdString() + "/" + folderStem + std::to_string(serial) + folderTail;
        QDir().mkpath(QString::fromStdString(folder));
    }
    // Runs a command; the settings dialog is answered with OK after `set`.
    bool Run(UINT command, UiDriver& ui, std::function<void(CDialog&)> set = {})
    {
        ui.OnDialog(IDD_RESIZE_SETTINGS, [set](CDialog& dlg) {
            if (set)
                set(dlg);
            UiDriver::PressOK(dlg);
        });
        return SendCommand(command);
    }

    void CloseDocument()
    {
        docTemplate->CloseAllDocuments(FALSE);
        docTemplate.reset();
        app.reset();
    }

    std::unique_ptr<CWinApp> app;
    std::unique_ptr<CSingleDocTemplate> docTemplate;
    CVelmoraDoc* doc = nullptr;
    std::string folder;
};
