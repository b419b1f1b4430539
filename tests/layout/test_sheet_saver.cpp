// The writer of finished sheets: a provisional sheet is written at once
// under a hidden name of its own and takes its final name only once it is
// confirmed; discarded, or left undecided when the writer ends, it leaves
// nothing behind and is not reported.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "image/Ik5Bridge.h"
#include "layout/PhotoAhead.h"
#include "layout/SheetSaver.h"
#include "tests/support/SandboxFolders.h"

namespace {

std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// True once the folder holds the entry (waiting up to five seconds).
bool Appears(const std::string& dir, const std::string& name)
{
    for (int i = 0; i < 500; ++i) {
        const std::vector<std::string> names = FolderEntries(dir);
        if (std::find(names.begin(), names.end(), name) != names.end())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(SheetSaver, ProvisionalSheetTakesItsNameOnlyOnceConfirmed)
{
    LoadIK5Library();
    const std::string dir = SandboxFolder("provisional");
    LayoutMemoryBudget budget(size_t(200) << 20);
    const size_t bytes = 48 * static_cast<size_t>(64 * 3);
    auto submit = [&](SheetSaver& saver, const std::string& name) {
        void* sheet = AllocSheet(64, 48);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(budget.Acquire(bytes, nullptr));
        saver.Submit(sheet, bytes, name, dir + "/" + name, PanePlan{}, true);
    };
    {
        SheetSaver saver(budget);
        // Written whole under its hidden name, but not under its own before
        // it is confirmed, and not reported.
        submit(saver, "a.jpg");
        ASSERT_TRUE(Appears(dir, ".a.jpg.part"));
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{".a.jpg.part"});
        EXPECT_TRUE(saver.TakeFinished().empty());
        saver.Confirm();
        saver.WaitAll(nullptr);
        std::vector<SheetWrite> done = saver.TakeFinished();
        ASSERT_EQ(done.size(), 1u);
        EXPECT_TRUE(done[0].written);
        EXPECT_EQ(done[0].path, dir + "/a.jpg");
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"a.jpg"});
        const QImage written(QString::fromStdString(dir + "/a.jpg"));
        ASSERT_EQ(written.size(), QSize(64, 48));
        EXPECT_EQ(written.pixelColor(10, 10), QColor(255, 255, 255));

        // Discarded: nothing left, nothing reported.
        submit(saver, "b.jpg");
        saver.Discard();
        saver.WaitAll(nullptr);
        EXPECT_TRUE(saver.TakeFinished().empty());
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"a.jpg"});

        // Confirmed where a folder stands under its name: reported as not
        // written, its hidden file gone.
        ::mkdir((dir + "/c.jpg").c_str(), 0777);
        submit(saver, "c.jpg");
        saver.Confirm();
        saver.WaitAll(nullptr);
        done = saver.TakeFinished();
        ASSERT_EQ(done.size(), 1u);
        EXPECT_FALSE(done[0].written);
        EXPECT_EQ(Sorted(FolderEntries(dir)), (std::vector<std::string>{"a.jpg", "c.jpg"}));

        // Left undecided when the writer ends.
        submit(saver, "d.jpg");
    }
    EXPECT_EQ(Sorted(FolderEntries(dir)), (std::vector<std::string>{"a.jpg", "c.jpg"}));
    EXPECT_EQ(budget.Used(), 0u);
}

} // namespace
