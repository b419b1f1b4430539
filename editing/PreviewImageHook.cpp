// The effect dialogs preview the document's edited image: the document side
// hands them the image through the dialogs' image source when the program
// starts (the dialogs cannot see the document).
#include "app/VelmoraDoc.h"
#include "dialogs/tone/EffectPreviewDlg.h"

namespace {

const bool kPreviewImageSourceInstalled = [] {
    SetPreviewImageSource([]() -> CQzImage* { return g_pDoc ? g_pDoc->m_image : nullptr; });
    return true;
}();

}  // namespace
