// Regions as sorted spans per row.
#include "platform/gdi/Rgn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>

namespace {

// ceil(num / den) for den > 0.
std::int64_t CeilDiv(std::int64_t num, std::int64_t den)
{
    // Truncating division of a negative numerator already rounds up: num = -7, den = 2 gives -(7 /
    // 2) = -3 = ceil(-3.5); num = 7 gives (7 + 1) / 2 = 4.
    return num >= 0 ? (num + den - 1) / den : -((-num) / den);
}

} // namespace

// m_created is left alone; each caller sets it itself.
void CRgn::Clear()
{
    m_isRect = false;
    m_top = m_bottom = 0;
    m_box.SetRectEmpty();
    m_rowStart.clear();
    m_spans.clear();
}

BOOL CRgn::DeleteObject()
{
    if (!m_created)
        return FALSE;
    Clear();
    m_created = false;
    return TRUE;
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    Clear();
    CRect r(left, top, right, bottom);
    // Reversed corners are accepted: (10, 10, 0, 0) becomes (0, 0, 10, 10). An empty rectangle
    // still gives a created, empty region.
    r.NormalizeRect();
    if (!r.IsRectEmpty()) {
        // A rectangle keeps no row arrays; the box alone describes it.
        m_isRect = true;
        m_box = r;
        m_top = r.top;
        m_bottom = r.bottom;
    }
    m_created = true;
    return TRUE;
}

// m_rowStart / m_spans hold rowCount rows from m_top; drops the empty rows
// at both ends and sets the box.
void CRgn::FinishRows()
{
    // Row i owns m_spans[m_rowStart[i]] up to m_rowStart[i + 1], a sorted list of alternating
    // start and exclusive end x values.
    const int rowCount = static_cast<int>(m_rowStart.size()) - 1;
    int first = 0, last = rowCount - 1;
    while (first < rowCount && m_rowStart[first + 1] == m_rowStart[first])
        ++first;
    while (last >= first && m_rowStart[last + 1] == m_rowStart[last])
        --last;
    // Every row empty: the region becomes empty but stays created.
    if (first > last) {
        const bool created = m_created;
        Clear();
        m_created = created;
        return;
    }
    // Each row is sorted, so its first value is its smallest x and its last value its largest.
    int minX = m_spans[m_rowStart[first]], maxX = m_spans[m_rowStart[first + 1] - 1];
    for (int i = first; i <= last; ++i) {
        if (m_rowStart[i + 1] == m_rowStart[i])
            continue;
        minX = std::min(minX, m_spans[m_rowStart[i]]);
        maxX = std::max(maxX, m_spans[m_rowStart[i + 1] - 1]);
    }
    if (first > 0 || last < rowCount - 1) {
        const int base = m_rowStart[first];
        // The tail is erased first so that base still indexes the head correctly.
        m_spans.erase(m_spans.begin() + m_rowStart[last + 1], m_spans.end());
        m_spans.erase(m_spans.begin(), m_spans.begin() + base);
        std::vector<int> starts(static_cast<size_t>(last - first + 2));
        for (int i = first; i <= last + 1; ++i)
            starts[i - first] = m_rowStart[i] - base;
        m_rowStart.swap(starts);
    }
    m_top += first;
    // m_bottom is exclusive, one past the last kept row.
    m_bottom = m_top + (last - first + 1);
    m_box.SetRect(minX, m_top, maxX, m_bottom);
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    // Fewer than two points or an unknown fill mode is refused without touching the region.
    if (!points || count < 2 || (fillMode != ALTERNATE && fillMode != WINDING))
        return FALSE;
    Clear();
    m_created = true;
    int minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minY = std::min(minY, static_cast<int>(points[i].y));
        maxY = std::max(maxY, static_cast<int>(points[i].y));
    }
    // All points on one row give a created, empty region.
    if (maxY <= minY)
        return TRUE;  // no area: the empty region
    // The row count caps the size of the per-row arrays.
    if (static_cast<std::int64_t>(maxY) - minY > (1 << 26)) {
        m_created = false;
        return FALSE;  // far beyond any picture
    }
    try {
        BuildPolygon(points, count, fillMode, minY, maxY - minY);
    } catch (const std::bad_alloc&) {
        Clear();
        m_created = false;
        return FALSE;
    }
    return TRUE;
}

