// The snapshot history: every shown state of the image is a snapshot file in
// the work folder, named by a history line in the right list. Undo and redo
// move the position and reload the snapshot there.
#include <filesystem>

#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"
#include "editing/EditorCommon.h"
#include "editing/EditorIds.h"
#include "image/QzImage.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Resources.h"
#include "platform/ui/CommonDialogs.h"

void CVelmoraDoc::TruncateRedo()
{
    if (m_history_pos == m_history_count)
        return;
    for (int i = m_history_pos + 1; i <= m_history_count; ++i)
        DeleteWorkFile(GetSnapshotPath(i));
    for (int j = m_history_count; j >= m_history_pos + 1; --j) {
        if (g_pMainFrame)
            g_pMainFrame->DeleteRightListItem(j);
        if (j >= 0 && j < static_cast<int>(m_history_lines.size()))
            m_history_lines.erase(m_history_lines.begin() + j);
    }
    m_history_count = m_history_pos;
}

bool CVelmoraDoc::CommitSnapshot(const std::string& line)
{
    const int pos = m_history_pos + 1;
    const std::string path = GetSnapshotPath(pos);
    const int storedCount = GetProfileInt("counter", "temp_file", 0);
    // The counter reaches the profile before the file exists, so that a run
    // that ends in between still has the file deleted by the next start.
    WriteProfileInt("counter", "temp_file", m_history_count + 1);
    try {
        m_image->SaveSnapshot(path);
    } catch (...) {
        // Nothing of the step is recorded; a partly written file goes.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            DeleteWorkFile(path);
        WriteProfileInt("counter", "temp_file", storedCount);
        AfxMessageBox(LoadResString(IDS_CANNOT_SAVE_FILE) + "\n" + path, MB_OK | MB_ICONSTOP);
        return false;
    }
    m_history_count += 1;
    m_history_pos = pos;
    if (static_cast<int>(m_history_lines.size()) < pos)
        m_history_lines.resize(pos);
    m_history_lines.insert(m_history_lines.begin() + pos, line);
    if (g_pMainFrame) {
        g_pMainFrame->InsertRightListItem(line, pos);
        g_pMainFrame->SelectRightListItem(pos);
    }
    return true;
}

namespace {
// Shows snapshot n: position, image, selected line, view refreshed. An
// unreadable snapshot changes nothing and says so.
void StepTo(CVelmoraDoc& doc, int n)
{
    CWaitCursor wait;
    try {
        LoadSnapshotInto(doc, n);
    } catch (...) {
        AfxMessageBox(LoadResString(IDS_CANNOT_OPEN_FILE), MB_OK | MB_ICONSTOP);
        return;
    }
    doc.m_history_pos = n;
    if (g_pMainFrame)
        g_pMainFrame->SelectRightListItem(n);
    editor_view::ShowResizedImage();
}
} // namespace

void CVelmoraDoc::OnUndo()
{
    if (m_history_pos <= 0) {
        AfxMessageBox(LoadResString(IDS_AT_FIRST_STEP), MB_OK);
        return;
    }
    if (!m_image)
        return;
    StepTo(*this, m_history_pos - 1);
}

void CVelmoraDoc::OnRedo()
{
    if (m_history_pos == m_history_count) {
        AfxMessageBox(LoadResString(IDS_AT_NEWEST_STEP), MB_OK);
        return;
    }
    if (!m_image)
        return;
    StepTo(*this, m_history_pos + 1);
}

void CVelmoraDoc::OnUpdateUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_history_pos != 0 && m_image != nullptr && m_composite_mode == 0);
}

void CVelmoraDoc::OnUpdateRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_history_pos != m_history_count && m_image != nullptr && m_composite_mode == 0);
}
