#pragma once
// The effect command frame: what every effect command of the editor does
// around its image operations. A command is a settings step (its dialog,
// returning true only when the dialog closed with IDOK; empty for an effect
// without settings) and an operations step (the image operations on the
// document's image, reading the dialog's members). The frame does the rest:
// the image check, wait cursor, disabled main frame, dropping the redo tail,
// progress bar, source copy, the snapshot with its history line, the view
// refresh and, on every path (exceptions included), enabling the frame again
// and ending the wait cursor.
//
// A handler reads:
//
//     void CVelmoraDoc::OnEffectInvert()
//     {
//         RunStandardEffect(*this, {"反転", 2}, {}, [](CQzImage& im) { im.Invert(); });
//     }
//
// a handler with a settings dialog (made in mode 1, shown, read after OK):
//
//     RunDialogEffect<CBlurDlg>(*this, {"ぼかし", 2}, 1,
//                               [](CQzImage& im, const CBlurDlg& d) { im.ApplyBlur(d.m_strength); });
//
// a family of commands that share one dialog, as a table of rows:
//
//     const DialogCommand<CBlindDlg> kBlindCommands[] = {{ID_EFFECT_BLIND_VERTICAL, "ブラインド（縦方向）", 1, ...}, ...};
//     void CVelmoraDoc::OnEffectBlindVertical() { RunDialogCommand(*this, kBlindCommands, ID_EFFECT_BLIND_VERTICAL); }
//
// and a colour-choice effect:
//
//     RunColorChoiceEffect(*this, {"単色刷り", 2}, "MonoPrint",
//                          [](CQzImage& im, COLORREF c) { im.MonoPrint(GetRValue(c), GetGValue(c), GetBValue(c)); });
//
// Only IDOK runs the operations (a dialog that fails to open, -1, runs
// nothing). The progress range is 0 .. k x height (height when the range is
// set, after the settings); the operations advance it one step per row.
// Line n of the history always names snapshot n: every variant that writes a
// snapshot also inserts and selects its line.
//
// A snapshot that cannot be written records no step (counters and lines stay,
// the partial file is removed), the image keeps the result and the message
// "ファイルを保存できませんでした。\n<path>" is shown. An exception of the
// settings or operations restores the image to the step shown before and
// reports "メモリが不足しています。" (out of memory) or the failed file.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/sys/MessageBox.h"
#include "platform/sys/Types.h"

class CQzImage;
class CVelmoraDoc;

// The effect's name text (progress text and history line) and its progress
// multiple k (range 0 .. k x height).
struct EffectStep {
    const char* name;
    int progressK;
};

struct EffectFrameOptions {
    // The operations may change the image size (rotations, resize, shrink):
    // fit scale, display mode 4, whole view invalidated, scroll sizes; layers
    // of the old size are released.
    bool sizeChanging = false;
    // The frame makes no source copy before the operations and frees none
    // after; the operations make and free what they read themselves (the
    // kernel-effect bodies work this way).
    bool noSourceCopy = false;
    // A history line other than the effect name (nullptr: the name).
    const char* historyLine = nullptr;
    // A progress range that depends on the settings: called after the
    // settings step with the image; replaces k x height when set.
    std::function<int(const CQzImage&)> progressRange;
};

using EffectSettings = std::function<bool()>;
using EffectOperations = std::function<void(CQzImage&)>;
using ColorEffectOperations = std::function<void(CQzImage&, COLORREF)>;

// True when an effect command can run: the document has an image and
// composite mode is off. Every variant below asks it first.
bool EffectCanRun(const CVelmoraDoc& doc);

// The standard effect command: settings; wait cursor; frame disabled;
// TruncateRedo; progress begun with range and name; source copy made;
// operations; source copy freed; snapshot and line; display mode 4 and the
// image rectangle invalidated; frame enabled; wait cursor ended.
void RunStandardEffect(CVelmoraDoc& doc, EffectStep step, const EffectSettings& settings,
                       const EffectOperations& operations, const EffectFrameOptions& opts = {});

// The colour-choice form: the only setting is one colour, asked with the
// colour dialog (fully expanded) at the profile value "color"/profileKey
// (white when none is stored); OK stores the colour under that key and runs
// the standard frame with it; Cancel changes nothing.
void RunColorChoiceEffect(CVelmoraDoc& doc, EffectStep step, const char* profileKey,
                          const ColorEffectOperations& operations, const EffectFrameOptions& opts = {});

