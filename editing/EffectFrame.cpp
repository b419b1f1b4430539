#include "editing/EffectFrame.h"

#include <exception>
#include <memory>

#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"
#include "editing/EditorCommon.h"
#include "image/QzImage.h"
#include "platform/sys/Profile.h"
#include "platform/ui/CommonDialogs.h"

namespace {

const char* const kEditLine = "編集";
const char* const kStageSeparator = "　：　";

int ProgressMax(const CQzImage& image, EffectStep step, const EffectFrameOptions& opts)
{
    if (opts.progressRange)
        return opts.progressRange(image);
    return step.progressK * image.height;
}

void BeginEffectProgress(const std::string& text, int upper)
{
    if (CMainFrame* frame = g_pMainFrame) {
        frame->BeginProgress();
        frame->SetProgressRange(0, upper);
        frame->SetProgressText(text);
    }
}

void SetStageText(const std::string& text)
{
    if (g_pMainFrame)
        g_pMainFrame->SetProgressText(text);
}

// The settings step: true when there is none or it accepted. A failure in it
// is reported and changes nothing, like a Cancel.
bool SettingsAccepted(const EffectSettings& settings)
{
    try {
        return !settings || settings();
    } catch (...) {
        ReportEditorFailure(std::current_exception());
        return false;
    }
}

// The over layer and the mask of the old size cannot be blended with an
// image that took a new one: they go. True when the size changed.
bool ReleaseLayersOfOldSize(CQzImage& image, int oldWidth, int oldHeight)
{
    if (image.width == oldWidth && image.height == oldHeight)
        return false;
    image.FreeOver();
    image.FreeMask();
    return true;
}

// After failed operations (their source copy already released): the shown
// step back in the image, the progress display ended, the view redrawn and
// the failure reported.
void RecoverFailedEffect(CVelmoraDoc& doc, const std::exception_ptr& failure, bool sizeChanging)
{
    RestoreShownStep(doc);
    EndProgressDisplay();
    if (sizeChanging)
        editor_view::ShowResizedImage();
    else
        editor_view::ShowImage();
    ReportEditorFailure(failure);
}

// Steps 5-14 of the standard command, run under a lock that is already
// held: drop the redo tail, progress, source copy, operations, snapshot,
// view. A failure of the operations puts the shown step back.
void RunLockedEffect(CVelmoraDoc& doc, EffectStep step, const std::function<void(CQzImage&)>& operations,
                     const EffectFrameOptions& opts)
{
    CQzImage& image = *doc.m_image;
    const int oldWidth = image.width;
    const int oldHeight = image.height;
    try {
        doc.TruncateRedo();
        BeginEffectProgress(step.name, ProgressMax(image, step, opts));
        if (!opts.noSourceCopy)
            image.CopyPixelsToSource();
        operations(image);
        if (!opts.noSourceCopy)
            image.FreeSource();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!opts.noSourceCopy)
            image.FreeSource();
        RecoverFailedEffect(doc, failure, opts.sizeChanging);
        return;
    }
    const bool resized = ReleaseLayersOfOldSize(image, oldWidth, oldHeight);
    doc.CommitSnapshot(opts.historyLine ? opts.historyLine : step.name);
    if (opts.sizeChanging || resized)
        editor_view::ShowResizedImage();
    else
        editor_view::ShowImage();
}

} // namespace

bool EffectCanRun(const CVelmoraDoc& doc)
{
    return doc.m_image && doc.m_composite_mode == 0;
}

int WidthPlusHeight(const CQzImage& image)
{
    return image.width + image.height;
}

void RunStandardEffect(CVelmoraDoc& doc, EffectStep step, const EffectSettings& settings,
                       const EffectOperations& operations, const EffectFrameOptions& opts)
{
    if (!EffectCanRun(doc) || !SettingsAccepted(settings))
        return;
    EditorFrameLock lock;
    RunLockedEffect(doc, step, operations, opts);
}

