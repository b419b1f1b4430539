// Control semantics the dialogs rely on: slider ranges and notifications,
// list-box indexes, edit notifications, progress clamping, spin buddies,
// mouse and paint messages, the edges of edit controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QToolButton>
#include <functional>
#include <iterator>

#include "platform/ui/Ui.h"
#include "tests/support/UiDriver.h"

namespace {

constexpr UINT kControlsDlg = 9110;

const DlgItemTemplate kItems[] = {
    {DLG_SLIDER, "", 1066, 7, 7, 150, 15, WS_TABSTOP},
    {DLG_EDIT, "", 1055, 7, 26, 40, 12, WS_BORDER},
    {DLG_EDIT, "", 1056, 60, 26, 40, 12, WS_BORDER},
    {DLG_SPIN, "", 1189, 100, 26, 10, 12, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS},
    {DLG_LISTBOX, "", 1199, 7, 42, 80, 60, LBS_NOTIFY | WS_VSCROLL | WS_BORDER},
    {DLG_LISTBOX, "", 1232, 90, 42, 80, 60, WS_BORDER},
    {DLG_COMBO, "", 1200, 180, 42, 60, 60, CBS_DROPDOWNLIST, "一\n二\n三"},
    {DLG_PROGRESS, "", 1186, 7, 110, 150, 10},
    {DLG_FRAME, "", 1064, 180, 70, 60, 40},
    {DLG_LTEXT, "ラベル", 1190, 180, 115, 60, 8},
    {DLG_EDIT, "", 1057, 180, 130, 40, 12, CTL_HIDDEN},
    {DLG_EDIT, "", 1058, 7, 130, 40, 14, WS_BORDER, nullptr, WS_EX_CLIENTEDGE},
    {DLG_EDIT, "", 1059, 60, 130, 40, 14, WS_BORDER, nullptr, WS_EX_DLGMODALFRAME},
    {DLG_EDIT, "", 1060, 110, 130, 40, 14, 0, nullptr, WS_EX_DLGMODALFRAME},
    {DLG_EDIT, "", 1061, 7, 150, 40, 14, ES_READONLY | ES_RIGHT | WS_BORDER},
    {DLG_EDIT, "", 1062, 60, 150, 40, 14, ES_READONLY | WS_BORDER, nullptr, WS_EX_CLIENTEDGE},
    {DLG_DEFPUSHBUTTON, "OK", IDOK, 180, 150, 50, 14},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", IDCANCEL, 235, 150, 50, 14},
};
const DialogTemplate kTemplates[] = {
    {kControlsDlg, "部品", 290, 170, kItems, std::size(kItems)},
};
const DialogTemplateTable kTable(kTemplates, std::size(kTemplates));

constexpr UINT WM_TEST_PING = WM_USER + 10;

class CControlsDlg : public CDialog {
public:
    CControlsDlg() : CDialog(kControlsDlg) {}
    int customDraws = 0, releases = 0, editChanges = 0, listChanges = 0, listDbl = 0, otherListChanges = 0,
        comboChanges = 0, pings = 0, hscrolls = 0;
    std::vector<std::pair<UINT, CPoint>> mouse;
    std::vector<int> sizes;

    void OnCustomDraw(NMHDR* hdr, LRESULT*)
    {
        EXPECT_EQ(hdr->idFrom, 1066u);
        ++customDraws;
    }
    void OnReleased(NMHDR*, LRESULT*) { ++releases; }
    void OnEditChange() { ++editChanges; }
    void OnListChange() { ++listChanges; }
    void OnListDbl() { ++listDbl; }
    void OnOtherListChange() { ++otherListChanges; }
    void OnComboChange() { ++comboChanges; }
    LRESULT OnPing(WPARAM w, LPARAM l)
    {
        pings += static_cast<int>(w + l);
        return 42;
    }
    void OnLButtonDown(UINT, CPoint p) { mouse.push_back({WM_LBUTTONDOWN, p}); }
    void OnMouseMove(UINT, CPoint p) { mouse.push_back({WM_MOUSEMOVE, p}); }
    void OnLButtonUp(UINT, CPoint p) { mouse.push_back({WM_LBUTTONUP, p}); }
    void OnRButtonDown(UINT, CPoint p) { mouse.push_back({WM_RBUTTONDOWN, p}); }
    void OnHScroll(UINT, UINT, CScrollBar*) { ++hscrolls; }
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) { vscrolls.push_back({code, pos, bar}); }
    struct Scroll {
        UINT code, pos;
        CScrollBar* bar;
    };
    std::vector<Scroll> vscrolls;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CControlsDlg, CDialog)
    ON_NOTIFY(NM_CUSTOMDRAW, 1066, OnCustomDraw)
    ON_NOTIFY(NM_RELEASEDCAPTURE, 1066, OnReleased)
    ON_EN_CHANGE(1055, OnEditChange)
    ON_LBN_SELCHANGE(1199, OnListChange)
    ON_LBN_DBLCLK(1199, OnListDbl)
    ON_LBN_SELCHANGE(1232, OnOtherListChange)
    ON_CBN_SELCHANGE(1200, OnComboChange)
    ON_MESSAGE(WM_TEST_PING, OnPing)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

class UiControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Create(kControlsDlg));
        dlg.ShowWindow(SW_SHOW);
        UiDriver::Pump();
    }
    void TearDown() override { dlg.DestroyWindow(); }
    template <class T>
    T* Item(int id)
    {
        return static_cast<T*>(dlg.GetDlgItem(id));
    }
    CControlsDlg dlg;
};

TEST_F(UiControls, SliderRangeChangesPullThePositionIn)
{
    auto* s = Item<CSliderCtrl>(1066);
    EXPECT_EQ(s->GetRangeMin(), 0);
    EXPECT_EQ(s->GetRangeMax(), 100);
    s->SetPos(150);
    EXPECT_EQ(s->GetPos(), 100);
    s->SetPos(-5);
    EXPECT_EQ(s->GetPos(), 0);
    s->SetRange(1, 5);
    EXPECT_EQ(s->GetPos(), 1);
    s->SetPos(5);
    s->SetRangeMax(3, TRUE);
    EXPECT_EQ(s->GetPos(), 3);
    s->SetRangeMin(4, FALSE);
    EXPECT_EQ(s->GetPos(), 4);
    int lo = 0, hi = 0;
    s->GetRange(lo, hi);
    EXPECT_EQ(lo, 4);
    EXPECT_EQ(hi, 4);
    // Program changes are not user scrolls.
    EXPECT_EQ(dlg.hscrolls, 0);
}