// The scratch-file effect command: no wait cursor, no progress bar. Settings;
// TruncateRedo; the source copy (when one exists) kept in the scratch file;
// a new source copy; mask 255; operations; the kept source copy read back
// (else freed); scratch file deleted; snapshot with the line `name` (or
// "編集" when the command has no name); display mode 4. Nothing in
// composite mode.
void RunScratchFileEffect(CVelmoraDoc& doc, const EffectSettings& settings, const EffectOperations& operations,
                          const char* name = nullptr);

// The staged scratch-file effect command: the scratch-file command with the
// progress bar and the texts N + "　：　編集の準備をしています。",
// N + "　：　マスクを初期化しています。", N, and after the refresh
// N + "　：　表示を更新しています。". The line is N.
void RunStagedScratchFileEffect(CVelmoraDoc& doc, EffectStep step, const EffectSettings& settings,
                                const EffectOperations& operations);

// The no-snapshot effect command: the operations run directly on the image;
// no wait cursor, progress, snapshot or line. The dialog's result is not
// tested (the settings step's return value is ignored). The source copy is
// made when absent and freed afterwards. The view is redrawn only where the
// operations ask for it (e.g. doc.UpdateAllViews(nullptr)). Nothing in
// composite mode.
void RunNoSnapshotEffect(CVelmoraDoc& doc, const EffectSettings& settings, const EffectOperations& operations);

// The progress range of the operations that walk the columns as well as the
// rows: width + height (for EffectFrameOptions::progressRange).
int WidthPlusHeight(const CQzImage& image);

// ---- dialog effects -------------------------------------------------------

// The mode of a dialog that has no variants, or whose handler leaves m_mode
// as the dialog starts it.
constexpr int kNoMode = -1;

// Writes `mode` into the dialog's m_mode before it is shown (kNoMode, or a
// dialog without variants: nothing).
template <typename Dlg>
void SetDialogMode(Dlg& dlg, int mode)
{
    if constexpr (requires { dlg.m_mode; }) {
        if (mode != kNoMode)
            dlg.m_mode = mode;
    }
}

// The standard effect command with the settings dialog `dlg`, made by the
// handler with its mode and presets written: the dialog is shown modally and
// only OK runs operation(image, dlg).
template <typename Dlg, typename Operation>
void RunDialogEffect(CVelmoraDoc& doc, EffectStep step, Dlg& dlg, Operation&& operation,
                     const EffectFrameOptions& opts = {})
{
    RunStandardEffect(
        doc, step, [&dlg] { return dlg.DoModal() == IDOK; }, [&](CQzImage& image) { operation(image, dlg); }, opts);
}

// The same with a dialog of type Dlg made here, once the command can run,
// with its m_mode set to `mode` (kNoMode: left as the dialog starts it).
template <typename Dlg, typename Operation>
void RunDialogEffect(CVelmoraDoc& doc, EffectStep step, int mode, Operation&& operation,
                     const EffectFrameOptions& opts = {})
{
    if (!EffectCanRun(doc))
        return;
    Dlg dlg;
    SetDialogMode(dlg, mode);
    RunDialogEffect(doc, step, dlg, operation, opts);
}

// ---- command tables -------------------------------------------------------

// The row of a command table (rows name their command in `id`) for the
// command `id`; nullptr when the table has none.
template <typename Row, std::size_t N>
const Row* FindCommandRow(const Row (&table)[N], UINT id)
{
    for (const Row& row : table)
        if (row.id == id)
            return &row;
    return nullptr;
}

// A row of a table of standard effect commands that share one dialog, each
// in its own mode.
template <typename Dlg>
struct DialogCommand {
    UINT id;
    const char* name;                                   // progress text and history line
    int mode;                                           // the dialog's m_mode
    void (*run)(CQzImage&, const Dlg&);                 // the operations, reading the dialog after OK
    int (*progressRange)(const CQzImage&) = nullptr;    // when the range is not 2 x height
};

// Runs the row of `table` for the command `id` as a dialog effect; nothing
// when the table has no such row.
template <typename Dlg, std::size_t N>
void RunDialogCommand(CVelmoraDoc& doc, const DialogCommand<Dlg> (&table)[N], UINT id)
{
    const DialogCommand<Dlg>* row = FindCommandRow(table, id);
    if (!row)
        return;
    EffectFrameOptions opts;
    if (row->progressRange)
        opts.progressRange = row->progressRange;
    RunDialogEffect<Dlg>(doc, {row->name, 2}, row->mode, row->run, opts);
}
