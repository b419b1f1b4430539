// 条件設定 and 実行 of the mosaic composer: the document's image is resized to
// one pixel per cell, every listed photo is cut to a square tile file, each
// cell takes the tile of nearest mean colour, and the tiles are pasted into a
// black canvas of whole cells that then replaces the image.
#include "layout/Mosaic.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/EditorViewSink.h"
#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"
#include "image/QzImage.h"
#include "layout/FramePhoto.h"
#include "layout/MosaicDlgs.h"
#include "platform/frame/AfxIds.h"
#include "platform/sys/CRand.h"
#include "platform/sys/File.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Progress.h"
#include "platform/ui/CommonDialogs.h"

BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, MosaicCommands)
    ON_COMMAND(ID_MOSAIC_CONDITIONS, OnMosaicConditions)
    ON_COMMAND(ID_MOSAIC_RUN, OnRunMosaic)
    ON_UPDATE_COMMAND_UI(ID_MOSAIC_RUN, OnUpdateRunMosaic)
END_EXTRA_MESSAGE_MAP()

// ---- grid, placement, matching ------------------------------------------------------

MosaicGrid ComputeMosaicGrid(int width, int height, int finalSize, int tileSide)
{
    MosaicGrid g;
    if (width <= 0 || height <= 0 || tileSide <= 0)
        return g;
    if (width > height) {
        g.scaledWidth = finalSize;
        g.scaledHeight = static_cast<int>(static_cast<double>(height) / static_cast<double>(width) * finalSize);
    } else {
        g.scaledWidth = static_cast<int>(static_cast<double>(width) / static_cast<double>(height) * finalSize);
        g.scaledHeight = finalSize;
    }
    g.columns = g.scaledWidth / tileSide;
    g.rows = g.scaledHeight / tileSide;
    return g;
}

MosaicTurn MosaicCellTurn(int mode, int c, int r)
{
    const bool even = (r + c) % 2 == 0;
    switch (mode) {
    case MOSAIC_UPRIGHT_RIGHT:
        return even ? MosaicTurn::Right : MosaicTurn::Up;
    case MOSAIC_UPRIGHT_LEFT:
        return even ? MosaicTurn::Left : MosaicTurn::Up;
    case MOSAIC_IN_TURN:
        if (c % 2 == 1)
            return r % 2 == 1 ? MosaicTurn::Up : MosaicTurn::Right;
        return r % 2 == 1 ? MosaicTurn::Left : MosaicTurn::Down;
    case MOSAIC_RANDOM:
        switch (crt::rand() % 4) {
        case 1: return MosaicTurn::Right;
        case 2: return MosaicTurn::Down;
        case 3: return MosaicTurn::Left;
        default: return MosaicTurn::Up;
        }
    default:
        return MosaicTurn::Up;
    }
}

int MatchMosaicTile(const BYTE* tileRed, const BYTE* tileGreen, const BYTE* tileBlue, const BYTE* ready, int count,
                    int red, int green, int blue, int c, int r)
{
    // 768 lies above the largest distance (765): the first tile always
    // takes the cell first.
    int best = 768;
    int chosen = -1;
    const bool odd = (r + c) % 2 == 1;
    for (int k = 0; k < count; ++k) {
        if (!ready[k])
            continue;
        const int d = std::abs(tileBlue[k] - blue) + std::abs(tileGreen[k] - green) + std::abs(tileRed[k] - red);
        if (d < best) {
            best = d;
            chosen = k;
        } else if (d == best && odd) {
            chosen = k;
        }
    }
    return chosen;
}

// ---- commands -------------------------------------------------------------------------

namespace {

// The main frame without its caption and disabled while the run works; both
// come back on every way out, exceptions included. A frame that had no
// caption (full screen) stays without one.
class FrameLock {
public:
    explicit FrameLock(CMainFrame* frame) : m_frame(frame)
    {
        if (m_frame) {
            m_caption = m_frame->GetStyle() & WS_CAPTION;
            m_frame->ModifyStyle(WS_CAPTION, 0);
            m_frame->EnableWindow(FALSE);
        }
    }
    ~FrameLock()
    {
        if (m_frame && g_pMainFrame == m_frame) {
            m_frame->EnableWindow(TRUE);
            m_frame->ModifyStyle(0, m_caption);
        }
    }
    FrameLock(const FrameLock&) = delete;
    FrameLock& operator=(const FrameLock&) = delete;

private:
    CMainFrame* m_frame;
    DWORD m_caption = 0;
};

// After every run, OK or Cancel: the editor view fits and shows the image
// (its repaint ends the progress display); without a view the progress
// display is ended here, as that repaint would.
void ShowMosaicResult()
{
    if (HasEditorView()) {
        EditorViewShowResizedImage();
        return;
    }
    if (CMainFrame* frame = g_pMainFrame) {
        frame->EndProgress();
        frame->SetProgressPos(0);
        frame->SetProgressText("");
        frame->UpdateFolderStatus();
    }
}

bool HasImage(const CQzImage* image) { return image && image->pixels && image->width > 0 && image->height > 0; }

// Two photos at least, an image to cut, and composite mode off: the result
// takes a new size, which the blend layers of composite mode cannot follow.
bool MosaicCanRun(const CVelmoraDoc& doc)
{
    return doc.m_file_names.size() >= 2 && HasImage(doc.m_image) && doc.m_composite_mode == 0;
}

std::string NameList(const char* heading, const std::vector<std::string>& names)
{
    std::string text = heading;
    for (const std::string& n : names)
        text += "\n" + n;
    return text;
}

} // namespace

