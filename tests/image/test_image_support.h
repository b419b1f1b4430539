#pragma once
// Helpers shared by the image-core tests: a recording progress sink and
// file utilities in the test sandbox.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "image/Ik5Bridge.h"
#include "image/ProgressDisplay.h"
#include "image/QzImage.h"
#include "platform/sys/Progress.h"
#include "tests/support/TestEnv.h"

// Records what the image core tells the main frame's progress display.
class RecordingProgress : public ProgressSink, public ProgressDisplay {
public:
    RecordingProgress() { SetProgressSink(this); }
    ~RecordingProgress() override { SetProgressSink(nullptr); }
    void SetProgressRange(int lower, int upper) override
    {
        low = lower;
        high = upper;
    }
    void SetProgressPos(int p) override { pos = p; }
    int GetProgressPos() override { return pos; }
    void BeginProgress() override { ++begins; }
    void SetProgressText(const std::string& t) override { text = t; }

    int low = 0, high = 0, pos = 0, begins = 0;
    std::string text;
};

// Tests that load and save files through the codec modules, loaded once
// for the suite.
class CodecModulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadIK5Library(); }
    static void TearDownTestSuite() { FreeIK5Library(); }
};

// The codec module keeps its own copy of the atomic writer, with its own
// failure switch (failing write, failing flush, error number; 0, 0, 0 turns
// the faults off). nullptr while the module is not loaded.
using InjectFaultsFn = void (*)(int, int, int);
inline InjectFaultsFn CodecFaultSwitch()
{
    const std::string module = Ik5ModuleFolder() + "/libIK5FILE.so";
    void* h = dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD);
    const auto inject = h ? reinterpret_cast<InjectFaultsFn>(dlsym(h, "AtomicFileInjectFaults")) : nullptr;
    if (h)
        dlclose(h);
    return inject;
}

inline std::string SandboxFile(const std::string& name)
{
    return TestSandboxPath().toStdString() + "/" + name;
}

inline std::vector<unsigned char> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::vector<unsigned char>& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

inline bool FileExists(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f)
        std::fclose(f);
    return f != nullptr;
}

// The blue, green and red bytes of column x, stored row y of a layer w wide.
inline BYTE* PixelAt(BYTE* layer, int w, int x, int y)
{
    return layer + static_cast<size_t>(y) * CQzImage::StrideFor(w) + x * 3;
}

inline void PutPixel(CQzImage& im, int x, int y, BYTE b, BYTE g, BYTE r)
{
    BYTE* p = PixelAt(im.pixels, im.width, x, y);
    p[0] = b;
    p[1] = g;
    p[2] = r;
}

// Blue = column, green = stored row, red = `red`.
inline void FillCoordinates(CQzImage& im, BYTE red)
{
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            PutPixel(im, x, y, static_cast<BYTE>(x), static_cast<BYTE>(y), red);
}

// Fills a layer with a pattern that differs in every byte position.
inline void FillPattern(BYTE* layer, int w, int h, int seed)
{
    const int stride = CQzImage::StrideFor(w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < stride; ++x)
            layer[y * stride + x] = static_cast<BYTE>(x < w * 3 ? (x * 7 + y * 13 + seed) & 0xFF : 0);
}
