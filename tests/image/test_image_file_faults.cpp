// Image files under faults: a save that fails (full disk, failing flush)
// keeps the earlier file under the final name and leaves no temporary file;
// readers refuse FIFOs and devices at once; a JPEG missing only its end
// marker loads, one cut inside its image data does not.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "image/Ik5Bridge.h"
#include "image/QzImage.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/File.h"
#include "tests/image/test_image_support.h"
#include "tests/platform/TinyTmpfs.h"
#include "tests/support/SandboxFolders.h"

namespace {

// A 24-bit handle of the codec modules: noise (large files of every format)
// or a smooth pattern.
HGLOBAL Image(int w, int h, std::uint32_t seed)
{
    HGLOBAL d = Ik5().CreateImage(w, h, 24, 255, 255, 255, 0, "", "", "");
    BYTE* rows = static_cast<BYTE*>(d) + 40;
    const int stride = CQzImage::StrideFor(w);
    std::uint32_t x = seed;
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w * 3; ++i) {
            x = x * 1664525u + 1013904223u;
            rows[y * stride + i] = static_cast<BYTE>(x >> 24);
        }
    return d;
}

struct Handle {
    HGLOBAL h;
    ~Handle() { Ik5().FreeMemory(h); }
};

struct Saver {
    const char* name;
    const char* file;
    std::function<int(const char* path, HGLOBAL h)> save;
};

const std::vector<Saver>& Savers()
{
    static const std::vector<Saver> savers = {
        {"JPEG", "sheet_1.jpg",
         [](const char* p, HGLOBAL h) { return Ik5().JpegFileSave(p, h, 0, 100, 0, "", 0, "", "", ""); }},
        {"progressive JPEG", "sheet_2.jpg",
         [](const char* p, HGLOBAL h) { return Ik5().JpegFileSave(p, h, 1, 90, 0, "", 0, "", "", ""); }},
        {"BMP", "photo.bmp", [](const char* p, HGLOBAL h) { return Ik5().BmpFileSave(p, h, 0, 0, "", "", ""); }},
        {"PNG", "photo.png",
         [](const char* p, HGLOBAL h) { return Ik5().PngFileSave(p, h, 0, 0, 0, 0, 0, "", 0, "", "", ""); }},
        {"TIFF", "photo.tif",
         [](const char* p, HGLOBAL h) { return Ik5().TiffFileSave(p, h, 0, 0, 0, "", 0, "", "", ""); }},
        {"TIFF PackBits", "photo2.tif",
         [](const char* p, HGLOBAL h) { return Ik5().TiffFileSave(p, h, 5, 0, 0, "", 0, "", "", ""); }},
    };
    return savers;
}

class ImageFileFaults : public CodecModulesTest {
protected:
    static void SetUpTestSuite()
    {
        CodecModulesTest::SetUpTestSuite();
        s_inject = CodecFaultSwitch();
    }
    void SetUp() override { ASSERT_NE(s_inject, nullptr); }
    void TearDown() override
    {
        if (s_inject)
            s_inject(0, 0, 0);
    }

    static InjectFaultsFn s_inject;
};

InjectFaultsFn ImageFileFaults::s_inject = nullptr;

