#pragma once
// A step of the sheet layout's frame photos done in one pass.
class CQzImage;

// The same as CopyPixelsToSource, ResizeBilinear(width, newHeight),
// FreeSource, CopyPixelsToSource, PadSquare and FreeSource in a row (the
// progress steps included), for 0 < newHeight <= width: the stretched rows
// are written straight into the top of the white square. The source layer
// is released.
void ResizeBilinearIntoSquare(CQzImage& image, int newHeight);
