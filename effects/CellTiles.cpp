// Cell tiles (flat triangles, diamonds and hexagons, the disc effects) and
// polygon cells (glass facets, random triangles and rectangles).
#include "effects/CellTiles.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/HexLattice.h"
#include "image/QzImage.h"
#include "image/RowBlocks.h"
#include "platform/gdi/Rgn.h"

namespace qzfx::cells {

namespace {

// The pixels of a polygon region inside the plane, rows upward, each row left
// to right, walked by the region's row spans.
template <typename Fn>
void ForEachRegionPixel(const CRgn& rgn, const POINT* corners, int count, const Plane& p, Fn&& fn)
{
    // The rows walked run from the corners' lowest to highest y, clipped to the plane, so a
    // polygon wholly above or below the plane walks none. Within a row each span is clipped to
    // 0..w, and its right end is treated as exclusive.
    int y0 = corners[0].y, y1 = corners[0].y;
    for (int i = 1; i < count; ++i) {
        y0 = std::min(y0, static_cast<int>(corners[i].y));
        y1 = std::max(y1, static_cast<int>(corners[i].y));
    }
    y0 = std::max(y0, 0);
    y1 = std::min(y1, p.h - 1);
    for (int y = y0; y <= y1; ++y)
        rgn.ForEachRowSpan(y, [&](int x0, int x1) {
            x0 = std::max(x0, 0);
            x1 = std::min(x1, p.w);
            for (int x = x0; x < x1; ++x)
                fn(x, y);
        });
}

// Mean colour (integer division) of the polygon's source pixels; false when
// it holds none.
bool PolygonMean(const CRgn& rgn, const POINT* corners, int count, const Plane& p, BYTE mean[3])
{
    long long sum[3] = {0, 0, 0};
    long long n = 0;
    ForEachRegionPixel(rgn, corners, count, p, [&](int x, int y) {
        const BYTE* s = p.src + y * p.stride + 3 * x;
        sum[0] += s[0];
        sum[1] += s[1];
        sum[2] += s[2];
        ++n;
    });
    if (n == 0)
        return false;
    // The mean truncates: blue values 10, 11, 11 and 11 sum to 43 and give 10.
    for (int c = 0; c < 3; ++c)
        mean[c] = static_cast<BYTE>(sum[c] / n);
    return true;
}

// One flat cell: its mean written over its pixels.
void FlatCell(const POINT* corners, int count, const Plane& p)
{
    // If the region can't be made, or the polygon has no pixel in the plane, that cell leaves the
    // destination unchanged. Means come from the source, so where two cells share a boundary pixel
    // only its written colour depends on the order, and the later cell wins.
    CRgn rgn;
    if (!rgn.CreatePolygonRgn(corners, count, ALTERNATE))
        return;
    BYTE mean[3];
    if (PolygonMean(rgn, corners, count, p, mean))
        ForEachRegionPixel(rgn, corners, count, p, [&](int x, int y) {
            BYTE* d = p.dst + y * p.stride + 3 * x;
            d[0] = mean[0];
            d[1] = mean[1];
            d[2] = mean[2];
        });
    rgn.DeleteObject();
}

inline BYTE Clamp255(int v) { return static_cast<BYTE>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

}  // namespace

// Sides below 2 do nothing. Every band advances the progress by the lattice's row step.
void TileFlat(const Plane& p, int a, TileShape shape)
{
    if (a < 2)
        return;
    if (shape == TileShape::Hexagons) {
        // Hexagons are walked by the lattice itself: a progress band per lattice row, then each
        // cell's six corners painted flat.
        const HexLattice lat(a, p.w, p.h, 2, 2);
        lat.ForEachCell([&](int) { Band(p, lat.RowStep()); },
                        [&](const HexLattice::Cell& cell) { FlatCell(cell.corners, 6, p); });
        return;
    }
    const HexLattice lat(a, p.w, p.h, 2, 1);
    // Triangles and diamonds use the lattice form built here and stop at once when it is not
    // valid.
    if (!lat.Valid())
        return;
    const int cols = lat.ColumnCount();
    const int rows = lat.RowCount();
    const int t = lat.RowStep();
    if (shape == TileShape::Triangles) {
        // For each pair of neighbouring columns within each pair of neighbouring lattice rows, two
        // triangles are painted: A B C, then A, the next A and C. The second is painted over the
        // first where they share pixels.
        for (int r = 0; r <= rows - 2; ++r) {
            Band(p, t);
            for (int i = 0; i <= cols - 2; ++i) {
                const POINT first[3] = {lat.A(r, i), lat.B(r, i), lat.C(r, i)};
                FlatCell(first, 3, p);
                const POINT second[3] = {lat.A(r, i), lat.A(r, i + 1), lat.C(r, i)};
                FlatCell(second, 3, p);
            }
        }
        return;
    }
    // Diamonds are laid in two passes, the even lattice rows first and then the odd ones. The
    // odd-row diamonds therefore end on top wherever the two sets share pixels, and each row still
    // takes its own progress band.
    for (int pass = 0; pass < 2; ++pass)
        for (int r = pass; r <= rows - 2; r += 2) {
            Band(p, t);
            for (int i = 0; i <= cols - 2; ++i) {
                POINT top;
                if (r % 2 == 0) {
                    // An even row's top corner is the next row's C one column back. At column 0
                    // there is none, so C(r + 1, 0) is moved a to the left: with a = 10 and C(r +
                    // 1, 0) at (5, 20), the corner is (-5, 20).
                    top = i > 0 ? lat.C(r + 1, i - 1) : POINT{lat.C(r + 1, 0).x - a, lat.C(r + 1, 0).y};
                } else {
                    top = lat.C(r + 1, i);
                }
                const POINT corners[4] = {lat.A(r, i), lat.B(r, i), top, lat.C(r, i)};
                FlatCell(corners, 4, p);
            }
        }
}

// Each hexagonal cell is split into a disc of radius a x ratio around the cell's centre and the
// rest of the cell; a = 20 with ratio 0.4 gives a radius of 8.
void TileDiscs(const Plane& p, int a, const DiscSettings& s)
{
    if (a < 2)
        return;
    const HexLattice lat(a, p.w, p.h, 3, 2);
    const double rho = a * s.ratio;
    // Only the plain disc and the sphere read a source mean. The other kinds work on the
    // destination's own pixels and leave mean at zero.
    const bool readsSource = s.kind == DiscKind::Disc || s.kind == DiscKind::Sphere;
    const int light = (s.light >= 0 && s.light <= 6) ? s.light : 0;
    lat.ForEachCell([&](int) { Band(p, lat.RowStep()); }, [&](const HexLattice::Cell& cell) {
        CRgn rgn;
        if (!rgn.CreatePolygonRgn(cell.corners, 6, ALTERNATE))
            return;
        BYTE mean[3] = {0, 0, 0};
        // A reading kind whose cell has no pixel in the plane is skipped whole, its region freed
        // first.
        if (readsSource && !PolygonMean(rgn, cell.corners, 6, p, mean)) {
            rgn.DeleteObject();
            return;
        }
        const POINT* v = cell.corners;
        int sx = 0, sy = 0;
        for (int k = 0; k < 6; ++k) {
            sx += v[k].x;
            sy += v[k].y;
        }
        // The centre is the corners' mean, truncated: corner x values summing to 65 give 10.
        const int cx = sx / 6;
        const int cy = sy / 6;
        int lx = cx, ly = cy;
        // The light point is the mean of the centre and two neighbouring corners. With the centre
        // at (10, 10), V1 at (14, 10) and V2 at (12, 14), light 1 gives (36 / 3, 34 / 3) = (12,
        // 11). Light 0, or any value outside 0..6, keeps it at the centre.
        if (light >= 1) {
            // 1: V1 V2, 2: V2 V3, 3: V3 V4, 4: V4 V5, 5: V5 V0, 6: V0 V1.
            const POINT& first = v[light % 6];
            const POINT& second = v[(light + 1) % 6];
            lx = (cx + first.x + second.x) / 3;
            ly = (cy + first.y + second.y) / 3;
        }
        ForEachRegionPixel(rgn, cell.corners, 6, p, [&](int x, int y) {
            BYTE* d = p.dst + y * p.stride + 3 * x;
            const int ddx = cx - x, ddy = cy - y;
            const double dc = std::sqrt(static_cast<double>(ddx * ddx + ddy * ddy));
            // Distance is measured from the cell centre. A pixel at or beyond the radius takes the
            // background colour, except in the raised round kind, which leaves it as it is.
            if (!(dc < rho)) {
                if (s.kind != DiscKind::RaisedRound) {
                    d[0] = s.blue;
                    d[1] = s.green;
                    d[2] = s.red;
                }
                return;
            }
            switch (s.kind) {
            case DiscKind::Disc:
                d[0] = mean[0];
                d[1] = mean[1];
                d[2] = mean[2];
                break;
            // The patterned disc keeps the destination pixel inside the radius, so only the
            // background around the disc changes.
            case DiscKind::PatternedDisc: break;
            case DiscKind::RaisedRound: {
                // Shade grows with distance from the centre and is truncated: shade 3 at distance
                // 2.5 takes 7, so a pixel of 100 with brightness 20 becomes 113, clamped to
                // 0..255.
                const int sh = static_cast<int>(static_cast<double>(s.shade) * dc);
                for (int c = 0; c < 3; ++c)
                    d[c] = Clamp255(d[c] + s.brightness - sh);
                break;
            }
            case DiscKind::Sphere:
            case DiscKind::PatternedSphere: {
                const int lxd = lx - x, lyd = ly - y;
                const double dl = std::sqrt(static_cast<double>(lxd * lxd + lyd * lyd));
                const int sh = static_cast<int>(static_cast<double>(s.shade) * dl);
                // Spheres shade by distance from the light point instead. The plain sphere starts
                // from the cell mean, and the patterned one from the pixel already in the
                // destination.
                const BYTE* base = s.kind == DiscKind::Sphere ? mean : d;
                for (int c = 0; c < 3; ++c)
                    d[c] = Clamp255(base[c] + s.brightness - sh);
                break;
            }
            }
        });
        rgn.DeleteObject();
    });
}

// For each block a window of 2a columns around n and winRows rows is gathered from the source, and
// each channel is sorted on its own. Two facets are then painted from the sorted values, rising
// row by row through the first facet and falling through the second, so a facet shows the block's
// colours reordered, not its own pixels.
void Glass(const Plane& p, int a, int b, TileShape shape)
{
    if (a < 1 || b < 1)
        return;
    int first, step, winRows, writeRows;
    switch (shape) {
    case TileShape::Triangles:
        first = 0;
        step = b;
        winRows = b;
        writeRows = b;
        break;
    case TileShape::Diamonds:
        first = -b;
        step = b;
        winRows = 2 * b;
        writeRows = b + b / 2;
        break;
    default:
        // For hexagons the band start and step are -(b div 3) and 4b div 3 - 1, so b = 6 gives -2
        // and 7. With b = 1 the step is 0, and the test below returns before any band.
        first = -(b / 3);
        step = (4 * b) / 3 - 1;
        winRows = 2 * b;
        writeRows = b + (2 * b) / 3;
        break;
    }
    if (step < 1)
        return;
    // There are S slots per channel, 2a per window row. writeRows never exceeds winRows (b + b div
    // 2 and b + 2b div 3 both stay within 2b), so every slot index used below lies in 0..S - 1.
    const int S = 2 * a * winRows;
    std::vector<BYTE> buf(static_cast<size_t>(S) * 3, 0);
    BYTE* ch[3] = {buf.data(), buf.data() + S, buf.data() + 2 * static_cast<size_t>(S)};
    auto inside = [&](int x, int y) { return x >= 0 && x < p.w && y >= 0 && y < p.h; };
    // Bands run from first by step until they pass h + b, each advancing the progress by b. Blocks
    // come every a columns while windows are 2a wide, so neighbouring windows overlap by a
    // columns, and a later block's facets overwrite an earlier one's where they share pixels.
    for (int v = first; v < p.h + b; v += step) {
        Band(p, b);
        for (int n = 0; n < p.w + a; n += a) {
            // Gather the window, mirrored where it leaves the plane. A slot
            // none of whose four candidates lies inside keeps the sorted
            // value the previous block left in it.
            const bool colsInside = n - a >= 0 && n + a <= p.w;
            for (int j = 0; j < winRows; ++j) {
                int yp, ym;
                if (shape == TileShape::Triangles) {
                    yp = v + j;
                    ym = v - j;
                } else if (shape == TileShape::Diamonds) {
                    yp = v - 2 * b + j;
                    ym = v + 2 * b - j;
                } else {
                    yp = v - b + j;
                    ym = v + b - j;
                }
                const int row = 2 * a * j;
                // A window row wholly inside the plane is copied straight from row yp. The
                // mirrored row ym is only used on the per-pixel path below.
                if (colsInside && yp >= 0 && yp < p.h) {
                    const BYTE* s = p.src + yp * p.stride + 3 * (n - a);
                    for (int k = 0; k < 2 * a; ++k, s += 3) {
                        ch[0][row + k] = s[0];
                        ch[1][row + k] = s[1];
                        ch[2][row + k] = s[2];
                    }
                    continue;
                }
                // Each slot tries, in order, its own point, the point mirrored in both x and y,
                // the point mirrored in x, and the point mirrored in y, taking the first one
                // inside the plane.
                for (int k = 0; k < 2 * a; ++k) {
                    const int xp = n - a + k, xm = n + a - k;
                    const int cand[4][2] = {{xp, yp}, {xm, ym}, {xm, yp}, {xp, ym}};
                    for (const auto& c : cand) {
                        if (!inside(c[0], c[1]))
                            continue;
                        const BYTE* s = p.src + c[1] * p.stride + 3 * c[0];
                        ch[0][row + k] = s[0];
                        ch[1][row + k] = s[1];
                        ch[2][row + k] = s[2];
                        break;
                    }
                }
            }
            // Counting the byte values gives the list the byte sort makes.
            for (BYTE* c : ch)
                SortBytesByCount(c, S);
            // Because each channel was sorted separately, a slot's blue, green and red generally
            // come from different source pixels.
            POINT f1[6], f2[6];
            int count;
            // The first triangle has its base from n to n + a on row v and its apex at n + a div 2
            // on row v + b. The second shares the corner (n, v) and that apex and reaches back to
            // n - a div 2.
            if (shape == TileShape::Triangles) {
                count = 3;
                f1[0] = {n, v};
                f1[1] = {n + a, v};
                f1[2] = {n + a / 2, v + b};
                f2[0] = {n, v};
                f2[1] = {n + a / 2, v + b};
                f2[2] = {n - a / 2, v + b};
            } else if (shape == TileShape::Diamonds) {
                count = 4;
                f1[0] = {n + a / 2, v};
                f1[1] = {n + a, v + b / 2};
                f1[2] = {n + a / 2, v + b};
                f1[3] = {n, v + b / 2};
                f2[0] = {n, v + b / 2};
                f2[1] = {n + a / 2, v + b};
                f2[2] = {n, v + b + b / 2};
                f2[3] = {n - a / 2, v + b};
            } else {
                count = 6;
                f1[0] = {n + a / 2, v};
                f1[1] = {n + a, v + b / 3};
                f1[2] = {n + a, v + (2 * b) / 3};
                f1[3] = {n + a / 2, v + b};
                f1[4] = {n, v + (2 * b) / 3};
                f1[5] = {n, v + b / 3};
                // The second hexagon is the first moved a div 2 to the left and 2b div 3 rows on:
                // a = 10 with b = 6 moves it by (-5, +4).
                for (int k = 0; k < 6; ++k)
                    f2[k] = {f1[k].x - a / 2, f1[k].y + (2 * b) / 3};
            }
            CRgn r1, r2;
            const bool ok1 = r1.CreatePolygonRgn(f1, count, ALTERNATE) != FALSE;
            const bool ok2 = r2.CreatePolygonRgn(f2, count, ALTERNATE) != FALSE;
            // A pixel of the first facet takes its ascending slot, one of the
            // second facet alone its descending slot: the second facet's
            // spans are written first and the first facet's over them.
            const int xLo = std::max(n - a, 0), xHi = std::min(n + a, p.w);
            for (int j = 0; j < writeRows; ++j) {
                const int y = v + j;
                if (y < 0 || y >= p.h)
                    continue;
                BYTE* drow = p.dst + y * p.stride;
                // Traced with a = 4 and n = 8: the window starts at column 4, so at j = 1 slot0 is
                // 4 and column 4 takes slot 8, the first of window row 1. With S = 32, its
                // descending slot is 23.
                const int slot0 = 2 * a * j - (n - a);   // ascending slot of column x: slot0 + x
                auto write = [&](int x0, int x1, bool ascending) {
                    x0 = std::max(x0, xLo);
                    x1 = std::min(x1, xHi);
                    for (int x = x0; x < x1; ++x) {
                        const int slot = ascending ? slot0 + x : S - 1 - (slot0 + x);
                        BYTE* d = drow + 3 * x;
                        d[0] = ch[0][slot];
                        d[1] = ch[1][slot];
                        d[2] = ch[2][slot];
                    }
                };
                // A region that can't be made drops its facet. Pixels in neither facet keep
                // whatever the destination already holds.
                if (ok2)
                    r2.ForEachRowSpan(y, [&](int x0, int x1) { write(x0, x1, false); });
                if (ok1)
                    r1.ForEachRowSpan(y, [&](int x0, int x1) { write(x0, x1, true); });
            }
            r1.DeleteObject();
            r2.DeleteObject();
        }
    }
}

// a and m are raised to at least 1. A jittered grid of (a + 2) x (m + 2) points, one in each cw x
// ch grid square, covers the plane with a margin. Each square of four neighbouring points gives
// one quadrilateral or two triangles, painted in their source means.
void RandomCells(const Plane& p, int a, int m, bool triangles)
{
    a = std::max(a, 1);
    m = std::max(m, 1);
    // w = 100 with a = 4 gives cw = 26; ch follows the same rule with h and m.
    const int cw = p.w / a + 1;
    const int ch = p.h / m + 1;
    const int cols = a + 2, rows = m + 2;
    std::vector<POINT> grid(static_cast<size_t>(cols) * rows);
    auto P = [&](int c, int i) -> POINT& { return grid[static_cast<size_t>(c) * rows + i]; };
    SeedEffectRandom();
    for (int c = 0; c < cols; ++c)
        for (int i = 0; i < rows; ++i) {
            // Point (c, i) lies in columns (c - 1) cw to c cw - 1, so column 0 sits left of the
            // plane. With w = 100, a = 4 and cw = 26, column 5 lies at 104..129, right of it; rows
            // follow the same rule with ch.
            const int x = -cw + c * cw + crt::rand() % cw;
            const int y = -ch + i * ch + crt::rand() % ch;
            P(c, i) = POINT{x, y};
        }

    // A cell's means come from the source alone, so the cells are measured
    // on the row threads, each giving the spans it paints in the order it
    // paints them; the spans are then painted cell after cell in the walk's
    // order, so where two cells claim a pixel the later one still wins.
    struct PaintSpan {
        int y, x0, x1;
        BYTE colour[3];
    };
    // measure reads only the source and the grid, and writes only the regions and span list it is
    // handed. Chunks measured on different threads therefore don't touch each other's output.
    auto measure = [&](int c, int i, CRgn (&rgn)[2], std::vector<PaintSpan>& out) {
        POINT polys[2][4];
        int counts[2];
        int npoly;
        // Triangles split the cell along the diagonal from (c + 1, i) to (c, i + 1): polygon 0 is
        // the triangle holding (c + 1, i + 1), polygon 1 the one holding (c, i).
        if (triangles) {
            polys[0][0] = P(c + 1, i);
            polys[0][1] = P(c, i + 1);
            polys[0][2] = P(c + 1, i + 1);
            polys[1][0] = P(c, i);
            polys[1][1] = P(c + 1, i);
            polys[1][2] = P(c, i + 1);
            counts[0] = counts[1] = 3;
            npoly = 2;
        } else {
            polys[0][0] = P(c, i);
            polys[0][1] = P(c + 1, i);
            polys[0][2] = P(c + 1, i + 1);
            polys[0][3] = P(c, i + 1);
            counts[0] = 4;
            npoly = 1;
        }
        bool ok[2] = {false, false};
        for (int k = 0; k < npoly; ++k)
            ok[k] = rgn[k].CreatePolygonRgn(polys[k], counts[k], ALTERNATE) != FALSE;
        const POINT o = P(c, i);
        // By the jitter above, every corner of the cell lies within 2cw - 1 columns and 2ch - 1
        // rows of P(c, i), so this window holds the whole polygon.
        const int y0 = std::max(o.y - 2 * ch, 0), y1 = std::min(o.y + 2 * ch - 1, p.h - 1);
        const int x0 = std::max(o.x - 2 * cw, 0), x1 = std::min(o.x + 2 * cw, p.w);
        // The pixels of polygon k inside the scan window, by its row spans;
        // a pixel of the first triangle never counts for the second. The
        // sums are whole numbers, held exactly in any order of addition.
        double sum[2][3] = {};
        long long count[2] = {0, 0};
        for (int k = 0; k < npoly; ++k) {
            if (!ok[k])
                continue;
            long long s0 = 0, s1 = 0, s2 = 0, n = 0;
            // The second triangle skips pixels inside the first, so a pixel on the shared diagonal
            // counts toward the first only, which also paints it last.
            const bool skipFirst = k == 1 && ok[0];
            for (int y = y0; y <= y1; ++y)
                rgn[k].ForEachRowSpan(y, [&](int xa, int xb) {
                    xa = std::max(xa, x0);
                    xb = std::min(xb, x1);
                    const BYTE* s = p.src + y * p.stride + 3 * xa;
                    for (int x = xa; x < xb; ++x, s += 3) {
                        if (skipFirst && rgn[0].PtInRegion(x, y))
                            continue;
                        s0 += s[0];
                        s1 += s[1];
                        s2 += s[2];
                        ++n;
                    }
                });
            sum[k][0] = static_cast<double>(s0);
            sum[k][1] = static_cast<double>(s1);
            sum[k][2] = static_cast<double>(s2);
            count[k] = n;
        }
        BYTE colour[2][3] = {};
        // A polygon with no counted pixel keeps the colour (0, 0, 0). The mean is truncated, so a
        // sum of 1000 over 3 pixels gives 333.
        for (int k = 0; k < npoly; ++k)
            if (count[k] > 0)
                for (int q = 0; q < 3; ++q)
                    colour[k][q] = static_cast<BYTE>(static_cast<int>(sum[k][q] / static_cast<double>(count[k])));
        // Each pixel takes the colour of the first polygon holding it: the
        // second polygon's spans go first, the first's over them.
        for (int k = npoly - 1; k >= 0; --k) {
            if (!ok[k])
                continue;
            for (int y = y0; y <= y1; ++y)
                rgn[k].ForEachRowSpan(y, [&](int s0, int s1) {
                    s0 = std::max(s0, x0);
                    s1 = std::min(s1, x1);
                    if (s0 < s1)
                        out.push_back(PaintSpan{y, s0, s1, {colour[k][0], colour[k][1], colour[k][2]}});
                });
            rgn[k].DeleteObject();
        }
    };

    // The walk: column by column, each column upward, a progress step
    // before each cell (taken on this thread for a block of cells while the
    // other row threads start measuring the block).
    const long long perColumn = m + 1;
    // Cells are numbered column by column. With m = 3, perColumn is 4, so cell t = 7 is column 1,
    // row 3; a = 4 then gives 20 cells in all, each one progress step.
    const long long cells = static_cast<long long>(a + 1) * perColumn;
    constexpr int kChunkCells = 64;
    constexpr int kBlockChunks = 64;
    std::vector<std::vector<PaintSpan>> chunkSpans(kBlockChunks);
    const bool parallel = rowblocks::Worthwhile(p.w, p.h);
    // A block holds up to 64 x 64 = 4096 cells. Each block is measured in full before any of it is
    // painted, and the per-chunk span lists are cleared and reused from block to block.
    for (long long b0 = 0; b0 < cells; b0 += static_cast<long long>(kChunkCells) * kBlockChunks) {
        const long long b1 = std::min(cells, b0 + static_cast<long long>(kChunkCells) * kBlockChunks);
        auto steps = [&] {
            if (p.progress)
                for (long long t = b0; t < b1; ++t)
                    AdvanceProgressBy(1);
        };
        // Chunks hold 64 cells each: 100 cells left in a block give 2 chunks, the second holding
        // 36.
        const int chunks = static_cast<int>((b1 - b0 + kChunkCells - 1) / kChunkCells);
        rowblocks::RunAfterFirst(chunks, parallel, steps, [&](int k0, int k1) {
            CRgn rgn[2];
            for (int k = k0; k < k1; ++k) {
                std::vector<PaintSpan>& out = chunkSpans[k];
                out.clear();
                const long long t1 = std::min(b1, b0 + static_cast<long long>(k + 1) * kChunkCells);
                // Chunk k of a block covers cells b0 + 64k up to the next chunk or the block's
                // end, each turned back into its column and row.
                for (long long t = b0 + static_cast<long long>(k) * kChunkCells; t < t1; ++t)
                    measure(static_cast<int>(t / perColumn), static_cast<int>(t % perColumn), rgn, out);
            }
        });
        // The spans were clipped to the plane when recorded, so they are written without further
        // checks.
        for (int k = 0; k < chunks; ++k)
            for (const PaintSpan& s : chunkSpans[k]) {
                BYTE* d = p.dst + s.y * p.stride + 3 * s.x0;
                for (int x = s.x0; x < s.x1; ++x, d += 3) {
                    d[0] = s.colour[0];
                    d[1] = s.colour[1];
                    d[2] = s.colour[2];
                }
            }
    }
}

}  // namespace qzfx::cells

namespace {

using qzfx::cells::DiscKind;
using qzfx::cells::DiscSettings;
using qzfx::cells::TileShape;

// Sides below 2 return before ImagePlane runs, leaving the image untouched.
void Discs(CQzImage& img, int a, const DiscSettings& s)
{
    qzfx::cells::Plane p{};
    if (a >= 2 && qzfx::cells::ImagePlane(img, p))
        qzfx::cells::TileDiscs(p, a, s);
}

}  // namespace

void CQzImage::TileTriangles(int a)
{
    qzfx::cells::Plane p{};
    if (a >= 2 && qzfx::cells::ImagePlane(*this, p))
        qzfx::cells::TileFlat(p, a, TileShape::Triangles);
}

void CQzImage::TileDiamonds(int a)
{
    qzfx::cells::Plane p{};
    if (a >= 2 && qzfx::cells::ImagePlane(*this, p))
        qzfx::cells::TileFlat(p, a, TileShape::Diamonds);
}

void CQzImage::TileHexagons(int a)
{
    qzfx::cells::Plane p{};
    if (a >= 2 && qzfx::cells::ImagePlane(*this, p))
        qzfx::cells::TileFlat(p, a, TileShape::Hexagons);
}

// Kinds that do no shading pass zero for the shade, the brightness and the light.
void CQzImage::TileDisc(int a, double ratio, BYTE r, BYTE g, BYTE b)
{
    Discs(*this, a, DiscSettings{DiscKind::Disc, 0, 0, ratio, r, g, b, 0});
}

void CQzImage::TileSphere(int a, int shade, int bright, double ratio, BYTE r, BYTE g, BYTE b, int light)
{
    Discs(*this, a, DiscSettings{DiscKind::Sphere, shade, bright, ratio, r, g, b, light});
}

void CQzImage::TileRaisedRound(int a, int shade, int bright, double ratio)
{
    Discs(*this, a, DiscSettings{DiscKind::RaisedRound, shade, bright, ratio, 0, 0, 0, 0});
}

void CQzImage::TilePatternedSphere(int a, int shade, int bright, double ratio, BYTE r, BYTE g, BYTE b, int light)
{
    Discs(*this, a, DiscSettings{DiscKind::PatternedSphere, shade, bright, ratio, r, g, b, light});
}

void CQzImage::TilePatternedDisc(int a, double ratio, BYTE r, BYTE g, BYTE b)
{
    Discs(*this, a, DiscSettings{DiscKind::PatternedDisc, 0, 0, ratio, r, g, b, 0});
}

void CQzImage::GlassTriangles(int a, int b)
{
    qzfx::cells::Plane p{};
    if (a >= 1 && b >= 1 && qzfx::cells::ImagePlane(*this, p))
        qzfx::cells::Glass(p, a, b, TileShape::Triangles);
}

void CQzImage::GlassDiamonds(int a, int b)
{
    qzfx::cells::Plane p{};
    if (a >= 1 && b >= 1 && qzfx::cells::ImagePlane(*this, p))
        qzfx::cells::Glass(p, a, b, TileShape::Diamonds);
}

void CQzImage::GlassHexagons(int a, int b)
{
    qzfx::cells::Plane p{};
    if (a >= 1 && b >= 1 && qzfx::cells::ImagePlane(*this, p))
        qzfx::cells::Glass(p, a, b, TileShape::Hexagons);
}

// No size check is needed here, since RandomCells itself raises a and m to at least 1.
void CQzImage::RandomTriangles(int a, int m)
{
    qzfx::cells::Plane p{};
    if (qzfx::cells::ImagePlane(*this, p))
        qzfx::cells::RandomCells(p, a, m, true);
}

void CQzImage::RandomRectangles(int a, int m)
{
    qzfx::cells::Plane p{};
    if (qzfx::cells::ImagePlane(*this, p))
        qzfx::cells::RandomCells(p, a, m, false);
}