TEST_F(ImageFileFaults, AFailedSaveKeepsTheEarlierFileAndLeavesNoTemporaryFile)
{
    // The two pictures are 40 x 30 and 256 x 256, so a save that wrongly replaced the file would
    // show at once in the bytes and, in the fault-free run below, in the width read back.
    const Handle earlier{Image(40, 30, 1)};
    const Handle bigger{Image(256, 256, 2)};   // well above a stream buffer in every format
    struct Fault {
        const char* name;
        int failingWrite, failingSync, error;
    };
    // Each fault names the n-th write or the n-th flush to fail and the errno it reports; zero
    // means that slot never fails. The second-write case fails after some data has already gone
    // out; the flush case fails only after every write succeeded.
    const Fault faults[] = {
        {"first write", 1, 0, ENOSPC}, {"second write", 2, 0, ENOSPC}, {"flush to disk", 0, 1, EIO}};
    int n = 0;
    for (const Saver& s : Savers()) {
        for (const Fault& f : faults) {
            SCOPED_TRACE(std::string(s.name) + ", " + f.name);
            // A fresh folder per saver and fault, numbered by n, so the folder listing below sees
            // only the files of this one save.
            const std::string dir = SandboxFolder("faults" + std::to_string(n++));
            const std::string path = dir + "/" + s.file;
            // The earlier file is saved with no fault armed and its bytes kept, so the failed save
            // can be checked byte for byte against them.
            ASSERT_EQ(s.save(path.c_str(), earlier.h), 1);
            const std::vector<unsigned char> before = ReadAll(path);
            s_inject(f.failingWrite, f.failingSync, f.error);
            // s_inject is called with the three Fault fields in order; the save must report 0, and
            // the faults are disarmed before anything is read back.
            EXPECT_EQ(s.save(path.c_str(), bigger.h), 0);
            s_inject(0, 0, 0);
            EXPECT_TRUE(ReadAll(path) == before);
            // The final name must be the only entry left, so any temporary file the save used is
            // gone after the failure.
            EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{s.file});
        }
        // Without a fault: exactly the final file, which now holds the new
        // picture.
        SCOPED_TRACE(s.name);
        const std::string dir = SandboxFolder("saved" + std::to_string(n++));
        const std::string path = dir + "/" + s.file;
        ASSERT_EQ(s.save(path.c_str(), earlier.h), 1);
        // Saving over an existing file without a fault must replace it; the width read back must
        // be 256, the bigger picture, not the earlier 40.
        ASSERT_EQ(s.save(path.c_str(), bigger.h), 1);
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{s.file});
        CQzImage img;
        ASSERT_TRUE(img.LoadImageFile(path));
        EXPECT_EQ(img.width, 256);
    }

    // The layer savers the sheets and resized photos go through.
    CQzImage layer;
    // n - 1 is the folder of the last saver's fault-free run, which is the TIFF PackBits entry, so
    // photo2.tif there holds the 256 x 256 picture.
    ASSERT_TRUE(layer.LoadImageFile(SandboxFile("saved" + std::to_string(n - 1) + "/photo2.tif")));
    // Type 0 and 1 are the JPEG and BMP types of the image object's savers, matching the suffixes
    // chosen below.
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        const std::string dir = SandboxFolder("layer" + std::to_string(type));
        const std::string path = dir + (type == 0 ? "/sheet.jpg" : "/sheet.bmp");
        // The existing file holds three bytes that are not an image, so any change to it, even a
        // rewrite with the same picture, shows.
        WriteAll(path, {'o', 'l', 'd'});
        // The second write fails with ENOSPC, so the save has already started writing when it
        // fails.
        s_inject(2, 0, ENOSPC);
        EXPECT_FALSE(layer.SaveImageFileQuality(path, type, 95));
        s_inject(0, 0, 0);
        EXPECT_EQ(ReadAll(path), (std::vector<unsigned char>{'o', 'l', 'd'}));
        EXPECT_EQ(FolderEntries(dir).size(), 1u);
    }
}