void CVelmoraDoc::OnMosaicConditions()
{
    CMosaicConditionDlg dlg(nullptr);
    dlg.m_final_pos = m_final_size / 1000;
    dlg.m_tile_pos = m_tile_size / 10;
    if (dlg.DoModal() != IDOK)
        return;
    m_final_size = dlg.m_final_pos * 1000;
    m_tile_size = dlg.m_tile_pos * 10;
}

void CVelmoraDoc::OnUpdateRunMosaic(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MosaicCanRun(*this));
}

void CVelmoraDoc::OnRunMosaic()
{
    if (!MosaicCanRun(*this))
        return;

    FrameLock lock(g_pMainFrame);
    CMaterialDlg dlg(nullptr);
    dlg.m_direction = 0;   // the last choice is not remembered
    if (dlg.DoModal() == IDOK) {
        CWaitCursor wait;
        switch (dlg.m_direction) {
        case MOSAIC_UPRIGHT: FillMosaicUpright(); break;
        case MOSAIC_UPRIGHT_RIGHT: FillMosaicUprightRight(); break;
        case MOSAIC_UPRIGHT_LEFT: FillMosaicUprightLeft(); break;
        case MOSAIC_IN_TURN: FillMosaicInTurn(); break;
        case MOSAIC_RANDOM: FillMosaicRandom(); break;
        default: break;
        }
    }
    // Shown before the frame comes back (the lock ends last).
    ShowMosaicResult();
}

void CVelmoraDoc::FillMosaicUpright() { FillMosaic(MOSAIC_UPRIGHT); }
void CVelmoraDoc::FillMosaicUprightRight() { FillMosaic(MOSAIC_UPRIGHT_RIGHT); }
void CVelmoraDoc::FillMosaicUprightLeft() { FillMosaic(MOSAIC_UPRIGHT_LEFT); }
void CVelmoraDoc::FillMosaicInTurn() { FillMosaic(MOSAIC_IN_TURN); }
void CVelmoraDoc::FillMosaicRandom() { FillMosaic(MOSAIC_RANDOM); }

