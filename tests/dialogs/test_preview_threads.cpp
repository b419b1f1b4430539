// A whole-image preview when the system refuses to start a thread: the
// scaled image is made on the paint's own thread and the preview is the one
// a started thread gives.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "dialogs/tone/SingleHueFilterDlg.h"
#include "image/RowThreads.h"
#include "tests/dialogs/PreviewTestUtil.h"

using namespace preview_test;

namespace {
std::atomic<bool> g_refuseThreads{false};
std::atomic<int> g_refused{0};

// Started by the C++ library (std::thread, std::async): its threads start
// in a routine of its own.
bool StartedByTheCppLibrary(void* (*start)(void*))
{
    Dl_info info{};
    return dladdr(reinterpret_cast<void*>(start), &info) != 0 && info.dli_fname &&
           std::strstr(info.dli_fname, "libstdc++") != nullptr;
}
} // namespace

// Every thread of this program starts here. While refusing, the threads the
// program starts through the C++ library are refused, as when the system
// has no more threads to give; Qt's own threads, which Qt waits for, still
// start.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (g_refuseThreads && StartedByTheCppLibrary(start)) {
        ++g_refused;
        return EAGAIN;
    }
    return real(thread, attr, start, arg);
}

TEST(PreviewWithoutThreads, WholeImageIsScaledOnThePaintsThread)
{
    (void)RowThreadCount();   // the row threads are had before the refusal
    const struct {
        bool refuse;
        const char* name;
    } cases[] = {{false, "threads given"}, {true, "threads refused"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewImage img(213, 252, [](int, int) { return RGB(200, 100, 50); });
        CSingleHueFilterDlg dlg;
        g_refused = 0;
        g_refuseThreads = c.refuse;
        const auto result = ActAndOK(dlg, 188, [&](CDialog& d) {
            EXPECT_EQ(Pixel(d, 1064, 10, 10), RGB(124, 104, 230));
            UiDriver::SetSliderPos(d, 1066, 90);
            dlg.RequestRepaint();
            Repaint(d);
            EXPECT_EQ(Pixel(d, 1064, 100, 200), RGB(230, 70, 124));
        });
        g_refuseThreads = false;
        EXPECT_EQ(result, IDOK);
        if (c.refuse) {
            EXPECT_GT(g_refused.load(), 0);   // the paint did ask for a thread
        }
    }
}