// A re-run over a full disk: the three earlier sheets stay as they were and
// no partial file is left, for every format and for a CFile writer.
TEST_F(ImageFileFaults, AFullFileSystemKeepsEarlierSheets)
{
    // Noise of 320 x 320 takes well above 64 KB in every format.
    const Handle small{Image(24, 16, 3)};
    const Handle bigger{Image(320, 320, 4)};
    const std::string mount = SandboxFile("tiny");
    // tiny_tmpfs::Run mounts a small file system (size argument 64) at mount and returns the
    // lambda's code, or kUnavailable when none can be mounted, in which case the test is skipped.
    const int result = tiny_tmpfs::Run(mount, 64, [&]() -> int {
        // Failures are bits of code: 1 and 2 abort at once because setup failed; 4 a big save
        // reported success, 8 an earlier file changed, 16 the folder does not hold exactly three
        // files, 32 the CFile rewrite did not throw, 64 the wrong exception or a changed page.
        // Bits combine: a save that overwrote its file and reported success gives 4 | 8 = 12.
        int code = 0;
        int round = 0;
        for (const Saver& s : Savers()) {
            // Each saver writes into its own folder; its three small files are unlinked at the end
            // of the round so every format starts with the same free space.
            const std::string dir = mount + "/run" + std::to_string(round++);
            if (::mkdir(dir.c_str(), 0777) != 0)
                return 1;
            std::vector<std::vector<unsigned char>> before;
            for (int i = 1; i <= 3; ++i) {
                const std::string path = dir + "/" + std::to_string(i) + "_" + s.file;
                if (s.save(path.c_str(), small.h) != 1)
                    return 2;
                before.push_back(ReadAll(path));
            }
            // Every bigger save must fail on the full file system and leave the earlier bytes in
            // place.
            for (int i = 1; i <= 3; ++i) {
                const std::string path = dir + "/" + std::to_string(i) + "_" + s.file;
                if (s.save(path.c_str(), bigger.h) != 0)
                    code |= 4;
                if (ReadAll(path) != before[static_cast<size_t>(i - 1)])
                    code |= 8;
            }
            if (FolderEntries(dir).size() != 3)
                code |= 16;
            for (int i = 1; i <= 3; ++i)
                ::unlink((dir + "/" + std::to_string(i) + "_" + s.file).c_str());
        }
        // The index page written through CFile.
        const std::string page = mount + "/index.htm";
        {
            // First a six-byte page that fits easily.
            CFile f(page, CFile::modeCreate | CFile::modeWrite);
            f.Write("<html>", 6);
            f.Close();
        }
        try {
            // Rewriting the page with 512 KB must throw CFileException with cause diskFull, from
            // Write or from Close; reaching the line after Close sets bit 32.
            CFile f(page, CFile::modeCreate | CFile::modeWrite);
            const std::vector<char> text(512 * 1024, 'x');
            f.Write(text.data(), static_cast<UINT>(text.size()));
            f.Close();
            code |= 32;
        } catch (const CFileException& e) {
            if (e.m_cause != CFileException::diskFull)
                code |= 64;
        }
        // After the failed rewrite the page must still hold the six earlier bytes.
        if (ReadAll(page) != std::vector<unsigned char>{'<', 'h', 't', 'm', 'l', '>'})
            code |= 64;
        return code;
    });
    if (result == tiny_tmpfs::kUnavailable)
        GTEST_SKIP() << "no tmpfs can be mounted here; the injected failures above cover the same paths";
    EXPECT_EQ(result, 0);
}

TEST_F(ImageFileFaults, FifosAndDevicesFailAtOnceOnLoadAndSizeQuery)
{
    const std::string dir = SandboxFolder("special");
    const Handle good{Image(20, 10, 5)};
    // A real JPEG in the same folder, loaded at the end, shows the refusals come from the kind of
    // file and not from the folder.
    ASSERT_EQ(Ik5().JpegFileSave((dir + "/good.jpg").c_str(), good.h, 0, 90, 0, "", 0, "", "", ""), 1);
    std::vector<std::string> bad;
    // Opening a FIFO for reading blocks until a writer appears, so a reader that opened these
    // would hang; every call below must return at once instead.
    for (const char* name : {"pipe.jpg", "pipe.tif", "pipe.bmp"}) {
        ASSERT_EQ(::mkfifo((dir + "/" + name).c_str(), 0600), 0);
        bad.push_back(dir + "/" + name);
    }
    for (const char* name : {"zero.jpg", "zero.png", "zero.bmp"}) {
        // Symlinks to /dev/zero with image suffixes: a reader following them would see an endless
        // stream of zero bytes.
        ASSERT_EQ(::symlink("/dev/zero", (dir + "/" + name).c_str()), 0);
        bad.push_back(dir + "/" + name);
    }
    ::mkdir((dir + "/folder.jpg").c_str(), 0777);
    bad.push_back(dir + "/folder.jpg");
    for (const std::string& path : bad) {
        SCOPED_TRACE(path);
        // Every entry point must refuse: the module's load and size query, the object's plain and
        // pumped loads, and its size query, which must give 0 x 0.
        EXPECT_EQ(Ik5().FileLoad(path.c_str(), 0, 0, "", "", ""), nullptr);
        int w = -1, h = -1;
        EXPECT_EQ(Ik5().FileImageSize(path.c_str(), &w, &h), 0);
        CQzImage img;
        EXPECT_FALSE(img.LoadImageFile(path));
        EXPECT_FALSE(img.LoadImageFilePumped(path));
        const CSize size = img.GetImageFileSize(path);
        EXPECT_EQ(size.cx, 0);
        EXPECT_EQ(size.cy, 0);
        // The direct BMP readers go through CFile, which refuses them too.
        img.width = 4;
        img.height = 4;
        EXPECT_THROW(img.LoadBmp(path), CFileException);
        EXPECT_THROW(img.LoadMaskBmp(path), CFileException);
    }
    CQzImage img;
    EXPECT_TRUE(img.LoadImageFile(dir + "/good.jpg"));
    EXPECT_EQ(img.GetImageFileSize(dir + "/good.jpg").cx, 20);
}

