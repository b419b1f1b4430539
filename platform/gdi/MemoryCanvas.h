#pragma once
// A memory context drawing into a bitmap of its own, filled with one colour:
// where every off-screen drawing of the program starts. Both are made
// compatible with `like` (or with the memory context itself when it is null).
// The bitmap is taken out of the context again and freed with the canvas.
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"

class MemoryCanvas {
public:
    MemoryCanvas(CDC* like, int width, int height, COLORREF fill)
    {
        m_dc.CreateCompatibleDC(like);
        m_bitmap.CreateCompatibleBitmap(like ? like : &m_dc, width, height);
        m_old = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, width, height, fill);
    }
    ~MemoryCanvas() { m_dc.SelectObject(m_old); }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    CDC* dc() { return &m_dc; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};
