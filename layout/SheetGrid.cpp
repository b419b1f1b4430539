/*
 * Computes the geometry of a layout sheet and the names of its files. ComputeSheetGrid turns the
 * paper's pixel width and print width into a gap of 3 millimetres, then fits and centres a grid of
 * square slots. SheetFileName joins padded indices with FolderNameSuffix of FolderOwnName.
 * FolderNameSuffix splits the UTF-8 name into characters and sizes each with an iconv converter to
 * CP932.
 */
#include "layout/SheetGrid.h"

#include <iconv.h>

#include <cstdio>
#include <vector>

int FramePixelSide(int paperPixelWidth, int paperPrintWidth, double frameMm)
{
    if (paperPrintWidth <= 0)
        return 0;
    // For example, 2480 px over 210 mm with an 89 mm frame gives 11.8095 × 89 = 1051.05, which
    // truncates to 1051.
    const double v = static_cast<double>(paperPixelWidth) / paperPrintWidth * frameMm;
    return static_cast<int>(v);
}

SheetGrid ComputeSheetGrid(int sheetWidth, int sheetHeight, int paperPrintWidth, int side)
{
    SheetGrid g;
    if (paperPrintWidth <= 0 || side <= 0)
        return g;
    // Integer division truncates: 2480 × 3 / 210 = 35 pixels.
    g.gap = (sheetWidth * 3) / paperPrintWidth;
    g.side = side;
    g.pitch = side + g.gap;
    // With width 2480 and side 500: gap 35, pitch 535, usable 2375, 4 columns, and left = 35 +
    // (2375 − 2140) / 2 = 152.
    const int usableW = sheetWidth - 3 * g.gap;
    const int usableH = sheetHeight - 3 * g.gap;
    // A sheet no wider or taller than three gaps gets zero columns or rows.
    g.columns = usableW > 0 ? usableW / g.pitch : 0;
    g.rows = usableH > 0 ? usableH / g.pitch : 0;
    g.slotCount = g.columns * g.rows;
    g.left = g.gap + (usableW - g.pitch * g.columns) / 2;
    g.bottom = g.gap + (usableH - g.pitch * g.rows) / 2;
    return g;
}

std::string PadIndex(int index)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%03d", index);
    return buf;
}

namespace {

// Byte length of one UTF-8 sequence starting with the given byte.
size_t Utf8Length(unsigned char c)
{
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

// Bytes one character takes in CP932 (1 when it has no CP932 form).
int Cp932Length(iconv_t cd, const std::string& ch)
{
    // Without a converter, a one-byte sequence counts 1 and any longer one counts 2.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return ch.size() == 1 ? 1 : 2;
    char out[16];
    char* in = const_cast<char*>(ch.data());
    size_t inLeft = ch.size();
    char* o = out;
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A character that CP932 cannot encode fails here and counts one byte.
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1))
        return 1;
    const int n = static_cast<int>(sizeof out - outLeft);
    return n > 0 ? n : 1;
}

} // namespace

std::string FolderNameSuffix(const std::string& folderName)
{
    std::vector<std::string> chars;
    for (size_t i = 0; i < folderName.size();) {
        size_t n = Utf8Length(static_cast<unsigned char>(folderName[i]));
        // A sequence cut short at the end of the string is clipped to the bytes that remain.
        if (i + n > folderName.size())
            n = folderName.size() - i;
        chars.push_back(folderName.substr(i, n));
        i += n;
    }
    iconv_t cd = iconv_open("CP932", "UTF-8");
    // Walk back from the end while the characters fit into three bytes; a
    // character that would reach past them is the one cut in half.
    int bytes = 0;
    size_t first = chars.size();
    while (first > 0) {
        const int len = Cp932Length(cd, chars[first - 1]);
        // For "trip", "p", "i" and "r" make 3 bytes and "t" would make 4, so "rip" is kept.
        if (bytes + len > 3)
            break;
        bytes += len;
        --first;
    }
    if (cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(cd);
    std::string out;
    for (size_t i = first; i < chars.size(); ++i)
        out += chars[i];
    return out;
}

std::string FolderOwnName(const std::string& folderPath)
{
    size_t end = folderPath.size();
    // Trailing slashes are skipped, so an empty path or one made only of slashes yields an empty
    // name.
    while (end > 0 && folderPath[end - 1] == '/')
        --end;
    const size_t slash = folderPath.rfind('/', end == 0 ? 0 : end - 1);
    const size_t begin = (slash == std::string::npos || end == 0) ? 0 : slash + 1;
    if (end == 0)
        return std::string();
    return folderPath.substr(begin, end - begin);
}

std::string SheetFileName(int first, int last, const std::string& sourceFolder)
{
    return PadIndex(first) + "-" + PadIndex(last) + "___" + FolderNameSuffix(FolderOwnName(sourceFolder)) + ".jpg";
}
