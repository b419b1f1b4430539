#include "dialogs/drawstyle/ContourKernel.h"

int BuildContourKernelCells(int direction, int sensitivity, int strength, short* kernel, ContourRows rows)
{
    const int i = direction, s = sensitivity, t = strength;
    if (i < 0 || i > 8 || i == 4 || s < 1 || s > 5 || t < 1 || t > s)
        return 0;
    const int n = 2 * s + 1;
    for (int c = 0; c < n * n; ++c)
        kernel[c] = 0;
    const int du = 1 - i / 3, dc = i % 3 - 1;
    // In preview order a step upward on the screen is a step to a lower row.
    const int rowStep = rows == ContourRows::Storage ? du : -du;
    for (int d = s - t + 1; d <= s; ++d) {
        kernel[(s + d * rowStep) * n + (s + d * dc)] = 1;
        kernel[(s - d * rowStep) * n + (s - d * dc)] = -1;
    }
    return n;
}
