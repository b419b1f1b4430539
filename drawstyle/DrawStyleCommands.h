#pragma once
// The body of a drawing style (dlg.m_mode 0..9) on the document's image, as
// its command runs it inside the effect frame after OK: it makes and frees its
// own source copy, over layer and mask. Reachable for benchmarks.
class CDrawingStyleDlg;
class CQzImage;
class CVelmoraDoc;

void RunDrawingStyleBody(CVelmoraDoc& doc, CDrawingStyleDlg& dlg, CQzImage& image);
