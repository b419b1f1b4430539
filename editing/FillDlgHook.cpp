// The fill dialog enables its size edits by the document's flag; the
// document side hands the flag to it when the program starts (the dialogs
// cannot see the document).
#include "app/VelmoraDoc.h"
#include "dialogs/texture/FillDlg.h"

namespace {

const bool kFillSizeEditableInstalled = [] {
    SetFillSizeEditableSource([]() { return !g_pDoc || g_pDoc->m_fill_editable != 0; });
    return true;
}();

}  // namespace
