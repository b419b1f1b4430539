#pragma once
// The program's shell started in the test process for the editor's tests
// (no editor view unless a test creates one), with small helpers to write
// BMP files, read snapshot files and read layers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFrm.h"
#include "app/VelmoraApp.h"
#include "app/VelmoraDoc.h"
#include "image/QzImage.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Command.h"
#include "platform/ui/CommonDialogs.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UiDriver.h"

namespace editor_test {

inline std::string Sandbox(const std::string& name) { return TestSandboxPath().toStdString() + "/" + name; }

inline bool Exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

inline std::vector<unsigned char> ReadBytes(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::vector<unsigned char>(b.begin(), b.end());
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& data)
{
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path;
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<qint64>(data.size()));
}

inline void Put16(std::vector<unsigned char>& v, size_t at, uint32_t x)
{
    v[at] = static_cast<unsigned char>(x);
    v[at + 1] = static_cast<unsigned char>(x >> 8);
}

inline void Put32(std::vector<unsigned char>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + static_cast<size_t>(i)] = static_cast<unsigned char>(x >> (8 * i));
}

// A 24-bit BMP whose stored row y (0 at the bottom), column x has the
// colour colour(x, y) (0x00BBGGRR).
inline std::vector<unsigned char> Bmp24(int w, int h, const std::function<COLORREF(int x, int y)>& colour)
{
    const int stride = (w * 3 + 3) & ~3;
    std::vector<unsigned char> v(54 + static_cast<size_t>(stride) * static_cast<size_t>(h), 0);
    v[0] = 'B';
    v[1] = 'M';
    Put32(v, 2, static_cast<uint32_t>(v.size()));
    Put32(v, 10, 54);
    Put32(v, 14, 40);
    Put32(v, 18, static_cast<uint32_t>(w));
    Put32(v, 22, static_cast<uint32_t>(h));
    Put16(v, 26, 1);
    Put16(v, 28, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = colour(x, y);
            unsigned char* p = &v[54 + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    return v;
}

inline std::string WriteGreyBmp(const std::string& name, int w, int h, int level)
{
    const std::string path = Sandbox(name);
    WriteBytes(path, Bmp24(w, h, [&](int, int) { return RGB(level, level, level); }));
    return path;
}

// Byte at stored row y, column x, channel c (0 blue, 1 green, 2 red).
inline int At(const BYTE* layer, int w, int x, int y, int c = 0)
{
    return layer[static_cast<size_t>(y) * static_cast<size_t>((w * 3 + 3) & ~3) + static_cast<size_t>(x) * 3 +
                 static_cast<size_t>(c)];
}

// Every colour byte of a layer (padding left out).
inline std::vector<int> Channels(const BYTE* layer, int w, int h)
{
    std::vector<int> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                out.push_back(At(layer, w, x, y, c));
    return out;
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteProfileInt("counter", "temp_file", 0);
        app = std::make_unique<CVelmoraApp>();
        ASSERT_TRUE(app->InitInstance());
        ASSERT_NE(g_pMainFrame, nullptr);
        ASSERT_NE(g_pDoc, nullptr);
        doc = g_pDoc;
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        if (g_pMainFrame)
            g_pMainFrame->SendMessage(WM_CLOSE);
        QCoreApplication::processEvents();
        app->ExitInstance();
        app.reset();
    }

    // Opens a BMP file as the edited image through 32899.
    void OpenImage(const std::string& path)
    {
        UiDriver ui;
        ui.AnswerFileDialog(path);
        ASSERT_TRUE(SendCommand(32899));
        ASSERT_NE(doc->m_image, nullptr);
    }

    std::vector<std::string> RightListLines()
    {
        std::vector<std::string> out;
        for (int i = 0; i < g_pMainFrame->GetRightListCount(); ++i)
            out.push_back(g_pMainFrame->GetRightListText(i));
        return out;
    }

    int SelectedLine()
    {
        for (int i = 0; i < g_pMainFrame->GetRightListCount(); ++i)
            if (g_pMainFrame->IsRightListItemSelected(i))
                return i;
        return -1;
    }

    std::unique_ptr<CVelmoraApp> app;
    CVelmoraDoc* doc = nullptr;
};

} // namespace editor_test
