#pragma once
// Timing the repaints of an open preview dialog: thumbnail, frame, region
// and preview, one repaint per benchmark iteration.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <functional>

#include "dialogs/tone/EffectPreviewDlg.h"
#include "platform/ui/Dialog.h"

namespace benchpic {

// Opens `dlg`, runs `opened` on it once it is open (to set its controls),
// times the repaints and cancels the dialog.
inline void TimeRepaints(benchmark::State& state, CDialog& dlg, const std::function<void(CDialog&)>& opened = {})
{
    SetModalDialogHook([&](CDialog& d) {
        if (opened)
            opened(d);
        QCoreApplication::processEvents();
        for (auto _ : state) {
            static_cast<CEffectPreviewDlg&>(d).RequestRepaint();
            QCoreApplication::processEvents();
            d.UpdateWindow();
        }
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    SetModalDialogHook(nullptr);
}

}  // namespace benchpic
