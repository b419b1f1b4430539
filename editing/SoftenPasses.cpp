// The soften passes of the ink drawing styles: in-place passes of the 11 x 11
// soften kernel over the over layer.
#include "app/VelmoraDoc.h"
#include "image/QzImage.h"

void CVelmoraDoc::ApplySoftenPasses(int vagueness)
{
    if (!m_image || vagueness < 1 || vagueness > 5)
        return;
    short kernel[121];
    const int divisor = CQzImage::BlurKernel(11, kernel);   // 472
    for (int i = 0; i < vagueness; ++i)
        m_image->ConvolveOver(kernel, 11, divisor);
}