// ---- JPEG files cut short ----------------------------------------------------

std::vector<BYTE> Pixels(const std::string& path)
{
    // An empty vector stands for a failed load, so callers can tell failure from any pixel content
    // and compare two loads with ==.
    CQzImage img;
    if (!img.LoadImageFile(path))
        return {};
    return std::vector<BYTE>(img.pixels, img.pixels + img.LayerSize());
}

TEST_F(ImageFileFaults, JpegMissingOnlyItsEndMarkerLoadsOneCutInsideItsDataFails)
{
    // Smooth content with some detail: many bits per block.
    HGLOBAL d = Ik5().CreateImage(64, 48, 24, 255, 255, 255, 0, "", "", "");
    // Each byte mixes x, y and (x * y) % 7, cut to a byte: x = 10, y = 2 gives 50 + 6 + 6 = 62.
    BYTE* rows = static_cast<BYTE*>(d) + 40;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64 * 3; ++x)
            rows[y * CQzImage::StrideFor(64) + x] = static_cast<BYTE>((x * 5 + y * 3 + (x * y) % 7) & 0xFF);
    const Handle picture{d};
    for (int progressive : {0, 1}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const std::string full = SandboxFile(progressive ? "full-p.jpg" : "full.jpg");
        ASSERT_EQ(Ik5().JpegFileSave(full.c_str(), picture.h, progressive, 90, 0, "", 0, "", "", ""), 1);
        const std::vector<unsigned char> bytes = ReadAll(full);
        // The cuts below need a file that ends with 0xFF 0xD9 and holds more than 400 bytes, so
        // the cut 60 bytes before the end still falls inside the data.
        ASSERT_GT(bytes.size(), 400u);
        ASSERT_EQ(bytes[bytes.size() - 2], 0xFF);
        ASSERT_EQ(bytes[bytes.size() - 1], 0xD9);
        // The pixels of the whole file are the reference: every cut that loads must give exactly
        // these.
        const std::vector<BYTE> want = Pixels(full);
        ASSERT_FALSE(want.empty());
        // The start of the last scan: a progressive file cut there holds
        // every row, but not every refinement.
        size_t lastScan = 0;
        // The scan starts at index 2, past the start marker; the last 0xFF 0xDA pair found wins,
        // so lastScan is the offset of the last scan header, or 0 if there is none.
        for (size_t i = 2; i + 1 < bytes.size(); ++i)
            if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA)
                lastScan = i;
        struct Cut {
            const char* name;
            size_t keep;
            bool loads;
        };
        // keep is the number of bytes kept: size - 2 drops the whole end marker, size - 1 keeps
        // only its 0xFF, size - 3 also drops the last data byte. For a 1000-byte file the five
        // cuts keep 998, 999, 997, 940 and 750 bytes.
        std::vector<Cut> cuts = {
            {"end marker missing", bytes.size() - 2, true},
            {"half of the end marker", bytes.size() - 1, true},
            {"last bytes of data", bytes.size() - 3, false},
            {"inside the data", bytes.size() - 60, false},
            {"three quarters", bytes.size() * 3 / 4, false},
        };
        // Only a progressive file has several scans, so only there is a cut before the last scan a
        // separate case.
        if (progressive)
            cuts.push_back({"before the last scan", lastScan, false});
        for (const Cut& c : cuts) {
            SCOPED_TRACE(c.name);
            const std::string path = SandboxFile(std::string("cut-") + (progressive ? "p-" : "") + c.name + ".jpg");
            // The cut is a prefix of the full bytes, written to its own file named after the case.
            WriteAll(path, std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(c.keep)));
            const std::vector<BYTE> got = Pixels(path);
            if (c.loads)
                EXPECT_TRUE(got == want);
            else
                EXPECT_TRUE(got.empty());
        }
    }
}

}  // namespace
