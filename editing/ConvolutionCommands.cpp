// The convolution effect commands: blur, sharpen, strong blur, unsharp mask,
// flowing blur, custom filter, motion blur, disk blur, the three edge
// extractions, mesh and the X-shaped brightening filter. Each names its
// dialog, frame variant, operations and progress range; the effect command
// frame does the rest.
#include <vector>

#include "app/VelmoraDoc.h"
#include "dialogs/tone/BlurDlg.h"
#include "dialogs/tone/CustomFilterDlg.h"
#include "dialogs/tone/MotionBlurDlg.h"
#include "dialogs/tone/UnsharpMaskDlg.h"
#include "editing/ConvolutionIds.h"
#include "editing/EffectFrame.h"
#include "image/QzImage.h"

// The update handler of the standard commands (blur, sharpen, unsharp mask,
// custom filter, strong blur, flowing blur) is the editor's effect-command
// handler; the others are always enabled.
BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, ConvolutionCommands)
    ON_COMMAND(ID_EFFECT_BLUR, OnEffectBlur)
    ON_COMMAND(ID_EFFECT_SHARPEN, OnEffectSharpen)
    ON_COMMAND(ID_EFFECT_STRONG_BLUR, OnEffectStrongBlur)
    ON_COMMAND(ID_EFFECT_UNSHARP_MASK, OnEffectUnsharpMask)
    ON_COMMAND(ID_EFFECT_FLOWING, OnEffectFlowing)
    ON_COMMAND(ID_EFFECT_CUSTOM_FILTER, OnEffectCustomFilter)
    ON_COMMAND(ID_EFFECT_MOTION_BLUR, OnEffectMotionBlur)
    ON_COMMAND(ID_EFFECT_DISK_BLUR, OnEffectDiskBlur)
    ON_COMMAND(ID_EFFECT_EDGE_EXTRACT, OnEffectEdgeExtract)
    ON_COMMAND(ID_EFFECT_EDGE_EXTRACT_2, OnEffectEdgeExtract2)
    ON_COMMAND(ID_EFFECT_EDGE_EXTRACT_3, OnEffectEdgeExtract3)
    ON_COMMAND(ID_EFFECT_MESH, OnEffectMesh)
    ON_COMMAND(ID_EFFECT_SPARSE_KERNEL, OnEffectSparseKernel)
END_EXTRA_MESSAGE_MAP()

namespace {

// A fixed kernel convolved over the whole image (source copy to pixels).
void ConvolveWith(CQzImage& im, int (*build)(short*), int size, int divisor)
{
    // The kernel is square; size 11 gives 121 cells.
    std::vector<short> kernel(static_cast<size_t>(size) * size);
    build(kernel.data());
    im.Convolve(kernel.data(), size, divisor);
}

}  // namespace

void CVelmoraDoc::OnEffectBlur()
{
    // Blur and sharpen share CBlurDlg in modes 1 and 2, and strong blur uses mode 3.
    RunDialogEffect<CBlurDlg>(*this, {"ぼかし", 2}, 1,
                              [](CQzImage& im, const CBlurDlg& d) { im.ApplyBlur(d.m_strength); });
}

void CVelmoraDoc::OnEffectSharpen()
{
    RunDialogEffect<CBlurDlg>(*this, {"シャープ", 2}, 2,
                              [](CQzImage& im, const CBlurDlg& d) { im.ApplySharpen(d.m_strength); });
}

void CVelmoraDoc::OnEffectStrongBlur()
{
    CBlurDlg dlg;
    dlg.m_mode = 3;
    EffectFrameOptions opts;
    opts.noSourceCopy = true;   // the over layer takes the source copy's place
    // The range is (strength + 2) x height. For example, strength 3 and height 200 give 1000.
    opts.progressRange = [&](const CQzImage& im) { return (dlg.m_strength + 2) * im.height; };
    RunDialogEffect(
        *this, {"ぼかし強", 2}, dlg, [](CQzImage& im, const CBlurDlg& d) { im.ApplyStrongBlur(d.m_strength); }, opts);
}

