#pragma once
// The preview dialogs in the benchmarks: opened as their commands open them,
// their repaints (thumbnail, frame, region and preview, one per iteration)
// and their whole paints timed, and their controls set as a user sets them.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>

#include "dialogs/tone/EffectPreviewDlg.h"
#include "image/QzImage.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace benchpic {

// The picture the preview dialogs show while the object lives; none after it.
class PreviewImage {
public:
    explicit PreviewImage(CQzImage& img) { SetPreviewImageSource([&img] { return &img; }); }
    ~PreviewImage() { SetPreviewImageSource({}); }
    PreviewImage(const PreviewImage&) = delete;
    PreviewImage& operator=(const PreviewImage&) = delete;
};

inline void SetSlider(CDialog& d, int id, int pos) { static_cast<CSliderCtrl*>(d.GetDlgItem(id))->SetPos(pos); }

// Types into an edit as a person would (select all, type over), so the dialog
// recalculates what depends on it. False when there is no such edit.
inline bool TypeInto(CDialog& d, int id, const std::string& text)
{
    CWnd* c = d.GetDlgItem(id);
    auto* e = c ? qobject_cast<QLineEdit*>(c->m_hWnd) : nullptr;
    if (!e)
        return false;
    e->selectAll();
    e->insert(QString::fromStdString(text));
    return true;
}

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

// What a command sets in its dialog before showing it over the preview
// picture: the mode, where the dialog has one, and the picture's size where
// the dialog takes it (the random shapes' fineness runs from min(W, H) / 25
// to min(W, H) / 2).
template <class Dlg>
void OpenAsCommand(Dlg& dlg, int mode)
{
    const CQzImage& img = *GetPreviewImage();
    if constexpr (requires { dlg.m_mode; })
        dlg.m_mode = mode;
    if constexpr (requires { dlg.m_minFineness; }) {
        const int m = std::min(img.width, img.height);
        dlg.m_imageWidth = img.width;
        dlg.m_imageHeight = img.height;
        dlg.m_minFineness = m / 25;
        dlg.m_maxFineness = m / 2;
    }
    if constexpr (requires { dlg.m_ignoreColor; }) {
        dlg.m_width = img.width;
        dlg.m_height = img.height;
    }
}

// The repaints of a Dlg opened as its command opens it in `mode`; `opened`
// sets its controls once it is open.
template <class Dlg>
void OpeningRepaint(benchmark::State& state, int mode, const std::function<void(CDialog&)>& opened)
{
    Dlg dlg;
    OpenAsCommand(dlg, mode);
    TimeRepaints(state, dlg, opened);
}

template <class Dlg>
void OpeningRepaint(benchmark::State& state, int mode = 0)
{
    OpeningRepaint<Dlg>(state, mode, {});
}

// A dialog timed in the modes first .. last, as BM_Repaint_<name>/<mode>.
struct RepaintCase {
    const char* name;
    int firstMode;
    int lastMode;
    void (*run)(benchmark::State&, int mode);
};

template <class Cases>
void RegisterRepaints(const Cases& cases)
{
    for (const RepaintCase& c : cases)
        for (int mode = c.firstMode; mode <= c.lastMode; ++mode) {
            const std::string name = std::string("BM_Repaint_") + c.name + "/" + std::to_string(mode);
            benchmark::RegisterBenchmark(name.c_str(), [run = c.run, mode](benchmark::State& st) { run(st, mode); })
                ->Unit(benchmark::kMillisecond);
        }
}

// Creates `dlg` from its template over the preview picture, runs `setup` on
// it, times one whole paint (WM_PAINT) per iteration, runs `done` and
// destroys it.
inline void TimePaints(benchmark::State& state, CEffectPreviewDlg& dlg, UINT templateId,
                       const std::function<void(CEffectPreviewDlg&)>& setup = {},
                       const std::function<void(CEffectPreviewDlg&)>& done = {})
{
    if (!dlg.Create(templateId)) {
        state.SkipWithError("no template");
        return;
    }
    if (setup)
        setup(dlg);
    for (auto _ : state) {
        dlg.SendMessage(WM_PAINT);
        benchmark::ClobberMemory();
    }
    if (done)
        done(dlg);
    dlg.DestroyWindow();
}

}  // namespace benchpic
