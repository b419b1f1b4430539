#pragma once
// Helpers shared by the image-core tests: a recording progress sink and
// file utilities in the test sandbox.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// Fills a layer with a pattern that differs in every byte position.
inline void FillPattern(BYTE* layer, int w, int h, int seed)
{
    const int stride = CQzImage::StrideFor(w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < stride; ++x)
            layer[y * stride + x] = static_cast<BYTE>(x < w * 3 ? (x * 7 + y * 13 + seed) & 0xFF : 0);
}
