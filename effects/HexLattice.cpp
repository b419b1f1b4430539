// The hexagon lattice's point grids.
#include "effects/HexLattice.h"

namespace qzfx {

namespace {

// 2 + the number of times step must be added to start until the sum is at
// least limit (step > 0).
int LatticeCount(int start, int step, int limit)
{
    // The sum is kept in long long so adding step near limit cannot overflow an int. Example:
    // start -10, step 10, limit 25 runs the sums 0, 10, 20, 30, n = 4, result 6.
    long long sum = start;
    int n = 0;
    while (sum < limit) {
        sum += step;
        ++n;
    }
    return n + 2;
}

}  // namespace

HexLattice::HexLattice(int side, int width, int height) : HexLattice(side, width, height, 2, 2) {}

HexLattice::HexLattice(int side, int width, int height, int extraColumns, int extraRows)
{
    s_ = side;
    h_ = side / 2;
    // Both truncate toward zero: side 10 gives e = 8 and f = -1, so row 0's B and C points sit 9
    // above its A points.
    e_ = static_cast<int>(0.87 * side);
    f_ = static_cast<int>(0.87 * side - side);
    // Returning here leaves valid_ false and the grids empty.
    if (side < 1 || e_ < 1)
        return;  // row step 0: the rows would never reach the top
    nx_ = LatticeCount(-s_, s_, width) - 2 + extraColumns;
    ny_ = LatticeCount(-s_, e_, height) - 2 + extraRows;
    if (nx_ < 1 || ny_ < 1)
        return;
    const std::size_t n = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_);
    a_.assign(n, POINT{0, 0});
    b_.assign(n, POINT{0, 0});
    c_.assign(n, POINT{0, 0});

    for (int k = 0; k < ny_; ++k) {
        for (int i = 0; i < nx_; ++i) {
            POINT& a = a_[Index(k, i)];
            if (k == 0)
                a = POINT{-s_ + i * s_, -s_};
            else
                a = (k % 2 == 0) ? b_[Index(k - 1, i)] : c_[Index(k - 1, i)];
        }
        if (k == 0) {
            b_[Index(0, 0)] = POINT{-s_ - h_, f_};
            c_[Index(0, 0)] = POINT{h_ - s_, f_};
        } else {
            const POINT a0 = a_[Index(k, 0)];
            b_[Index(k, 0)] = POINT{a0.x - h_, a0.y + e_};
            c_[Index(k, 0)] = POINT{a0.x + h_, a0.y + e_};
        }
        // Each B point repeats the previous C point, and each C point lies s to its right.
        for (int i = 1; i < nx_; ++i) {
            const POINT prev = c_[Index(k, i - 1)];
            b_[Index(k, i)] = prev;
            c_[Index(k, i)] = POINT{prev.x + s_, prev.y};
        }
    }
    valid_ = true;
}

HexLattice::Cell HexLattice::CellAt(int r, int i) const
{
    Cell cell;
    cell.band = r;
    cell.column = i;
    cell.corners[0] = A(r, i);
    cell.corners[1] = B(r, i);
    // Reads row r + 2 and column i + 1, which must exist; ForEachCell keeps r <= ny - 3 and i < nx
    // - 2.
    cell.corners[2] = A(r + 2, i);
    cell.corners[3] = A(r + 2, i + 1);
    cell.corners[4] = C(r, i + 1);
    cell.corners[5] = A(r, i + 1);
    cell.centre = C(r, i);
    cell.yFrom = A(r, i).y;
    cell.yTo = A(r + 2, i).y;
    cell.xFrom = B(r, i).x;
    cell.xTo = C(r, i + 1).x;
    return cell;
}

}  // namespace qzfx
