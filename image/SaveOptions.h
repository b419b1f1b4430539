#pragma once
// Asking for save options: each shows its dialog modally and returns false
// on Cancel.

bool AskJpegSaveOptions(int& quality, int& progressive);
bool AskPngSaveOptions(int& interlace);
bool AskTiffSaveOptions(int& compression);
