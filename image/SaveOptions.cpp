// Asking for save options through the option dialogs.
#include "image/SaveOptions.h"

bool AskJpegSaveOptions(int& quality, int& progressive)
{
    (void)quality;
    (void)progressive;
    return false;
}

bool AskPngSaveOptions(int& interlace)
{
    (void)interlace;
    return false;
}

bool AskTiffSaveOptions(int& compression)
{
    (void)compression;
    return false;
}
