#pragma once
// The program's shell started in the test process for the spray command
// tests: an image opened from a BMP file through 32899, the history lines,
// and the operation run on a copy of the current image for comparison.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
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

namespace spray_cmd_test {

// A 24-bit BMP whose stored row y, column x has colour(x, y).
inline void WriteBmp(const std::string& path, int w, int h, const std::function<COLORREF(int, int)>& colour)
{
    const int stride = (w * 3 + 3) & ~3;
    std::vector<unsigned char> v(54 + static_cast<size_t>(stride) * h, 0);
    auto put = [&](size_t at, uint32_t x, int n) {
        for (int i = 0; i < n; ++i)
            v[at + i] = static_cast<unsigned char>(x >> (8 * i));
    };
    v[0] = 'B';
    v[1] = 'M';
    put(2, static_cast<uint32_t>(v.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = colour(x, y);
            unsigned char* p = &v[54 + static_cast<size_t>(y) * stride + 3 * x];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(v.data()), static_cast<qint64>(v.size()));
}

// The colour bytes of a layer, padding left out.
inline std::vector<int> Channels(const CQzImage& img, const BYTE* layer)
{
    std::vector<int> out;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < 3 * img.width; ++x)
            out.push_back(layer[static_cast<size_t>(y) * img.Stride() + x]);
    return out;
}

class SprayCommandTest : public ::testing::Test {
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

    void OpenImage(int w, int h, const std::function<COLORREF(int, int)>& colour)
    {
        const std::string path = TestSandboxPath().toStdString() + "/spray.bmp";
        WriteBmp(path, w, h, colour);
        UiDriver ui;
        ui.AnswerFileDialog(path);
        ASSERT_TRUE(SendCommand(32899));
        ASSERT_NE(doc->m_image, nullptr);
    }

    std::vector<std::string> Lines()
    {
        std::vector<std::string> out;
        for (int i = 0; i < g_pMainFrame->GetRightListCount(); ++i)
            out.push_back(g_pMainFrame->GetRightListText(i));
        return out;
    }

    // The operation run on a copy of the current image, as the frame runs it.
    std::vector<int> Expected(const std::function<void(CQzImage&)>& op)
    {
        const CQzImage& cur = *doc->m_image;
        CQzImage ref(cur.width, cur.height, 0, 0, 0);
        std::copy(cur.pixels, cur.pixels + static_cast<size_t>(cur.Stride()) * cur.height, ref.pixels);
        ref.CopyPixelsToSource();
        op(ref);
        return Channels(ref, ref.pixels);
    }
    std::vector<int> Current() { return Channels(*doc->m_image, doc->m_image->pixels); }

    std::unique_ptr<CVelmoraApp> app;
    CVelmoraDoc* doc = nullptr;
};

}  // namespace spray_cmd_test
