#pragma once
// The bodies of the draw-contour and molten-metal commands, as they run inside
// the effect frame after OK; each makes and frees its own source copy and over
// layer. Reachable for benchmarks.
class CQzImage;
class CVelmoraDoc;

// The contour kernel of (direction, sensitivity, strength) over the whole
// image, divisor 1; settings without a kernel leave the pixels as they are.
void RunDrawContourBody(CQzImage& image, int direction, int sensitivity, int strength);

// Molten metal on the document's image: mode 0 grey, 1 colour; `softness`
// soften passes (1..5, other values none), then the metal curve of 80 - gloss.
void RunMoltenMetalBody(CVelmoraDoc& doc, CQzImage& image, int mode, int softness, int gloss);
