#pragma once
// The program's own C-library random generator: one process-wide state,
// state = state * 214013 + 2531011 (mod 2^32), result (state >> 16) & 0x7FFF.
namespace crt {
void srand(unsigned seed);
int rand();
}
