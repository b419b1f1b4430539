// The spray family and the brightness edges on small fixtures: exact values
// of the rules (draws from the seeded generator, candidate order, sum orders),
// the arguments that leave the image alone, and the progress steps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/sys/CRand.h"
#include "tests/effects/EffectTestUtil.h"

using namespace fxtest;

namespace {

using Rows = std::vector<std::vector<int>>;

// Fixture A: 4 x 3 grey, stored rows bottom first.
Rows FixtureA() { return {{1, 2, 3, 4}, {11, 12, 13, 14}, {21, 22, 23, 24}}; }

// W x H grey with value 10y + x + 1 (y the stored row).
Rows Ramp(int w, int h)
{
    Rows r(h, std::vector<int>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            r[y][x] = 10 * y + x + 1;
    return r;
}

struct GreyCase {
    const char* name;
    Rows input;
    std::function<void(CQzImage&)> run;
    Rows expected;
};

class SprayGrey : public ::testing::TestWithParam<GreyCase> {};

TEST_P(SprayGrey, GivesTheRuleValues)
{
    const GreyCase& c = GetParam();
    auto img = GreyRows(c.input);
    c.run(*img);
    EXPECT_EQ(RedRows(*img, img->pixels), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SprayGrey,
    ::testing::Values(
        GreyCase{"SprayEven3", FixtureA(), [](CQzImage& i) { i.SprayEven(3); },
                 {{12, 2, 13, 3}, {12, 3, 24, 23}, {12, 12, 13, 24}}},
        GreyCase{"RisingRight5", FixtureA(), [](CQzImage& i) { i.SprayRisingRight(5); },
                 {{12, 24, 14, 4}, {11, 12, 13, 14}, {3, 22, 14, 2}}},
        GreyCase{"RisingLeft5", FixtureA(), [](CQzImage& i) { i.SprayRisingLeft(5); },
                 {{12, 24, 12, 4}, {11, 12, 13, 14}, {3, 22, 12, 2}}},
        GreyCase{"StreaksHorizontal4x2", Ramp(7, 3), [](CQzImage& i) { i.StreaksHorizontal(4, 2); },
                 {{1, 1, 3, 3, 5, 6, 6}, {1, 1, 3, 3, 5, 6, 6}, {22, 22, 23, 23, 25, 26, 26}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