void CVelmoraDoc::FillMosaic(int mode)
{
    CQzImage* target = m_image;
    if (!HasImage(target))
        return;

    // 1-2. The scaled size and the whole cells in it.
    const int T = m_tile_size;
    const MosaicGrid grid = ComputeMosaicGrid(target->width, target->height, m_final_size, T);
    const int C = grid.columns;
    const int R = grid.rows;
    if (C <= 0 || R <= 0) {
        AfxMessageBox("画像が細長すぎるため、モザイクを作成できません。", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const int N = static_cast<int>(m_file_names.size());

    // 3. Progress: one step per photo, per matched cell and per filled cell.
    if (CMainFrame* frame = g_pMainFrame) {
        frame->BeginProgress();
        frame->SetProgressText("処理しています。");
        frame->SetProgressRange(0, N + 2 * R * C);
    }

    // Every photo needs buffers of the same large sizes: keep them in the
    // heap instead of mapping fresh pages for each one.
    KeepLargeBuffersInHeap();

    // The image itself changes only once the mosaic is complete: a run that
    // stops on the way leaves it as it was.
    try {
        // 4. One pixel per cell, from a copy of the image.
        CQzImage cells;
        cells.width = target->width;
        cells.height = target->height;
        cells.pixels = CQzImage::AllocLayer(cells.width, cells.height, false);
        std::memcpy(cells.pixels, target->pixels, cells.LayerSize());
        cells.ResizePumped(C, R);

        // 5. The tiles.
        try {
            PrepareTiles();
        } catch (const CFileException& e) {
            AfxMessageBox("ファイルを保存できませんでした。\n" + e.m_strFileName, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        std::vector<std::string> unreadable;
        for (int i = 0; i < N; ++i)
            if (!m_tile_ready[static_cast<size_t>(i)])
                unreadable.push_back(m_file_names[static_cast<size_t>(i)]);
        if (static_cast<int>(unreadable.size()) == N) {
            AfxMessageBox(NameList("次のファイルを読み込めませんでした。", unreadable), MB_OK | MB_ICONEXCLAMATION);
            return;
        }

        // 6. Match every cell, bottom row first.
        std::vector<int> cellMap(static_cast<size_t>(R) * static_cast<size_t>(C));
        for (int r = 0; r < R; ++r) {
            for (int c = 0; c < C; ++c) {
                AdvanceProgress();
                cellMap[static_cast<size_t>(r) * C + c] =
                    MatchMosaicTile(m_tile_red.data(), m_tile_green.data(), m_tile_blue.data(), m_tile_ready.data(),
                                    N, cells.GetRed(c, r), cells.GetGreen(c, r), cells.GetBlue(c, r), c, r);
            }
        }

        // 7-8. A black canvas of whole cells, filled in the same order.
        CQzImage mosaic;
        mosaic.SetSize(C * T, R * T);
        if (mode == MOSAIC_RANDOM)
            crt::srand(0);
        for (int r = 0; r < R; ++r) {
            for (int c = 0; c < C; ++c) {
                AdvanceProgress();
                const std::string path = GetTilePath(cellMap[static_cast<size_t>(r) * C + c]);
                switch (MosaicCellTurn(mode, c, r)) {
                case MosaicTurn::Up: mosaic.PasteTileUp(c * T, r * T, T, path); break;
                case MosaicTurn::Right: mosaic.PasteTileRight(c * T, r * T, T, path); break;
                case MosaicTurn::Down: mosaic.PasteTileDown(c * T, r * T, T, path); break;
                case MosaicTurn::Left: mosaic.PasteTileLeft(c * T, r * T, T, path); break;
                }
            }
        }

        // The photos left out are named before the image shows the result.
        if (!unreadable.empty())
            AfxMessageBox(NameList("次のファイルを読み込めませんでした。", unreadable), MB_OK | MB_ICONEXCLAMATION);

        // The image takes the mosaic's size. Its source copy, over layer and
        // mask keep the old size, so they go: a later blend would read
        // outside them.
        CQzImage::FreeLayer(target->pixels);
        target->pixels = mosaic.pixels;
        target->width = mosaic.width;
        target->height = mosaic.height;
        mosaic.pixels = nullptr;
        target->FreeSource();
        target->FreeOver();
        target->FreeMask();
        target->maskChanged = 0;
        target->overChanged = 0;

        // 9. The progress display stays shown; the view's repaint ends it.
    } catch (const CFileException& e) {
        // A tile file that went missing between writing and reading.
        AfxMessageBox("ファイルを読み込めませんでした。\n" + e.m_strFileName, MB_OK | MB_ICONEXCLAMATION);
    } catch (const std::bad_alloc&) {
        AfxMessageBox("メモリが足りないため、モザイクを作成できません。", MB_OK | MB_ICONEXCLAMATION);
    }
}

void CVelmoraDoc::PrepareTiles()
{
    const int T = m_tile_size;
    const int N = static_cast<int>(m_file_names.size());
    m_tile_red.clear();
    m_tile_green.clear();
    m_tile_blue.clear();
    m_tile_ready.assign(static_cast<size_t>(N), 0);

    for (int i = 0; i < N; ++i) {
        AdvanceProgress();
        BYTE red = 0, green = 0, blue = 0;
        CQzImage photo;
        if (photo.LoadImageFilePumped(m_source_folder + "/" + m_file_names[static_cast<size_t>(i)]) && photo.pixels &&
            photo.width > 0 && photo.height > 0) {
            photo.CropSquare(photo.width < photo.height ? photo.width : photo.height);
            photo.ResizePumped(T, T);
            const std::string path = GetTilePath(i);
            try {
                photo.SaveSnapshot(path);
            } catch (const CFileException& e) {
                // Reported by the tile's own name (the writer may have used a
                // temporary one).
                throw CFileException(e.m_cause, path);
            }
            if (GetProfileInt("counter", "zq_temp_file", 0) < i)
                WriteProfileInt("counter", "zq_temp_file", i);
            red = static_cast<BYTE>(photo.AverageRed());
            green = static_cast<BYTE>(photo.AverageGreen());
            blue = static_cast<BYTE>(photo.AverageBlue());
            m_tile_ready[static_cast<size_t>(i)] = 1;
        }
        // An unreadable photo keeps its place in the tables (so tile i stays
        // photo i) but is never matched.
        m_tile_red.push_back(red);
        m_tile_green.push_back(green);
        m_tile_blue.push_back(blue);
    }
}
