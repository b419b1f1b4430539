#pragma once
// The mean colour of a layer, as the average-colour adjustment finds it.
#include "image/QzImage.h"

namespace qzfx {

// Per-channel means of a layer of img: 64-bit sums over the pixels (padding
// not counted) divided by width x height, rounded down; 0 for an empty image.
void ChannelMeans(const CQzImage& img, const BYTE* layer, int& mr, int& mg, int& mb);

}  // namespace qzfx