void CVelmoraDoc::OnEffectUnsharpMask()
{
    RunDialogEffect<CUnsharpMaskDlg>(*this, {"アンシャープマスク", 2}, 4, [](CQzImage& im, const CUnsharpMaskDlg& d) {
        // The kernel is 2 x radius + 1 cells wide, so radius 5 gives n = 11 and fills all 121
        // cells.
        const int n = 2 * d.m_radius + 1;
        short kernel[121];
        const int divisor = CQzImage::BlurKernel(n, kernel);
        im.UnsharpMask(kernel, n, divisor, d.m_amount);
    });
}

void CVelmoraDoc::OnEffectFlowing()
{
    CUnsharpMaskDlg dlg;
    dlg.m_mode = 5;
    EffectFrameOptions opts;
    opts.progressRange = [&](const CQzImage& im) { return (dlg.m_strength + 2) * im.height; };
    RunDialogEffect(
        *this, {"流れるように", 2}, dlg,
        [](CQzImage& im, const CUnsharpMaskDlg& d) {
            short kernel[121];
            const int divisor = CQzImage::FlowingLineKernel(d.m_radius, kernel, false);
            // A zero divisor means there is no kernel for this radius. The body returns before it
            // touches the over layer.
            if (divisor == 0)
                return;
            im.CopySourceToOver();
            // Passes repeat on the over layer; strength 2 gives three passes.
            for (int i = 0; i < d.m_strength + 1; ++i)
                im.ConvolveOver(kernel, 11, divisor);
            // The source copy is freed before the over layer is written back to the pixels.
            im.FreeSource();
            im.CopyOverToPixels();
            im.FreeOver();
        },
        opts);
}

void CVelmoraDoc::OnEffectCustomFilter()
{
    RunDialogEffect<CCustomFilterDlg>(*this, {"カスタムフィルタ", 2}, kNoMode, [](CQzImage& im, const CCustomFilterDlg& d) {
        short grid[121];
        // The dialog's entries are narrowed to short to make the 11 x 11 grid.
        for (int i = 0; i < 121; ++i)
            grid[i] = static_cast<short>(d.m_kernel[i]);
        im.ApplyCustomFilter(grid, d.m_divisor);
    });
}

void CVelmoraDoc::OnEffectMotionBlur()
{
    CMotionBlurDlg dlg;
    // The dialog's OK acts as the frame's gate, and the body reads the direction afterwards.
    RunStagedScratchFileEffect(*this, {"ぶれ", 10}, [&] { return dlg.DoModal() == IDOK; },
                               [&](CQzImage& im) { im.ApplyMotionBlur(dlg.m_direction); });
}

void CVelmoraDoc::OnEffectDiskBlur()
{
    // No snapshot is taken, and the views are refreshed from inside the body.
    RunNoSnapshotEffect(*this, {}, [this](CQzImage& im) {
        ConvolveWith(im, &CQzImage::DiskKernel, 9, 57);
        UpdateAllViews(nullptr);
    });
}

void CVelmoraDoc::OnEffectEdgeExtract()
{
    RunStagedScratchFileEffect(*this, {"輪郭抽出", 10}, {},
                               [](CQzImage& im) { ConvolveWith(im, &CQzImage::RingKernel, 7, 1); });
}

void CVelmoraDoc::OnEffectEdgeExtract2()
{
    // The column-difference pass alone.
    RunStagedScratchFileEffect(*this, {"輪郭抽出", 10}, {},
                               [](CQzImage& im) { ConvolveWith(im, &CQzImage::ColumnDifferenceKernel, 11, 1); });
}

void CVelmoraDoc::OnEffectEdgeExtract3()
{
    RunStagedScratchFileEffect(*this, {"輪郭抽出", 12}, {}, [](CQzImage& im) {
        // The convolved pixels are copied into the source so that Invert works on the extracted
        // edges.
        ConvolveWith(im, &CQzImage::CornerKernel, 7, 1);
        im.CopyPixelsToSource();
        im.Invert();
    });
}

void CVelmoraDoc::OnEffectMesh()
{
    // Mesh divides the X kernel by 21.
    RunStagedScratchFileEffect(*this, {"網目", 10}, {},
                               [](CQzImage& im) { ConvolveWith(im, &CQzImage::XKernel, 11, 21); });
}

void CVelmoraDoc::OnEffectSparseKernel()
{
    // This uses the same X kernel as mesh with divisor 10, so each result is about 2.1 times the
    // mesh value.
    RunScratchFileEffect(*this, {}, [](CQzImage& im) { ConvolveWith(im, &CQzImage::XKernel, 11, 10); });
}
