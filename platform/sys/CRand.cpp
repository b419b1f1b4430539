/*
 * Keeps one process-wide linear congruential state: srand sets it, and rand steps it and returns
 * 15 bits.
 */
#include "platform/sys/CRand.h"

#include <cstdint>

namespace {
std::uint32_t g_state = 1;
}

namespace crt {

void srand(unsigned seed)
{
    g_state = static_cast<std::uint32_t>(seed);
}

int rand()
{
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

}
