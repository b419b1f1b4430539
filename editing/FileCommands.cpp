// The editor's file commands: open an image (a history step), save it by the
// name's extension, open a 24-bit BMP as the base of composite editing, read
// a mask or an over layer from a BMP file, open a mask file, save the mask.
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "app/VelmoraDoc.h"
#include "editing/CustomFileDialog.h"
#include "editing/EditorCommon.h"
#include "editing/EditorIds.h"
#include "image/QzImage.h"
#include "image/SaveOptionDialogs.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Resources.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CommonDialogs.h"

BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, EditingFileCommands)
    ON_COMMAND(ID_OPEN_BACKGROUND, OnOpenBackground)
    ON_UPDATE_COMMAND_UI(ID_OPEN_BACKGROUND, OnUpdateOpenBackground)
    ON_COMMAND(ID_SAVE_IMAGE_AS, OnSaveAs)
    ON_UPDATE_COMMAND_UI(ID_SAVE_IMAGE_AS, OnUpdateSaveAs)
    ON_COMMAND(ID_OPEN_SOURCE_BMP, OnOpenSourceBmp)
    ON_COMMAND(ID_OPEN_MASK_BMP, OnOpenMaskBmp)
    ON_COMMAND(ID_OPEN_OVER_BMP, OnOpenOverBmp)
    ON_COMMAND(ID_OPEN_MASK, OnOpenMask)
    ON_UPDATE_COMMAND_UI(ID_OPEN_MASK, OnUpdateCompositeCommand)
    ON_COMMAND(ID_SAVE_MASK_BMP, OnSaveMaskBmp)
    ON_UPDATE_COMMAND_UI(ID_SAVE_MASK_BMP, OnUpdateCompositeCommand)
END_EXTRA_MESSAGE_MAP()

namespace {
const char* const kBmpFilter = "bmpファイル(*.bmp)|*.bmp|jpgファイル(*.jpg)|*.jpg||";

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Saver type by the text after the last dot, compared exactly: -1 for any
// other.
int SaveTypeOf(const std::string& path)
{
    const std::string name = FileNameOf(path);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return -1;
    const std::string ext = name.substr(dot + 1);
    if (ext == "jpg")
        return 0;
    if (ext == "bmp")
        return 1;
    if (ext == "png")
        return 2;
    if (ext == "tif")
        return 3;
    return -1;
}

// A file step that fails by returning false or by throwing: true when it
// succeeded.
bool FileStepSucceeded(const std::function<bool()>& step)
{
    try {
        return step();
    } catch (...) {
        return false;
    }
}

// A mask file step under the lock (wait cursor, frame disabled). Without an
// editor view, whose paint would end it, the progress display the step may
// have begun is ended here.
bool RunMaskFileStep(const std::function<bool()>& step)
{
    bool ok = false;
    {
        EditorFrameLock lock;
        ok = FileStepSucceeded(step);
    }
    if (!editor_view::Exists())
        EndProgressDisplay();
    return ok;
}
} // namespace

void CVelmoraDoc::OnOpenBackground()
{
    if (m_composite_mode != 0)
        return;
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    "全ての対応ファイル(*.bmp,*.jpg,*.png,*.tif)|*.bmp;*.jpg;*.png;*.tif|bmpファイル(*.bmp)|*.bmp|"
                    "Jpegファイル(*.jpg)|*.jpg|PNGファイル(*.png)|*.png|TIFFファイル(*.tif)|*.tif||");
    if (dlg.DoModal() != IDOK)
        return;
    const std::string path = dlg.GetPathName();
    EditorFrameLock lock(true, true);
    // The file is read into a new image; the document's image and history
    // change only when it could be read.
    std::unique_ptr<CQzImage> loaded;
    const bool ok = FileStepSucceeded([&] {
        loaded = std::make_unique<CQzImage>();
        return loaded->LoadImageFile(path);
    });
    if (!ok) {
        EndProgressDisplay();
        AfxMessageBox(LoadResString(IDS_CANNOT_OPEN_FILE), MB_OK | MB_ICONSTOP);
        return;
    }
    TruncateRedo();
    delete m_image;
    m_image = loaded.release();
    CommitSnapshot(FileNameOf(path));
    editor_view::ShowResizedImage();
}

void CVelmoraDoc::OnUpdateOpenBackground(CCmdUI* pCmdUI) { pCmdUI->Enable(m_composite_mode == 0); }

void CVelmoraDoc::OnSaveAs()
{
    if (!m_image)
        return;
    CFileDialog dlg(FALSE, ".bmp", "名称未設定", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "bmpファイル|*.bmp|Jpegファイル(*.jpg)|*.jpg|PNGファイル(*.png)|*.png||");
    if (dlg.DoModal() != IDOK)
        return;
    const std::string path = dlg.GetPathName();
    EditorFrameLock lock(true, true);
    if (!FileStepSucceeded([&] { return m_image->SaveImageFile(path, SaveTypeOf(path)); }))
        AfxMessageBox(LoadResString(IDS_CANNOT_SAVE_FILE), MB_OK | MB_ICONSTOP);
    editor_view::SetMode(4);
    editor_view::InvalidateAll();
}