void CRgn::BuildPolygon(const POINT* points, int count, int fillMode, int minY, int rowCount)
{

    // Crossings per row, (x, direction), in one flat array: a row y meets
    // the edges whose end rows satisfy ylow <= y < yhigh; the crossing pixel
    // is the first one at or right of the exact crossing point.
    std::vector<int> start(static_cast<size_t>(rowCount) + 1, 0);
    for (int i = 0; i < count; ++i) {
        const POINT& p = points[i];
        const POINT& q = points[(i + 1) % count];
        // Horizontal edges meet no row under the half-open rule.
        if (p.y == q.y)
            continue;
        // Difference array: an edge between relative rows 2 and 5 adds 1 at 2 and subtracts 1 at
        // 5, so rows 2, 3 and 4 each count one crossing. The lower end may equal rowCount, hence
        // the extra entry.
        ++start[std::min(p.y, q.y) - minY];
        --start[std::max(p.y, q.y) - minY];
    }
    int running = 0, total = 0;
    // Turns per-row counts into start offsets: counts 2, 2, 0 give starts 0, 2, 4 and total 4.
    for (int r = 0; r < rowCount; ++r) {
        running += start[r];
        start[r] = total;
        total += running;
    }
    start[rowCount] = total;
    std::vector<std::pair<int, int>> crossings(static_cast<size_t>(total));
    // A per-row write cursor, starting at each row's offset.
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int i = 0; i < count; ++i) {
        const POINT& p = points[i];
        const POINT& q = points[(i + 1) % count];
        if (p.y == q.y)
            continue;
        const POINT& a = p.y < q.y ? p : q;  // upper end
        const POINT& b = p.y < q.y ? q : p;  // lower end
        // Direction only matters for WINDING: +1 for an edge going down, -1 for one going up.
        const int dir = p.y < q.y ? 1 : -1;
        const std::int64_t den = static_cast<std::int64_t>(b.y) - a.y;
        const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x;
        for (int y = a.y; y < b.y; ++y) {
            // Exact integer rounding in 64 bits: from a = (0, 0) to b = (3, 2), row 1 gives 0 +
            // ceil(3 / 2) = 2.
            const std::int64_t x = a.x + CeilDiv((static_cast<std::int64_t>(y) - a.y) * dx, den);
            crossings[fill[y - minY]++] = {static_cast<int>(x), dir};
        }
    }

    // Each row's crossings in order of x give the span ends: the pixel
    // parity (or winding) changes only after all crossings at one x.
    m_rowStart.assign(static_cast<size_t>(rowCount) + 1, 0);
    m_spans.reserve(static_cast<size_t>(total));
    for (int r = 0; r < rowCount; ++r) {
        m_rowStart[r] = static_cast<int>(m_spans.size());
        auto* c = crossings.data() + start[r];
        const int n = start[r + 1] - start[r];
        std::sort(c, c + n);
        int winding = 0;
        bool inside = false;
        int k = 0;
        while (k < n) {
            const int x = c[k].first;
            while (k < n && c[k].first == x) {
                // At a vertex where two edges both pass, ALTERNATE adds 2, so parity and the span
                // are unchanged.
                winding += fillMode == ALTERNATE ? 1 : c[k].second;
                ++k;
            }
            const bool now = fillMode == ALTERNATE ? (winding & 1) != 0 : winding != 0;
            if (now != inside) {
                // Values are pushed only when inside/outside flips, so they alternate start and
                // exclusive end.
                m_spans.push_back(x);
                inside = now;
            }
        }
    }
    m_rowStart[rowCount] = static_cast<int>(m_spans.size());
    // FinishRows trims counting from m_top, so it must be set first.
    m_top = minY;
    FinishRows();
}

