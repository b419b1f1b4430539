#pragma once
// The caption of a frame photo, cut from the last bytes of its file name.
#include <string>

// The file name is UTF-8; the caption is counted in bytes of the name in the
// Japanese Windows code page (CP932), where a Japanese character takes two:
// of the 7 bytes that start 11 bytes before the end, the first 3, ",", the
// 3 from the fifth on and ".". A double-byte character cut in half is left
// out, a character with no CP932 form counts as "?". The caption comes back
// as UTF-8: "IMG_0123.jpg" gives "MG_,123.", "abc.jpg" gives "abc,jpg.".
std::string CaptionFromFileName(const std::string& fileName);
