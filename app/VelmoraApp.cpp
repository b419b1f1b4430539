#include "app/VelmoraApp.h"

#include <unistd.h>

#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QPixmap>
#include <QWidget>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"
#include "image/Ik5Bridge.h"
#include "platform/frame/AfxIds.h"
#include "platform/frame/DocTemplate.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Resources.h"
#include "platform/sys/WorkFolder.h"

BEGIN_MESSAGE_MAP(CVelmoraApp, CWinAppEx)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

CVelmoraApp::CVelmoraApp() = default;
CVelmoraApp::~CVelmoraApp() = default;

namespace {
// Qt's own texts (file and colour dialogs, standard buttons) in Japanese.
void LoadQtTranslations()
{
    auto* app = QCoreApplication::instance();
    if (!app || app->property("quilloraQtJapanese").toBool())
        return;
    auto* translator = new QTranslator(app);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        app->setProperty("quilloraQtJapanese", true);
    } else {
        delete translator;
    }
}
} // namespace

BOOL CVelmoraApp::InitInstance()
{
    LoadQtTranslations();

    // One copy: a later start asks the running one to come to the front and ends.
    m_singleInstance = std::make_unique<SingleInstanceGuard>(ExecutableBaseName());
    m_singleInstance->SetActivateHandler([]() { ActivateWindowByTitle(kMainWindowCaption); });
    if (!m_singleInstance->Acquire()) {
        // A running copy that was raised needs no word; any other refusal
        // is said before ending.
        const std::string why = m_singleInstance->Error();
        m_singleInstance.reset();
        if (!why.empty())
            AfxMessageBox(why, MB_OK | MB_ICONSTOP);
        return FALSE;
    }

    // The program's own folder: the help page is installed beside the program.
    m_strStartFolder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    if (m_pszAppName.empty())
        m_pszAppName = LoadResString(IDS_APP_TITLE);
    SetRegistryKey(LoadResString(IDS_REGISTRY_KEY));
    LoadStdProfileSettings(4);

    // The frame puts its two panes in place of a view, so no view class.
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CVelmoraDoc), RUNTIME_CLASS(CMainFrame), nullptr));

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;

    auto* frame = dynamic_cast<CFrameWndEx*>(m_pMainWnd);
    if (!frame)
        return FALSE;
    frame->SetWindowText(kMainWindowCaption);
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    frame->DragAcceptFiles(TRUE);

    LoadIK5Library();

    const std::vector<std::string> args = m_arguments;
    for (const std::string& a : args)
        OpenDocumentFile(a);
    return TRUE;
}

int CVelmoraApp::ExitInstance()
{
    FreeIK5Library();
    const int code = CWinAppEx::ExitInstance();
    m_singleInstance.reset();
    // Without a runtime folder the lock shares the work folder, which can go
    // only now that the lock is released (it stays when anything else is in it).
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr || std::getenv("XDG_RUNTIME_DIR")[0] != '/')
        ::rmdir(PrivateFolderPath().c_str());
    return code;
}

void CVelmoraApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The application icon in its place (control 1000).
    if (CWnd* place = GetDlgItem(1000); place && place->GetSafeHwnd()) {
        auto* label = new QLabel(place->GetSafeHwnd());
        label->setPixmap(QPixmap(QStringLiteral(":/icons/app.png")));
        label->setGeometry(0, 0, place->GetSafeHwnd()->width(), place->GetSafeHwnd()->height());
        label->setAlignment(Qt::AlignCenter);
        label->show();
    }
    return TRUE;
}
