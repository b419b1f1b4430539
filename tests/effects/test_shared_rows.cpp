// Operations whose rows the row threads share give the bytes and the
// progress positions of the same operation run on one thread, on pictures
// whose rows do not divide into the threads' runs, and on one-row and
// one-column pictures.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "image/RowThreads.h"
#include "tests/effects/EffectTestUtil.h"

using namespace fxtest;

namespace {

// Runs fn with every row job it starts on the calling thread alone: a job
// started from within a part of another job is not shared.
void OnOneThread(const std::function<void()>& fn)
{
    const std::thread::id caller = std::this_thread::get_id();
    bool ran = false;
    ParallelRows(RowThreadCount(), [&](int, int) {
        if (std::this_thread::get_id() == caller) {
            fn();
            ran = true;
        }
    }, 1);
    // ASSERT_TRUE fails the test when no part ran on the calling thread, because fn would then
    // never have run and the one-thread result would be empty. Inside this void helper the failed
    // assertion only returns from OnOneThread.
    ASSERT_TRUE(ran);
}

// Every position the operation sets, and whether each came from the thread
// that runs the operation.
class PositionLog : public ProgressSink {
public:
    // The sink that was current is saved and this log is installed in its place. The destructor
    // puts the saved sink back, so the log only catches positions set while it is alive.
    PositionLog() : m_next(GetProgressSink()) { SetProgressSink(this); }
    ~PositionLog() override { SetProgressSink(m_next); }
    // The range is ignored: only the positions and the thread that set them are compared.
    void SetProgressRange(int, int) override {}
    // Each position is appended in the order it is set. offThread stays true once any call comes
    // from a thread other than the one that built the log.
    void SetProgressPos(int p) override
    {
        m_pos = p;
        positions.push_back(p);
        offThread |= std::this_thread::get_id() != m_thread;
    }
    // Returns the last position set, so an operation that reads the position back sees its own
    // writes.
    int GetProgressPos() override { return m_pos; }
    std::vector<int> positions;
    bool offThread = false;

private:
    ProgressSink* m_next;
    // This is set when the log is constructed, which is the thread that calls RunOp.
    std::thread::id m_thread = std::this_thread::get_id();
    int m_pos = 0;
};

// Holds the bytes of all three layers and the progress log of one run, so writes to the source or
// over layer are compared too.
struct Result {
    std::vector<BYTE> pixels, source, over;
    std::vector<int> positions;
    bool offThread = false;
};

// The noise seed depends only on the size, so both runs at one size start from the same picture.
// For example, 331 x 211 gives seed 331 * 7 + 211 = 2528.
Result RunOp(int w, int h, const std::function<void(CQzImage&)>& op, bool oneThread)
{
    auto img = Noise(w, h, static_cast<unsigned>(w * 7 + h));
    // The over layer is filled from the source before the operation, so operations that read it
    // and the byte compare below both find it present.
    img->CopySourceToOver();
    Result r;
    {
        // The inner block destroys the log, restoring the previous sink, before the layers are
        // read and before the next run installs its own log.
        PositionLog log;
        if (oneThread)
            OnOneThread([&] { op(*img); });
        else
            op(*img);
        // The log's vectors are copied out while the log is still alive.
        r.positions = log.positions;
        r.offThread = log.offThread;
    }
    r.pixels = Bytes(*img, img->pixels);
    r.source = Bytes(*img, img->srcPixels);
    r.over = Bytes(*img, img->overPixels);
    return r;
}

}  // namespace

TEST(SharedRows, SameBytesAndPositionsAsOnOneThread)
{
    // The kernel and divisor are static so the capture-free lambdas below can use them. 121 is 11
    // x 11 weights.
    static short soften[121];
    static const int divisor = CQzImage::BlurKernel(11, soften);
    const struct {
        const char* name;
        std::function<void(CQzImage&)> op;
    } ops[] = {
        {"hue, saturation, brightness", [](CQzImage& i) { i.ChangeHSB(-90, 40, 20); }},
        {"over layer hue", [](CQzImage& i) { i.ChangeOverHSB(35, -20, 7); }},
        {"single hue", [](CQzImage& i) { i.ColorFilterSingleHue(-120); }},
        {"hexagons of 5", [](CQzImage& i) { i.HueGradientHexagon(5, 10, 0); }},
        {"hexagons of 13", [](CQzImage& i) { i.HueGradientHexagon(13, -7, 40); }},
        {"oil painting", [](CQzImage& i) { i.OilPainting(2, 10); }},
        {"oil painting, radius 0", [](CQzImage& i) { i.OilPainting(0, 1); }},
        {"two soften passes in place",
         [](CQzImage& i) {
             i.ConvolveOver(soften, 11, divisor);
             i.ConvolveOver(soften, 11, divisor);
         }},
        {"inverted soften", [](CQzImage& i) { i.ConvolveInverted(soften, 11, divisor); }},
        {"3 x 3 median", [](CQzImage& i) { i.RemoveNoise(); }},
        {"grey metal", [](CQzImage& i) { i.MetalGray(35); }},
        {"two levels", [](CQzImage& i) { i.ToBinary(100); }},
        {"random triangles", [](CQzImage& i) { i.RandomTriangles(90, 70); }},
        {"hue bands", [](CQzImage& i) { i.HueGradientLeftDiagonal(7, 30); }},
        {"hue wheel", [](CQzImage& i) { i.HueGradientRotation(5, -20); }},
        {"colour error diffusion", [](CQzImage& i) { i.PrintColorDiffusion(); }},
        {"colour three levels", [](CQzImage& i) { i.PrintColorThreeLevel(); }},
        {"colour metal", [](CQzImage& i) { i.MetalColor(60); }},
    };
    // 211 and 257 are prime, so these heights do not split evenly into equal runs for more than
    // one thread. The other four sizes are one or two pixels thin in one direction and tens of
    // thousands of pixels long in the other.
    const struct {
        int w, h;
    } sizes[] = {{331, 211}, {263, 257}, {1, 70001}, {70001, 1}, {2, 40003}, {40003, 3}};
    for (const auto& op : ops)
        for (const auto& sz : sizes) {
            SCOPED_TRACE(testing::Message() << op.name << " on " << sz.w << " x " << sz.h);
            // The shared run lets the row threads split the rows. The alone run wraps the same
            // operation in OnOneThread.
            const Result shared = RunOp(sz.w, sz.h, op.op, false);
            const Result alone = RunOp(sz.w, sz.h, op.op, true);
            EXPECT_EQ(shared.pixels, alone.pixels);
            EXPECT_EQ(shared.source, alone.source);
            EXPECT_EQ(shared.over, alone.over);
            EXPECT_EQ(shared.positions, alone.positions);
            // Even when rows run on other threads, every progress position must come from the
            // thread that called the operation.
            EXPECT_FALSE(shared.offThread);
        }
}
