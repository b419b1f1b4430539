/*
 * Adds a side panel to the standard file dialog and fills it in two steps. On opening it writes
 * the current document image's size. Each time the selected name changes, it reads the file's
 * first 54 bytes as a BMP file header plus information header and writes the stored width, height
 * and a colour-depth verdict. The panel comes from template IDD, set in the constructor.
 */
#include "editing/CustomFileDialog.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/VelmoraDoc.h"
#include "image/QzImage.h"
#include "platform/sys/RegularFile.h"

IMPLEMENT_DYNCREATE(CCustomFileDialog, CFileDialog)

CCustomFileDialog::CCustomFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName,
                                     DWORD dwFlags, const char* lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
{
    SetTemplate(IDD);
}

BOOL CCustomFileDialog::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    // With no document or no image, the current-size line keeps the template's text.
    if (g_pDoc && g_pDoc->m_image) {
        const CQzImage& image = *g_pDoc->m_image;
        SetDlgItemText(1056, "現在編集中の画像サイズは    Width = " + std::to_string(image.width) +
                                 " pixels , Length = " + std::to_string(image.height) + " pixels");
    }
    return TRUE;
}

void CCustomFileDialog::OnFileNameChange()
{
    // Only a regular file: a FIFO or a device would block the dialog or
    // never end.
    std::FILE* f = OpenRegularFileStream(GetPathName());
    if (!f)
        return;
    // The file header (14 bytes) and the information header (40 bytes); a
    // shorter file leaves the panel as it is.
    unsigned char header[54];
    const size_t got = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    // A 20-byte file, for example, returns here, so the panel keeps the previous file's values.
    if (got < sizeof header)
        return;
    // Joins four little-endian bytes: 0x20 0x03 0x00 0x00 gives 800. The cast to int32_t keeps a
    // negative stored height, which the panel then shows with its sign.
    auto le32 = [&](int at) {
        return static_cast<int32_t>(static_cast<uint32_t>(header[at]) | (static_cast<uint32_t>(header[at + 1]) << 8) |
                                    (static_cast<uint32_t>(header[at + 2]) << 16) |
                                    (static_cast<uint32_t>(header[at + 3]) << 24));
    };
    const int32_t width = le32(18);
    const int32_t height = le32(22);
    // Two little-endian bytes: 0x18 0x00 gives 24.
    const unsigned bitCount = static_cast<unsigned>(header[28]) | (static_cast<unsigned>(header[29]) << 8);
    SetDlgItemText(1055, "選択されている画像サイズは   Width = " + std::to_string(width) + " pixels , Length = " +
                             std::to_string(height) + " pixels");
    const char* depth = nullptr;
    switch (bitCount) {
    case 1: depth = "2色：非対応形式です。"; break;
    case 4: depth = "16色：非対応形式です。"; break;
    case 8: depth = "256色：対応形式です。"; break;
    case 16: depth = "32000色：非対応形式です。"; break;
    case 24: depth = "24ビット色：対応形式です。"; break;
    case 32: depth = "32ビット色：非対応形式です。"; break;
    // Any other bit count sets no depth text, so the previous file's verdict stays shown.
    default: break;
    }
    if (depth)
        SetDlgItemText(1057, depth);
}