void RunColorChoiceEffect(CVelmoraDoc& doc, EffectStep step, const char* profileKey,
                          const ColorEffectOperations& operations, const EffectFrameOptions& opts)
{
    if (!EffectCanRun(doc))
        return;
    EditorFrameLock lock;
    const COLORREF initial = static_cast<COLORREF>(GetProfileInt("color", profileKey, 0x00FFFFFF));
    COLORREF chosen = initial;
    {
        CColorDialog dlg(initial, CC_FULLOPEN | CC_RGBINIT);
        if (dlg.DoModal() != IDOK)
            return;
        chosen = dlg.GetColor();
    }
    WriteProfileInt("color", profileKey, static_cast<int>(chosen));
    RunLockedEffect(doc, step, [&](CQzImage& image) { operations(image, chosen); }, opts);
}

namespace {

// The scratch-file command with or without its progress stages.
void RunScratch(CVelmoraDoc& doc, const char* name, int progressK, bool staged, const EffectSettings& settings,
                const EffectOperations& operations)
{
    if (!EffectCanRun(doc) || !SettingsAccepted(settings))
        return;
    CQzImage& image = *doc.m_image;
    const std::string n = name ? name : "";
    const std::string scratch = doc.GetSnapshotPath(-1);
    const bool stash = !image.IsSourceEmpty();
    bool stashed = false;
    const int oldWidth = image.width;
    const int oldHeight = image.height;
    try {
        doc.TruncateRedo();
        if (staged) {
            BeginEffectProgress(n + kStageSeparator + "編集の準備をしています。", progressK * image.height);
        }
        if (stash) {
            image.SaveSourceRows(scratch);
            stashed = true;
        }
        image.CopyPixelsToSource();
        if (staged)
            SetStageText(n + kStageSeparator + "マスクを初期化しています。");
        image.SetMaskLevel(255);
        if (staged)
            SetStageText(n);
        operations(image);
        // The kept source copy is read back, then freed with the rest.
        if (stashed && image.width == oldWidth && image.height == oldHeight)
            image.LoadSourceRows(scratch);
        image.FreeSource();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        image.FreeSource();
        if (stashed)
            CVelmoraDoc::DeleteWorkFile(scratch);
        RecoverFailedEffect(doc, failure, false);
        return;
    }
    if (stashed)
        CVelmoraDoc::DeleteWorkFile(scratch);
    // The mask set for the operations stays with the image, as the source
    // copy kept before them does.
    ReleaseLayersOfOldSize(image, oldWidth, oldHeight);
    doc.CommitSnapshot(n.empty() ? kEditLine : n);
    if (staged)
        SetStageText(n + kStageSeparator + "表示を更新しています。");
    editor_view::ShowImage();
}

} // namespace

void RunScratchFileEffect(CVelmoraDoc& doc, const EffectSettings& settings, const EffectOperations& operations,
                          const char* name)
{
    RunScratch(doc, name, 0, false, settings, operations);
}

void RunStagedScratchFileEffect(CVelmoraDoc& doc, EffectStep step, const EffectSettings& settings,
                                const EffectOperations& operations)
{
    RunScratch(doc, step.name, step.progressK, true, settings, operations);
}

void RunNoSnapshotEffect(CVelmoraDoc& doc, const EffectSettings& settings, const EffectOperations& operations)
{
    if (!EffectCanRun(doc))
        return;
    CQzImage& image = *doc.m_image;
    bool madeSource = false;
    try {
        if (settings)
            settings();   // the dialog's result is not tested
        if (image.IsSourceEmpty()) {
            image.CopyPixelsToSource();
            madeSource = true;
        }
        operations(image);
    } catch (...) {
        if (madeSource)
            image.FreeSource();
        ReportEditorFailure(std::current_exception());
        return;
    }
    if (madeSource)
        image.FreeSource();
}
