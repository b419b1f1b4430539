#pragma once
// Helpers of the editor-view tests: the running shell with an editor view
// made active in its main frame, layer fills, and answers to pop-up menus.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "app/MainFrm.h"
#include "app/VelmoraApp.h"
#include "app/VelmoraDoc.h"
#include "image/QzImage.h"
#include "platform/frame/PopupMenu.h"
#include "platform/frame/View.h"
#include "platform/gdi/Gdi.h"
#include "tests/app/ShellFixture.h"

// Answers pop-up menus in order: an id chooses that item, nullopt
// dismisses the menu. Records what each menu offered. A menu without an
// answer, or answers left over, fail the test.
class PopupMenuAnswers {
public:
    PopupMenuAnswers()
    {
        SetPopupMenuHook([this](const PopupMenuRequest& req) -> std::optional<UINT> {
            requests.push_back(req);
            if (m_answers.empty()) {
                ADD_FAILURE() << "pop-up menu opened without an answer; dismissed";
                return std::nullopt;
            }
            const std::optional<UINT> a = m_answers.front();
            m_answers.pop_front();
            return a;
        });
    }
    ~PopupMenuAnswers()
    {
        SetPopupMenuHook({});
        if (!m_answers.empty())
            ADD_FAILURE() << m_answers.size() << " pop-up menu answer(s) never used";
    }
    PopupMenuAnswers(const PopupMenuAnswers&) = delete;
    PopupMenuAnswers& operator=(const PopupMenuAnswers&) = delete;

    void Answer(std::optional<UINT> id) { m_answers.push_back(id); }
    std::vector<PopupMenuRequest> requests;

private:
    std::deque<std::optional<UINT>> m_answers;
};

// Fills every pixel of a layer (bottom-up rows, blue, green, red).
inline void FillLayer(const CQzImage& image, BYTE* layer, COLORREF rgb)
{
    const int stride = image.Stride();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            BYTE* p = layer + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
            p[0] = GetBValue(rgb);
            p[1] = GetGValue(rgb);
            p[2] = GetRValue(rgb);
        }
}

// Sets one pixel of a layer, (x, y) counted from the top of the picture.
inline void SetLayerPixel(const CQzImage& image, BYTE* layer, int x, int y, COLORREF rgb)
{
    BYTE* p = layer + static_cast<size_t>(image.height - 1 - y) * image.Stride() + static_cast<size_t>(x) * 3;
    p[0] = GetBValue(rgb);
    p[1] = GetGValue(rgb);
    p[2] = GetRValue(rgb);
}

// Mask byte of column x in stored row `row` (row 0 at the bottom).
inline int MaskAt(const CQzImage& image, int x, int row)
{
    return image.maskPixels[static_cast<size_t>(row) * image.Stride() + static_cast<size_t>(x) * 3];
}

// The program's shell with a view of class ViewT created as a child of the
// main frame at client size w x h, attached to the document and made the
// frame's active view (commands reach it first).
template <class ViewT>
class ShellWithView : public ShellTest {
protected:
    void CreateView(int w, int h)
    {
        view = new ViewT;
        CCreateContext ctx;
        ctx.m_pCurrentDoc = g_pDoc;
        ASSERT_TRUE(AfxCreateView(view, g_pMainFrame, CRect(0, 0, w, h), 0xE900, &ctx));
        g_pMainFrame->SetActiveView(view);
        view->OnInitialUpdate();
        QCoreApplication::processEvents();
    }
    void DestroyView()
    {
        if (!view)
            return;
        AfxDestroyView(view);
        delete view;
        view = nullptr;
    }
    void TearDown() override
    {
        DestroyView();
        if (g_pDoc) {
            delete g_pDoc->m_image;
            g_pDoc->m_image = nullptr;
            delete g_pDoc->m_reduced_image;
            g_pDoc->m_reduced_image = nullptr;
        }
        StopShell();
    }
    // Paints what is pending now, as the window system would.
    void Paint()
    {
        view->UpdateWindow();
    }
    // The pixel the view shows at client (x, y).
    COLORREF Shown(int x, int y)
    {
        CDC* dc = view->GetDC();
        const COLORREF c = dc->GetPixel(x, y);
        view->ReleaseDC(dc);
        return c;
    }

    ViewT* view = nullptr;
};
