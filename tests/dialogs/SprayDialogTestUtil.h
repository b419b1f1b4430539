#pragma once
// Helpers for the spray dialog tests: an image installed as the dialogs'
// preview image, memory areas for the preview routines, pixels of statics.
#include <vector>

#include "tests/dialogs/PreviewTestUtil.h"

namespace spraytest {

using preview_test::ActAndOK;
using preview_test::CheckAndCancel;
using preview_test::ClientSize;
using preview_test::ExpectAreaShows;
using preview_test::ExpectAreaIs;
using preview_test::ExpectAreaShowsTheOperation;
using preview_test::ExpectSameAreas;
using preview_test::ExpectTexts;
using preview_test::ExpectOneComputationPerRequest;
using preview_test::ExpectRange;
using preview_test::Grey;
using preview_test::Idle;
using preview_test::Make;
using preview_test::ImageFrom;
using preview_test::ImageOf;
using preview_test::MemoryArea;
using preview_test::Mixed;
using preview_test::Mottled;
using preview_test::OnStatic;
using preview_test::Pixel;
using preview_test::PreviewImage;
using preview_test::Slider;
using preview_test::Title;
using preview_test::WithDialog;

// Runs the paint a pending repaint request asks for, then any paint the
// window still has pending.
inline void Repaint(CWnd& dlg)
{
    UiDriver::Pump();
    dlg.UpdateWindow();
}

inline bool Visible(CWnd& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowVisible(); }

// Paints the preview afresh and gives the pixels of the static `id` at every
// dx-th column of every dy-th row.
inline std::vector<COLORREF> PaintAndSample(CEffectPreviewDlg& dlg, int id, int dx, int dy)
{
    dlg.RequestRepaint();
    Repaint(dlg);
    const CSize size = ClientSize(dlg, id);
    std::vector<COLORREF> samples;
    for (int y = 0; y < size.cy; y += dy)
        for (int x = 0; x < size.cx; x += dx)
            samples.push_back(Pixel(dlg, id, x, y));
    return samples;
}

}  // namespace spraytest