TEST_F(UiControls, SliderNotifiesRedrawsAndMouseReleasesButNotKeys)
{
    auto* s = Item<CSliderCtrl>(1066);
    EXPECT_GE(dlg.customDraws, 1);   // the first paint when shown
    int draws = dlg.customDraws;
    s->SetPos(30);
    UiDriver::Pump();
    EXPECT_GT(dlg.customDraws, draws);

    // A click on the groove away from the thumb: a page step, then the release.
    const int before = s->GetPos();
    UiDriver::ClickSliderAt(dlg, 1066, s->m_hWnd->width() - 3);
    EXPECT_NE(s->GetPos(), before);
    EXPECT_EQ(dlg.releases, 1);
    EXPECT_GE(dlg.hscrolls, 1);

    // Keys move it without any release notification.
    const int pos = s->GetPos();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(s->m_hWnd, &right);
    QKeyEvent rightUp(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(s->m_hWnd, &rightUp);
    EXPECT_EQ(s->GetPos(), pos + 1);
    EXPECT_EQ(dlg.releases, 1);

    // A drag of the thumb ends with one release.
    const QRect r = s->m_hWnd->rect();
    const QPointF a(r.width() / 2.0, r.height() / 2.0);
    s->SetRange(0, 100);
    s->SetPos(50);
    QMouseEvent press(QEvent::MouseButtonPress, a, s->m_hWnd->mapToGlobal(a), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(s->m_hWnd, &press);
    const QPointF b(a.x() + 20, a.y());
    QMouseEvent move(QEvent::MouseMove, b, s->m_hWnd->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s->m_hWnd, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, b, s->m_hWnd->mapToGlobal(b), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(s->m_hWnd, &release);
    EXPECT_GT(s->GetPos(), 50);
    EXPECT_EQ(dlg.releases, 2);
}

TEST_F(UiControls, ListBoxIndexesAndUserOnlySelectionNotifications)
{
    auto* l = Item<CListBox>(1199);
    EXPECT_EQ(l->InsertString(-1, "a"), 0);
    EXPECT_EQ(l->InsertString(-1, "c"), 1);
    EXPECT_EQ(l->InsertString(1, "b"), 1);
    EXPECT_EQ(l->InsertString(3, "d"), 3);   // at the end
    EXPECT_EQ(l->InsertString(5, "x"), LB_ERR);   // past the end: refused
    EXPECT_EQ(l->InsertString(-2, "x"), LB_ERR);
    EXPECT_EQ(l->GetCount(), 4);
    EXPECT_EQ(l->GetText(1), "b");
    std::string t;
    EXPECT_EQ(l->GetText(9, t), LB_ERR);

    EXPECT_EQ(l->GetCurSel(), LB_ERR);
    EXPECT_EQ(l->SetCurSel(2), 2);
    EXPECT_EQ(l->GetCurSel(), 2);
    EXPECT_EQ(l->GetSel(2), 1);
    EXPECT_EQ(l->GetSel(1), 0);
    EXPECT_EQ(l->GetSel(7), LB_ERR);
    EXPECT_EQ(dlg.listChanges, 0);   // never for SetCurSel
    l->SetCurSel(-1);
    EXPECT_EQ(l->GetCurSel(), LB_ERR);
    EXPECT_EQ(l->SetCurSel(4), LB_ERR);
    EXPECT_EQ(dlg.listChanges, 0);

    UiDriver::SelectList(dlg, 1199, 1);
    EXPECT_EQ(dlg.listChanges, 1);
    EXPECT_EQ(l->GetCurSel(), 1);

    EXPECT_EQ(l->DeleteString(1), 3);
    EXPECT_EQ(l->DeleteString(3), LB_ERR);
    EXPECT_EQ(dlg.listChanges, 1);
    EXPECT_EQ(l->GetText(1), "c");

    // Without LBS_NOTIFY the parent hears nothing.
    auto* quiet = Item<CListBox>(1232);
    quiet->AddString("p");
    quiet->AddString("q");
    UiDriver::SelectList(dlg, 1232, 1);
    EXPECT_EQ(dlg.otherListChanges, 0);
}

// The rows of ink (pixels darker than the white around them) in a band of
// an image: the first and the last, or -1 when there is none.
std::pair<int, int> InkRows(const QImage& image, const QRect& band)
{
    int first = -1, last = -1;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (qGray(image.pixel(x, y)) < 250) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

// A row of a list shows the whole line of the font it is drawn in: a name
// has the same rows of ink in the list as drawn on its own, and a pixel row
// stays clear above and below it (where the focus frame and the next row's
// selection are drawn), so that the underscores of "IMG_0001.jpg" and the
// descenders stay whole. Fonts taller than the dialog's too.
TEST_F(UiControls, ListRowsHoldTheWholeLineOfTheirFont)
{
    auto* list = Item<CListBox>(1232);
    auto* view = qobject_cast<QListWidget*>(list->m_hWnd);
    ASSERT_NE(view, nullptr);
    const auto sized = [](const char* family, int pixels) {
        QFont f(QString::fromLatin1(family));
        f.setPixelSize(pixels);
        return f;
    };
    const struct {
        const char* name;
        QFont font;
    } fonts[] = {
        {"the dialog's", view->font()},
        {"a taller Gothic", sized("IPAGothic", 17)},
        {"a taller Mincho", sized("IPAMincho", 21)},
    };
    const char* const names[] = {"IMG_0001.jpg", "000-023___tos.jpg", "写真_gjpqy.jpg"};
    list->MoveWindow(0, 0, 400, 200);   // room for every row in the tallest font
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.name);
        view->setFont(f.font);
        list->ResetContent();
        for (const char* name : names)
            list->AddString(name);
        list->SetCurSel(-1);
        UiDriver::Pump();
        const QImage shown = view->viewport()->grab().toImage();
        for (int i = 0; i < list->GetCount(); ++i) {
            SCOPED_TRACE(names[i]);
            const QRect row = view->visualItemRect(view->item(i));
            ASSERT_TRUE(shown.rect().contains(row));
            const auto [top, bottom] = InkRows(shown, row);
            ASSERT_GE(top, 0);
            EXPECT_GT(top, row.top());
            EXPECT_LT(bottom, row.bottom());

            QImage alone(row.width(), 3 * row.height(), QImage::Format_RGB32);
            alone.fill(Qt::white);
            QPainter p(&alone);
            p.setFont(f.font);
            p.setPen(Qt::black);
            p.drawText(QPointF(4, row.height()), QString::fromUtf8(names[i]));
            p.end();
            const auto [aloneTop, aloneBottom] = InkRows(alone, alone.rect());
            EXPECT_EQ(bottom - top, aloneBottom - aloneTop);
        }
    }
}

TEST_F(UiControls, EditChangeIsSynchronousAlsoForTheProgramsText)
{
    auto* e = Item<CEdit>(1055);
    e->SetWindowText("12");
    EXPECT_EQ(dlg.editChanges, 1);
    e->SetWindowText("12");   // the same text still notifies
    EXPECT_EQ(dlg.editChanges, 2);
    UiDriver::SetText(dlg, 1055, "7");
    EXPECT_EQ(dlg.editChanges, 3);
    EXPECT_EQ(e->GetWindowTextString(), "7");

    // Length limit of GetWindowText: bytes, never half a character.
    e->SetWindowText("あいう");   // 3 bytes each
    char buf[8];
    EXPECT_EQ(e->GetWindowText(buf, 8), 6);
    EXPECT_STREQ(buf, "あい");
    EXPECT_EQ(e->GetWindowText(buf, 3), 0);
    EXPECT_EQ(e->GetWindowTextLength(), 9);
    e->SetSel(0, -1);
    int a = -1, b = -1;
    e->GetSel(a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 3);

    BOOL ok = FALSE;
    dlg.SetDlgItemText(1056, " -42 ");
    EXPECT_EQ(static_cast<int>(dlg.GetDlgItemInt(1056, &ok)), -42);
    EXPECT_TRUE(ok);
    dlg.SetDlgItemText(1056, "4a");
    dlg.GetDlgItemInt(1056, &ok);
    EXPECT_FALSE(ok);
}

TEST_F(UiControls, ProgressClampsAndDrawsRangeChangesAtOnce)
{
    auto* p = Item<CProgressCtrl>(1186);
    p->SetRange32(0, 10);
    EXPECT_EQ(p->SetPos(4), 0);
    EXPECT_EQ(p->GetPos(), 4);
    p->SetPos(15);   // effects overshoot on purpose
    EXPECT_EQ(p->GetPos(), 10);
    p->SetPos(-3);
    EXPECT_EQ(p->GetPos(), 0);
    p->SetRange32(20, 30);
    EXPECT_EQ(p->GetPos(), 20);
    EXPECT_EQ(qobject_cast<QProgressBar*>(p->m_hWnd)->value(), 20);
    p->ShowWindow(SW_HIDE);
    EXPECT_FALSE(p->IsWindowVisible());
    p->ShowWindow(SW_SHOW);
    EXPECT_TRUE(p->IsWindowVisible());
}

// Long loops move the bar at every row or cell without handling events: every
// position is kept, but the bar is drawn only when its filled part changes by
// a pixel, at most about sixty times a second, and the end at once.
TEST_F(UiControls, ProgressKeepsEveryStepButDrawsOnlyWhatShows)
{
    auto* p = Item<CProgressCtrl>(1186);
    auto* bar = qobject_cast<QProgressBar*>(p->m_hWnd);
    const int steps = 200000;
    p->SetRange32(0, steps);
    const int before = p->Draws();
    QElapsedTimer clock;
    clock.start();
    int wrong = 0;
    for (int i = 1; i < steps; ++i) {
        p->SetPos(i);
        wrong += p->GetPos() != i;
    }
    const qint64 ms = clock.elapsed();
    EXPECT_EQ(wrong, 0);
    const int drawn = p->Draws() - before;
    EXPECT_LE(drawn, bar->width() + 1);       // a pixel at a time at most
    EXPECT_LE(drawn, ms / 15 + 1);             // about sixty a second at most
    p->SetPos(steps);                          // the end is drawn at once
    EXPECT_EQ(bar->value(), steps);
    EXPECT_EQ(p->GetPos(), steps);

    // A position left undrawn is drawn once events are handled again.
    p->SetRange32(0, 10);
    p->SetPos(3);
    EXPECT_EQ(p->GetPos(), 3);
    QElapsedTimer wait;
    wait.start();
    while (bar->value() != 3 && wait.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(bar->value(), 3);
}

TEST_F(UiControls, SpinSetsAndReadsItsBuddy)
{
    auto* s = Item<CSpinButtonCtrl>(1189);
    ASSERT_EQ(s->GetBuddy(), dlg.GetDlgItem(1056));
    s->SetRange32(1, 10);
    s->SetPos(5);
    EXPECT_EQ(dlg.GetDlgItemTextString(1056), "5");
    s->Step(true);
    EXPECT_EQ(s->GetPos(), 6);
    EXPECT_EQ(dlg.GetDlgItemTextString(1056), "6");
    s->Step(false);
    s->Step(false);
    EXPECT_EQ(dlg.GetDlgItemTextString(1056), "4");
    dlg.SetDlgItemText(1056, "20");
    EXPECT_EQ(s->GetPos(), 10);
    s->SetPos(10);
    s->Step(true);   // no wrap
    EXPECT_EQ(s->GetPos(), 10);
    // Arrow keys in the buddy step the spin.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(dlg.GetDlgItem(1056)->m_hWnd, &down);
    EXPECT_EQ(s->GetPos(), 9);
    // The buddy gave room for the arrows.
    CRect rb, rs;
    dlg.GetDlgItem(1056)->GetWindowRect(&rb);
    s->GetWindowRect(&rs);
    EXPECT_LE(rb.right, rs.left + 2);
}

// A dialog may tie a plain window object to an up-down control: its arrows
// still step the control and name that object in the scroll message.
TEST_F(UiControls, SpinArrowsStepThroughAPlainTiedWindow)
{
    Item<CSpinButtonCtrl>(1189)->SetRange32(1, 10);
    Item<CSpinButtonCtrl>(1189)->SetPos(5);
    CWnd plain;
    ASSERT_TRUE(plain.SubclassDlgItem(1189, &dlg));
    const auto arrows = plain.m_hWnd->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    arrows[0]->click();   // up
    EXPECT_EQ(dlg.GetDlgItemTextString(1056), "6");
    arrows[1]->click();
    arrows[1]->click();
    EXPECT_EQ(dlg.GetDlgItemTextString(1056), "4");
    ASSERT_EQ(dlg.vscrolls.size(), 3u);
    EXPECT_EQ(dlg.vscrolls.back().code, static_cast<UINT>(SB_THUMBPOSITION));
    EXPECT_EQ(dlg.vscrolls.back().pos, 4u);
    EXPECT_EQ(reinterpret_cast<void*>(dlg.vscrolls.back().bar), static_cast<void*>(static_cast<CWnd*>(&plain)));
}

TEST_F(UiControls, ComboFromTemplateNotifiesUserChangesOnly)
{
    auto* c = Item<CComboBox>(1200);
    EXPECT_EQ(c->GetCount(), 3);
    EXPECT_EQ(c->GetCurSel(), CB_ERR);
    EXPECT_EQ(c->SetCurSel(2), 2);
    EXPECT_EQ(c->GetLBText(2), "三");
    EXPECT_EQ(dlg.comboChanges, 0);
    UiDriver::SelectCombo(dlg, 1200, 0);
    EXPECT_EQ(dlg.comboChanges, 1);
    EXPECT_EQ(c->GetCurSel(), 0);
    EXPECT_EQ(c->SetCurSel(-1), CB_ERR);
    EXPECT_EQ(c->GetCurSel(), CB_ERR);
}

TEST_F(UiControls, MouseOverPlainStaticsReachesTheDialogInClientCoordinates)
{
    CRect r;
    dlg.GetDlgItem(1064)->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    const QPoint inside(r.left + 5, r.top + 7);
    // The static lets the mouse through to the dialog.
    EXPECT_EQ(dlg.m_hWnd->childAt(inside), nullptr);
    CRect lr;
    dlg.GetDlgItem(1190)->GetWindowRect(&lr);
    dlg.ScreenToClient(&lr);
    EXPECT_EQ(dlg.m_hWnd->childAt(QPoint(lr.left + 1, lr.top + 1)), nullptr);

    const QPointF p(inside);
    QMouseEvent press(QEvent::MouseButtonPress, p, dlg.m_hWnd->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(dlg.m_hWnd, &press);
    QMouseEvent rpress(QEvent::MouseButtonPress, p, dlg.m_hWnd->mapToGlobal(p), Qt::RightButton, Qt::RightButton,
                       Qt::NoModifier);
    QApplication::sendEvent(dlg.m_hWnd, &rpress);
    ASSERT_EQ(dlg.mouse.size(), 2u);
    EXPECT_EQ(dlg.mouse[0].first, WM_LBUTTONDOWN);
    EXPECT_EQ(dlg.mouse[0].second, CPoint(r.left + 5, r.top + 7));
    EXPECT_EQ(dlg.mouse[1].first, WM_RBUTTONDOWN);

    // Capture.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    dlg.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &dlg);
    ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(UiControls, MessagesSentAndPostedGoThroughTheMap)
{
    EXPECT_EQ(dlg.SendMessage(WM_TEST_PING, 2, 3), 42);
    EXPECT_EQ(dlg.pings, 5);
    dlg.PostMessage(WM_TEST_PING, 1, 0);
    EXPECT_EQ(dlg.pings, 5);
    UiDriver::Pump();
    EXPECT_EQ(dlg.pings, 6);
    // A message without an entry falls to the default handling.
    EXPECT_EQ(dlg.SendMessage(WM_USER + 77), 0);
}

TEST_F(UiControls, VisibilityEnablingAndPlacement)
{
    CWnd* hidden = dlg.GetDlgItem(1057);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->IsWindowVisible());
    EXPECT_FALSE(hidden->ShowWindow(SW_SHOW));
    EXPECT_TRUE(hidden->IsWindowVisible());
    EXPECT_TRUE(hidden->ShowWindow(SW_HIDE));
    CWnd* e = dlg.GetDlgItem(1055);
    EXPECT_FALSE(e->EnableWindow(FALSE));
    EXPECT_FALSE(e->IsWindowEnabled());
    EXPECT_TRUE(e->EnableWindow(TRUE));
    e->MoveWindow(10, 20, 30, 40);
    CRect r;
    e->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(10, 20, 40, 60));
    CPoint pt(0, 0);
    e->ClientToScreen(&pt);
    dlg.ScreenToClient(&pt);
    EXPECT_EQ(pt, CPoint(10, 20));
    EXPECT_EQ(dlg.GetDlgItem(4242), nullptr);
    EXPECT_EQ(e->GetParent(), &dlg);
    EXPECT_EQ(e->GetDlgCtrlID(), 1055);
}

TEST(UiWindowless, AWindowObjectWithoutAWindow)
{
    CWnd w;
    EXPECT_EQ(w.GetSafeHwnd(), nullptr);
    EXPECT_EQ(w.GetDC(), nullptr);
    EXPECT_EQ(w.GetDlgItem(1), nullptr);
    EXPECT_FALSE(w.IsWindowVisible());
    w.Invalidate();
    w.UpdateWindow();
    w.SetWindowText("x");
    EXPECT_EQ(w.GetWindowTextString(), "");
    EXPECT_FALSE(w.DestroyWindow());
    CRect r(1, 2, 3, 4);
    w.GetClientRect(&r);
    EXPECT_TRUE(r.IsRectEmpty());
}

}  // namespace

namespace {

TEST_F(UiControls, BlackFrameStaticsShowTheirFrameAndWhatWasDrawn)
{
    CWnd* frame = dlg.GetDlgItem(1064);
    CRect r;
    frame->GetClientRect(&r);
    const QImage shown = frame->m_hWnd->grab().toImage();
    ASSERT_EQ(shown.width(), r.Width());
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(shown.pixel(r.Width() - 1, r.Height() - 1) & 0xFFFFFF, 0x000000u);
    EXPECT_NE(shown.pixel(5, 5) & 0xFFFFFF, 0x000000u);
    CDC* dc = frame->GetDC();
    dc->FillSolidRect(2, 2, 4, 4, RGB(0, 0, 255));
    frame->ReleaseDC(dc);
    const QImage after = frame->m_hWnd->grab().toImage();
    EXPECT_EQ(after.pixel(3, 3) & 0xFFFFFF, 0x0000FFu);
}

}  // namespace

namespace {

// The edges of edits as a desktop draws them, ring by ring from the outside:
// the client edge sunken (dark above and left, light below and right) and
// taking the place of the border; the modal frame raised, then a ring of the
// face colour, then the edit's own border when it has one. The bottom and
// right lines take the top-right and bottom-left corners.
TEST_F(UiControls, EditEdgesAreDrawnRingByRing)
{
    struct Ring {
        QRgb topLeft, bottomRight;
    };
    const struct {
        int id;
        DWORD exStyle;
        std::vector<Ring> rings;
    } cases[] = {
        {1058, WS_EX_CLIENTEDGE, {{0xA0A0A0, 0xFFFFFF}, {0x696969, 0xE3E3E3}}},
        {1059, WS_EX_DLGMODALFRAME, {{0xE3E3E3, 0x696969}, {0xFFFFFF, 0xA0A0A0}, {0xF0F0F0, 0xF0F0F0}, {0x646464, 0x646464}}},
        {1060, WS_EX_DLGMODALFRAME, {{0xE3E3E3, 0x696969}, {0xFFFFFF, 0xA0A0A0}, {0xF0F0F0, 0xF0F0F0}}},
    };
    EXPECT_EQ(dlg.GetDlgItem(1055)->GetExStyle(), 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CWnd* e = dlg.GetDlgItem(c.id);
        EXPECT_EQ(e->GetExStyle(), c.exStyle);
        const QImage shown = e->m_hWnd->grab().toImage();
        const int w = shown.width(), h = shown.height();
        ASSERT_EQ(w, 60);
        ASSERT_EQ(h, 21);
        const auto at = [&](int x, int y) { return shown.pixel(x, y) & 0xFFFFFF; };
        for (int k = 0; k < static_cast<int>(c.rings.size()); ++k) {
            SCOPED_TRACE(k);
            const Ring& r = c.rings[k];
            EXPECT_EQ(at(w / 2, k), r.topLeft);
            EXPECT_EQ(at(k, h / 2), r.topLeft);
            EXPECT_EQ(at(k, k), r.topLeft);
            EXPECT_EQ(at(w / 2, h - 1 - k), r.bottomRight);
            EXPECT_EQ(at(w - 1 - k, h / 2), r.bottomRight);
            EXPECT_EQ(at(w - 1 - k, k), r.bottomRight);
            EXPECT_EQ(at(k, h - 1 - k), r.bottomRight);
        }
        // Inside the edges: the edit's own background.
        const int in = static_cast<int>(c.rings.size());
        EXPECT_EQ(at(in, in), 0xFFFFFFu);
        EXPECT_EQ(at(w - 1 - in, h - 1 - in), 0xFFFFFFu);
    }
}


// A read-only edit shows the dialog's face where a field one types into shows
// white, whether its template or the program made it read-only (and white
// again once the program lets it be typed into). Typing still changes
// nothing in it, and its text can still be selected.
TEST_F(UiControls, ReadOnlyEditsShowTheDialogsFace)
{
    constexpr QRgb kWhite = 0xFFFFFF, kFace = 0xF0F0F0;
    const auto inside = [&](int id) {
        const QImage shown = dlg.GetDlgItem(id)->m_hWnd->grab().toImage();
        return shown.pixel(shown.width() / 2, shown.height() / 2) & 0xFFFFFF;
    };
    auto* typed = Item<CEdit>(1055);
    const struct {
        const char* name;
        int id;
        std::function<void()> change;
        QRgb inside;
    } cases[] = {
        {"editable", 1055, [] {}, kWhite},
        {"read-only template", 1061, [] {}, kFace},
        {"read-only with a client edge", 1062, [] {}, kFace},
        {"made read-only", 1055, [&] { typed->SetReadOnly(TRUE); }, kFace},
        {"made editable again", 1055, [&] { typed->SetReadOnly(FALSE); }, kWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(inside(c.id), c.inside);
    }

    auto* echo = Item<CEdit>(1061);
    echo->SetWindowText("12");
    QWidget* w = echo->m_hWnd;
    w->setFocus();
    for (const auto& [key, text] : {std::pair{Qt::Key_3, "3"}, std::pair{Qt::Key_Backspace, ""}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(w, &press);
    }
    EXPECT_EQ(echo->GetWindowTextString(), "12");
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(w, &selectAll);
    int a = -1, b = -1;
    echo->GetSel(a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
}

}  // namespace

namespace {

TEST_F(UiControls, ControlMessagesAsTheDialogsSendThem)
{
    EXPECT_EQ(dlg.SendDlgItemMessage(1066, TBM_SETRANGE, TRUE, MAKELPARAM(-5, 5)), 0);
    dlg.SendDlgItemMessage(1066, TBM_SETPOS, TRUE, -3);
    EXPECT_EQ(dlg.SendDlgItemMessage(1066, TBM_GETPOS), -3);
    EXPECT_EQ(dlg.SendDlgItemMessage(1066, TBM_GETRANGEMIN), -5);
    dlg.SendDlgItemMessage(1066, TBM_SETRANGEMIN, TRUE, -1);
    EXPECT_EQ(Item<CSliderCtrl>(1066)->GetPos(), -1);

    dlg.SendDlgItemMessage(1186, PBM_SETRANGE32, 0, 50);
    dlg.SendDlgItemMessage(1186, PBM_SETPOS, 70);
    EXPECT_EQ(dlg.SendDlgItemMessage(1186, PBM_GETPOS), 50);

    dlg.SendDlgItemMessage(1199, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("項目"));
    EXPECT_EQ(dlg.SendDlgItemMessage(1199, LB_GETCOUNT), 1);
    EXPECT_EQ(dlg.SendDlgItemMessage(1199, LB_INSERTSTRING, 3, reinterpret_cast<LPARAM>("x")), LB_ERR);
    EXPECT_EQ(dlg.SendDlgItemMessage(1199, LB_SETCURSEL, 0), 0);
    EXPECT_EQ(dlg.listChanges, 0);

    dlg.SendDlgItemMessage(1055, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("9"));
    EXPECT_EQ(dlg.editChanges, 1);
    char buf[4] = {};
    EXPECT_EQ(dlg.SendDlgItemMessage(1055, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf)), 1);
    EXPECT_STREQ(buf, "9");
}

// A dialog whose handlers pass their messages on to the framework's.
class CPassOnDlg : public CDialog {
public:
    CPassOnDlg() : CDialog(kControlsDlg) {}
    int downs = 0;
    int paints = 0;
    void OnLButtonDown(UINT flags, CPoint p)
    {
        ++downs;
        CDialog::OnLButtonDown(flags, p);
    }
    void OnPaint()
    {
        ++paints;
        CDialog::OnPaint();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPassOnDlg, CDialog)
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(UiPassOn, HandlersCanCallTheDefaultProcessing)
{
    CPassOnDlg dlg;
    ASSERT_TRUE(dlg.Create(kControlsDlg));
    EXPECT_EQ(dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4)), 0);
    EXPECT_EQ(dlg.downs, 1);
    dlg.Invalidate();
    dlg.UpdateWindow();
    EXPECT_EQ(dlg.paints, 1);
    EXPECT_TRUE(dlg.GetInvalidRect().IsRectEmpty());
    dlg.DestroyWindow();
}

}  // namespace

namespace {

// The drag of the effect dialogs: press on a preview static, capture, move,
// release; a modeless dialog that deletes itself when destroyed.
class CDragDlg : public CDialog {
public:
    explicit CDragDlg(std::vector<std::string>* log) : CDialog(kControlsDlg), m_log(log) {}
    std::vector<std::string>* m_log;
    void OnLButtonDown(UINT, CPoint p)
    {
        m_log->push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y));
        SetCapture();
    }
    void OnMouseMove(UINT flags, CPoint p)
    {
        if (GetCapture() == this)
            m_log->push_back("move " + std::to_string(p.x) + "," + std::to_string(p.y) +
                             ((flags & MK_LBUTTON) ? " held" : ""));
    }
    void OnLButtonUp(UINT, CPoint p)
    {
        if (GetCapture() != this)
            return;
        ReleaseCapture();
        m_log->push_back("up " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void OnDestroy() { m_log->push_back("destroy"); }
    void PostNcDestroy() override
    {
        m_log->push_back("gone");
        delete this;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDragDlg, CDialog)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST(UiDrag, DragOverAPreviewStaticInClientCoordinates)
{
    std::vector<std::string> log;
    auto* dlg = new CDragDlg(&log);
    ASSERT_TRUE(dlg->Create(kControlsDlg));
    dlg->ShowWindow(SW_SHOW);
    CRect r;
    dlg->GetDlgItem(1064)->GetWindowRect(&r);
    dlg->ScreenToClient(&r);
    UiDriver::MouseDown(*dlg, r.left + 2, r.top + 3);
    UiDriver::MouseMove(*dlg, r.left + 10, r.top + 3);
    UiDriver::MouseMove(*dlg, r.left - 20, r.top + 50);   // over another control: still the dialog's
    UiDriver::MouseUp(*dlg, r.left - 20, r.top + 50);
    UiDriver::MouseMove(*dlg, r.left + 1, r.top + 1);     // no capture: not logged
    const auto xy = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    EXPECT_EQ(log, (std::vector<std::string>{"down " + xy(r.left + 2, r.top + 3), "move " + xy(r.left + 10, r.top + 3) + " held",
                                             "move " + xy(r.left - 20, r.top + 50) + " held",
                                             "up " + xy(r.left - 20, r.top + 50)}));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    log.clear();
    dlg->DestroyWindow();   // deletes itself
    EXPECT_EQ(log, (std::vector<std::string>{"destroy", "gone"}));
}

}  // namespace
