#pragma once
// CVelmoraDoc: the one document of the run. It holds what the photo tools
// share (source folder, its file names and include marks, output folder and
// produced files, busy flag, settings page, mosaic and batch lists), the
// editor's state (image, snapshot history, composite mode) and the work
// folder with the snapshots, mosaic tiles and the two pane pages.
#include <string>
#include <vector>

#include "dialogs/texture/FillDlg.h"
#include "platform/frame/RuntimeClass.h"
#include "platform/sys/Types.h"
#include "platform/ui/DocView.h"

class CQzImage;
class CCompositeModeDlg;
class CVelmoraView;

class CVelmoraDoc : public CDocument {
    DECLARE_DYNCREATE(CVelmoraDoc)

public:
    CVelmoraDoc();
    ~CVelmoraDoc() override;

    // ---- fields, in this order ----
    std::vector<std::string> m_link_names;       // batch: processed file names (index links)
    std::vector<std::string> m_image_paths;      // batch: relative image paths, parallel
    std::vector<int> m_marks;                    // include mark per source photo: 1 (○) or 0 (×)
    std::vector<std::string> m_file_names;       // source photo file names, scan order
    std::vector<std::string> m_relative_paths;   // batch: output folder/prefix+name per photo
    std::vector<std::string> m_output_files;     // full paths produced by the last run (left list)
    std::vector<std::string> m_montage_files;    // temporary files of the montage
    std::vector<BYTE> m_tile_red;                // mosaic: mean colours per tile
    std::vector<BYTE> m_tile_green;
    std::vector<BYTE> m_tile_blue;
    int m_busy;                                  // 1 while a layout or batch run is busy
    std::string m_output_folder;                 // 保存先フォルダ of the last run
    std::string m_source_folder;                 // 編集元フォルダ, ending with "/"
    int m_settings_page;                         // which command opened the settings dialog (1-5)
    int m_columns;                               // images per row of the HTML index
    BYTE m_fill_editable;                        // 1: the fill dialog's size edits are enabled
    CFillDlg m_fill_dlg;
    CQzImage* m_image;                           // the edited image (owned)
    CQzImage* m_reduced_image;                   // reduced copy for a reduced view (owned)
    CQzImage* m_montage;                         // montage canvas while composed
    BYTE m_composite_mode;                       // 1 while the editor's composite mode is on
    int m_tile_size;                             // mosaic tile side in pixels
    int m_final_size;                            // mosaic long side in pixels
    CCompositeModeDlg* m_composite_dlg;          // the editor's modeless composite-mode dialog
    std::string m_work_folder;                   // without a trailing "/"
    int m_history_count;                         // newest snapshot index, -1 before the first
    int m_history_pos;                           // snapshot shown, -1 before the first

    // ---- framework steps ----
    BOOL OnNewDocument() override;
    // A file opened through the framework is read for nothing.
    BOOL OnOpenDocument(const std::string& path) override;
    BOOL BecomeTheDocument();
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // ---- work folder ----
    std::string GetWorkFolder() const { return m_work_folder; }
    void InitWorkFolderPath();
    // Snapshot file n (n = -1: the scratch file) and tile file n.
    std::string GetSnapshotPath(int n) const;
    std::string GetTilePath(int n) const;
    // Whether the work folder could be created (it is refused when it is a
    // symbolic link or belongs to someone else); the reason when not.
    bool IsWorkFolderReady() const { return m_bWorkFolderReady; }
    const std::string& GetWorkFolderError() const { return m_strWorkFolderError; }
    // Deletes a work file when it can be opened for reading; a missing file
    // is skipped silently.
    static void DeleteWorkFile(const std::string& path);

    // ---- pane pages ----
    void WritePanePage(const std::string& pagePath, const std::string& imagePath, int width);
    void WritePanePageActual(const std::string& pagePath, const std::string& imagePath);
    void WritePanePageBlank(const std::string& pagePath);

    // ---- commands ----
    void OnRightPaneActualSize();
    void OnUpdateRightPaneActualSize(CCmdUI* pCmdUI);
    void OnRightPaneWhole();
    void OnUpdateRightPaneWhole(CCmdUI* pCmdUI);
    void OnLeftPaneActualSize();
    void OnUpdateLeftPaneActualSize(CCmdUI* pCmdUI);
    void OnLeftPaneWhole();
    void OnUpdateLeftPaneWhole(CCmdUI* pCmdUI);
    void OnGoBack();
    void OnGoForward();
    void OnShowSourceNames();
    // Identifier 1 (Enter in a side list): the editor's copy of the source
    // copy into the over layer; nothing without an image or an editor view.
    void OnCopySourceToOverFull();

public:
#include "app/VelmoraDocLayout.inc"
#include "app/VelmoraDocBatch.inc"
#include "app/VelmoraDocEditing.inc"
#include "app/VelmoraDocEffectsConvolution.inc"
#include "app/VelmoraDocMosaic.inc"
#include "app/VelmoraDocEffectsTone.inc"
#include "app/VelmoraDocEffectsLight.inc"
#include "app/VelmoraDocEffectsRelief.inc"
#include "app/VelmoraDocEffectsCells.inc"
#include "app/VelmoraDocEffectsSpray.inc"
#include "app/VelmoraDocEffectsPiles.inc"
#include "app/VelmoraDocDrawStyle.inc"
#include "app/VelmoraDocContour.inc"

public:
    DECLARE_MESSAGE_MAP()

private:
    void CleanWorkFolder();
    bool m_bWorkFolderReady = false;
    std::string m_strWorkFolderError;
};

// The one document of the run; null outside its lifetime.
extern CVelmoraDoc* g_pDoc;
// The editor view; null while no editor view exists (the photo workflow's
// frame creates none).
extern CVelmoraView* g_pView;