void CVelmoraDoc::OnUpdateSaveAs(CCmdUI* pCmdUI) { pCmdUI->Enable(m_image != nullptr && m_composite_mode == 0); }

void CVelmoraDoc::OnOpenSourceBmp()
{
    // In composite mode the blend being edited would be lost.
    if (m_composite_mode != 0)
        return;
    CFileDialog dlg(TRUE, ".bmp", nullptr, OFN_HIDEREADONLY, kBmpFilter);
    if (dlg.DoModal() != IDOK)
        return;
    // Read into a new image: anything but a readable 24-bit BMP keeps the
    // current one.
    std::unique_ptr<CQzImage> loaded;
    try {
        loaded = std::make_unique<CQzImage>();
        loaded->LoadBmp(dlg.GetPathName());
        if (loaded->IsSourceEmpty() || loaded->IsOverEmpty() || loaded->IsMaskEmpty())
            loaded.reset();
        else
            loaded->Composite();
    } catch (...) {
        loaded.reset();
    }
    if (!loaded) {
        AfxMessageBox(LoadResString(IDS_CANNOT_OPEN_IMAGE_FILE), MB_OK | MB_ICONSTOP);
        return;
    }
    delete m_image;
    m_image = loaded.release();
    UpdateAllViews(nullptr);
    editor_view::UpdateFitScale();
    editor_view::UpdateScrollSizes();
    editor_view::InvalidateAll();
    if (!editor_view::Exists())
        EndProgressDisplay();
}

namespace {
// 32780 and 32782: a layer of the image's size from a BMP file.
void OpenLayerBmp(CVelmoraDoc& doc, bool mask)
{
    if (!doc.m_image || doc.m_image->IsSourceEmpty()) {
        AfxMessageBox(LoadResString(IDS_NO_BACKGROUND), MB_OK);
        return;
    }
    try {
        CFileDialog dlg(TRUE, ".bmp", nullptr, OFN_HIDEREADONLY, kBmpFilter);
        if (dlg.DoModal() != IDOK)
            return;
        if (mask)
            doc.m_image->LoadMaskBmp(dlg.GetPathName());
        else
            doc.m_image->LoadOverBmp(dlg.GetPathName());
        editor_view::ShowMode(mask ? 3 : 2);
        if (!editor_view::Exists())
            EndProgressDisplay();
    } catch (...) {
        EndProgressDisplay();
        AfxMessageBox(LoadResString(IDS_CANNOT_OPEN_IMAGE_FILE), MB_OK | MB_ICONSTOP);
    }
}
} // namespace

void CVelmoraDoc::OnOpenMaskBmp() { OpenLayerBmp(*this, true); }

void CVelmoraDoc::OnOpenOverBmp() { OpenLayerBmp(*this, false); }

void CVelmoraDoc::OnOpenMask()
{
    if (!m_image)
        return;
    CCustomFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "bmpファイル(*.bmp)|*.bmp||");
    if (dlg.DoModal() != IDOK)
        return;
    int choice = 0;
    {
        CMaskOpenDlg how;
        if (how.DoModal() != IDOK)
            return;
        choice = how.m_choice;
    }
    const std::string path = dlg.GetPathName();
    const bool ok = RunMaskFileStep([&] {
        bool read = false;
        if (choice == 1)
            read = m_image->OpenMaskFile(path, false);   // each byte keeps the lighter value
        else if (choice == 2)
            read = m_image->OpenMaskFile(path, true);    // the darker
        else
            read = m_image->LoadMaskBmp(path);
        if (read && !m_image->IsOverEmpty() && !m_image->IsSourceEmpty() && !m_image->IsMaskEmpty())
            m_image->Composite();
        return read;
    });
    if (!ok) {
        AfxMessageBox(LoadResString(IDS_CANNOT_OPEN_FILE), MB_OK | MB_ICONSTOP);
        return;
    }
    editor_view::InvalidateAll();
}

void CVelmoraDoc::OnSaveMaskBmp()
{
    if (!m_image)
        return;
    CFileDialog dlg(FALSE, ".bmp", "名称未設定", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "bmpファイル|*.bmp||");
    if (dlg.DoModal() != IDOK)
        return;
    if (!RunMaskFileStep([&] { return m_image->SaveMaskFile(dlg.GetPathName(), 1); }))
        AfxMessageBox(LoadResString(IDS_CANNOT_SAVE_FILE), MB_OK | MB_ICONSTOP);
    editor_view::InvalidateAll();
}

void CVelmoraDoc::OnUpdateCompositeCommand(CCmdUI* pCmdUI) { UpdateCompositeOnly(pCmdUI); }

void CVelmoraDoc::UpdateCompositeOnly(CCmdUI* pCmdUI) { pCmdUI->Enable(m_composite_mode == 1); }
