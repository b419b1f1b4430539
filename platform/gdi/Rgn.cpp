// Regions as sorted spans per row.
#include "platform/gdi/Rgn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// ceil(num / den) for den > 0.
std::int64_t CeilDiv(std::int64_t num, std::int64_t den)
{
    return num >= 0 ? (num + den - 1) / den : -((-num) / den);
}

} // namespace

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
    r.NormalizeRect();
    if (!r.IsRectEmpty()) {
        m_isRect = true;
        m_box = r;
        m_top = r.top;
        m_bottom = r.bottom;
    }
    m_created = true;
    return TRUE;
}

// rows[i] holds the spans of row m_top + i as x0, x1, x0, x1, …
void CRgn::FinishRows(const std::vector<std::vector<int>>& rows)
{
    int first = -1, last = -1;
    int minX = 0, maxX = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].empty())
            continue;
        if (first < 0) {
            first = static_cast<int>(i);
            minX = rows[i].front();
            maxX = rows[i].back();
        }
        last = static_cast<int>(i);
        minX = std::min(minX, rows[i].front());
        maxX = std::max(maxX, rows[i].back());
    }
    if (first < 0) {
        const bool created = m_created;
        Clear();
        m_created = created;
        return;
    }
    const int top = m_top;
    m_top = top + first;
    m_bottom = top + last + 1;
    m_box.SetRect(minX, m_top, maxX, m_bottom);
    m_rowStart.assign(static_cast<size_t>(last - first + 2), 0);
    size_t total = 0;
    for (int i = first; i <= last; ++i)
        total += rows[i].size();
    m_spans.clear();
    m_spans.reserve(total);
    for (int i = first; i <= last; ++i) {
        m_rowStart[i - first] = static_cast<int>(m_spans.size());
        m_spans.insert(m_spans.end(), rows[i].begin(), rows[i].end());
    }
    m_rowStart[last - first + 1] = static_cast<int>(m_spans.size());
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (!points || count < 2 || (fillMode != ALTERNATE && fillMode != WINDING))
        return FALSE;
    Clear();
    m_created = true;
    int minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minY = std::min(minY, static_cast<int>(points[i].y));
        maxY = std::max(maxY, static_cast<int>(points[i].y));
    }
    if (maxY <= minY)
        return TRUE;  // no area: the empty region

    // Crossings per row: (x, direction). A row y meets the edges whose end
    // rows satisfy ylow <= y < yhigh; the crossing pixel is the first one at
    // or right of the exact crossing point.
    const int rowCount = maxY - minY;
    std::vector<std::vector<std::pair<int, int>>> crossings(static_cast<size_t>(rowCount));
    for (int i = 0; i < count; ++i) {
        const POINT& p = points[i];
        const POINT& q = points[(i + 1) % count];
        if (p.y == q.y)
            continue;
        const POINT& a = p.y < q.y ? p : q;  // upper end
        const POINT& b = p.y < q.y ? q : p;  // lower end
        const int dir = p.y < q.y ? 1 : -1;
        const std::int64_t den = static_cast<std::int64_t>(b.y) - a.y;
        const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x;
        for (int y = a.y; y < b.y; ++y) {
            const std::int64_t x = a.x + CeilDiv((static_cast<std::int64_t>(y) - a.y) * dx, den);
            crossings[y - minY].emplace_back(static_cast<int>(x), dir);
        }
    }

    std::vector<std::vector<int>> rows(static_cast<size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        auto& c = crossings[r];
        std::sort(c.begin(), c.end());
        int winding = 0;
        bool inside = false;
        size_t k = 0;
        while (k < c.size()) {
            const int x = c[k].first;
            while (k < c.size() && c[k].first == x) {
                winding += fillMode == ALTERNATE ? 1 : c[k].second;
                ++k;
            }
            const bool now = fillMode == ALTERNATE ? (winding & 1) != 0 : winding != 0;
            if (now != inside) {
                rows[r].push_back(x);
                inside = now;
            }
        }
        c.clear();
        c.shrink_to_fit();
    }
    m_top = minY;
    FinishRows(rows);
    return TRUE;
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    Clear();
    m_created = true;
    CRect box(left, top, right, bottom);
    box.NormalizeRect();
    if (box.IsRectEmpty())
        return TRUE;
    // In doubled coordinates around the centre: u = 2x + 1 - (l + r),
    // v = 2y + 1 - (t + b); the pixel is inside when
    // u^2 H^2 + v^2 W^2 <= W^2 H^2.
    using i128 = __int128;
    const i128 W = box.Width(), H = box.Height();
    const i128 W2 = W * W, H2 = H * H;
    const std::int64_t sumX = static_cast<std::int64_t>(box.left) + box.right;
    const std::int64_t sumY = static_cast<std::int64_t>(box.top) + box.bottom;
    std::vector<std::vector<int>> rows(static_cast<size_t>(box.Height()));
    for (int y = box.top; y < box.bottom; ++y) {
        const i128 v = 2 * static_cast<std::int64_t>(y) + 1 - sumY;
        const i128 limit = W2 * (H2 - v * v);  // u^2 H^2 <= limit
        if (limit < 0)
            continue;
        auto inside = [&](std::int64_t x) {
            const i128 u = 2 * x + 1 - sumX;
            return u * u * H2 <= limit;
        };
        // Estimate the left end, then settle it exactly.
        const double umax = std::sqrt(static_cast<double>(limit)) / static_cast<double>(H);
        std::int64_t xl = static_cast<std::int64_t>(std::ceil((static_cast<double>(sumX) - 1.0 - umax) / 2.0));
        const std::int64_t xmid = (sumX - 1) >= 0 ? (sumX - 1) / 2 : -((-(sumX - 1) + 1) / 2);
        xl = std::clamp<std::int64_t>(xl, box.left, xmid);
        while (xl > box.left && inside(xl - 1))
            --xl;
        while (xl <= xmid && !inside(xl))
            ++xl;
        if (xl > xmid)
            continue;
        const std::int64_t xr = (sumX - 1) - xl;  // mirror image of xl
        rows[y - box.top] = {static_cast<int>(xl), static_cast<int>(xr + 1)};
    }
    m_top = box.top;
    FinishRows(rows);
    return TRUE;
}

int CRgn::GetRgnBox(LPRECT rect) const
{
    if (!m_created)
        return ERROR;
    if (rect)
        *rect = m_box;
    if (m_box.IsRectEmpty())
        return NULLREGION;
    if (m_isRect)
        return SIMPLEREGION;
    for (int r = 0; r + 1 < static_cast<int>(m_rowStart.size()); ++r) {
        if (m_rowStart[r + 1] - m_rowStart[r] != 2 || m_spans[m_rowStart[r]] != m_box.left ||
            m_spans[m_rowStart[r] + 1] != m_box.right)
            return COMPLEXREGION;
    }
    return SIMPLEREGION;
}