bool CRgn::EllipseRowSpan(const CRect& box, int y, int* x0, int* x1)
{
    if (box.IsRectEmpty() || y < box.top || y >= box.bottom)
        return false;
    // In doubled coordinates around the centre: u = 2x + 1 - (l + r),
    // v = 2y + 1 - (t + b); the pixel is inside when
    // u^2 H^2 + v^2 W^2 <= W^2 H^2.
    using i128 = __int128;
    const i128 W = static_cast<std::int64_t>(box.right) - box.left;
    const i128 H = static_cast<std::int64_t>(box.bottom) - box.top;
    if (W > (1 << 30) || H > (1 << 30))
        return false;  // far beyond any picture (and beyond exact 128-bit sums)
    const i128 W2 = W * W, H2 = H * H;
    const std::int64_t sumX = static_cast<std::int64_t>(box.left) + box.right;
    const std::int64_t sumY = static_cast<std::int64_t>(box.top) + box.bottom;
    // Box (0, 0, 4, 4), row 0: v = -3, limit = 16 * (16 - 9) = 112; x = 0 gives u = -3 and 144 >
    // 112, outside; x = 1 gives u = -1 and 16 <= 112, inside. xmid = 1, so the span is [1, 3).
    const i128 v = 2 * static_cast<std::int64_t>(y) + 1 - sumY;
    const i128 limit = W2 * (H2 - v * v);  // u^2 H^2 <= limit
    if (limit < 0)
        return false;
    auto inside = [&](std::int64_t x) {
        const i128 u = 2 * x + 1 - sumX;
        return u * u * H2 <= limit;
    };
    // Estimate the left end, then settle it exactly.
    const double umax = std::sqrt(static_cast<double>(limit)) / static_cast<double>(H);
    // The floating estimate may be off by rounding; the two loops below move it to the exact first
    // inside pixel.
    std::int64_t xl = static_cast<std::int64_t>(std::ceil((static_cast<double>(sumX) - 1.0 - umax) / 2.0));
    // Floor of (sumX - 1) / 2 for negatives too, the last pixel of the left half: sumX = -2 gives
    // -2.
    const std::int64_t xmid = (sumX - 1) >= 0 ? (sumX - 1) / 2 : -((-(sumX - 1) + 1) / 2);
    xl = std::clamp<std::int64_t>(xl, box.left, xmid);
    while (xl > box.left && inside(xl - 1))
        --xl;
    while (xl <= xmid && !inside(xl))
        ++xl;
    // No inside pixel in the left half means the row is empty; the row is symmetric about the
    // centre.
    if (xl > xmid)
        return false;
    *x0 = static_cast<int>(xl);
    *x1 = static_cast<int>((sumX - 1) - xl + 1);  // mirror image of xl, exclusive
    return true;
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    Clear();
    m_created = true;
    CRect box(left, top, right, bottom);
    box.NormalizeRect();
    // An empty box gives a created, empty region.
    if (box.IsRectEmpty())
        return TRUE;
    if (static_cast<std::int64_t>(box.bottom) - box.top > (1 << 26)) {
        Clear();
        m_created = false;
        return FALSE;  // far beyond any picture
    }
    const int rows = box.bottom - box.top;
    try {
        m_rowStart.assign(static_cast<size_t>(rows) + 1, 0);
        // Each row holds at most one span, two values.
        m_spans.reserve(2 * static_cast<size_t>(rows));
        for (int y = box.top; y < box.bottom; ++y) {
            // Rows without a span keep equal starts; FinishRows drops those at both ends.
            m_rowStart[y - box.top] = static_cast<int>(m_spans.size());
            int x0, x1;
            if (EllipseRowSpan(box, y, &x0, &x1)) {
                m_spans.push_back(x0);
                m_spans.push_back(x1);
            }
        }
        m_rowStart[rows] = static_cast<int>(m_spans.size());
    } catch (const std::bad_alloc&) {
        Clear();
        m_created = false;
        return FALSE;
    }
    m_top = box.top;
    // m_isRect stays false, so GetRgnBox inspects the rows.
    FinishRows();
    return TRUE;
}

int CRgn::GetRgnBox(LPRECT rect) const
{
    // A region not created reports ERROR and leaves rect untouched.
    if (!m_created)
        return ERROR;
    if (rect)
        *rect = m_box;
    if (m_box.IsRectEmpty())
        return NULLREGION;
    if (m_isRect)
        return SIMPLEREGION;
    // A span-built region still counts as simple when every row is exactly one span from box.left
    // to box.right, as a polygon that is an axis-aligned square is.
    for (int r = 0; r + 1 < static_cast<int>(m_rowStart.size()); ++r) {
        if (m_rowStart[r + 1] - m_rowStart[r] != 2 || m_spans[m_rowStart[r]] != m_box.left ||
            m_spans[m_rowStart[r] + 1] != m_box.right)
            return COMPLEXREGION;
    }
    return SIMPLEREGION;
}
