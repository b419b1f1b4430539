/*
 * Puts the driver into effect by installing process-wide hooks. Each hook takes the next answer
 * from its own queue, which the Answer and On methods fill, and records what was opened. An empty
 * queue is reported as a test failure, except for message boxes, which fall back to a default
 * button. The hooks capture this, so the destructor clears them before it reports any answers left
 * unused. The static helpers reach controls through their widgets (m_hWnd) and send synthetic
 * mouse events. Press state is shared at file scope, so a drag keeps going to the widget that got
 * the press.
 */
#include "tests/support/UiDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSlider>
#include <gtest/gtest.h>

#include "platform/sys/Pump.h"

namespace {

int DefaultButton(UINT type)
{
    // Only the button-set bits count, so icon and default-button flags do not change the answer.
    // OK and OKCancel boxes fall to IDOK.
    switch (type & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
    }
}

QWidget* Widget(CWnd& dlg, int id)
{
    CWnd* c = dlg.GetDlgItem(id);
    // A missing control, or one without a widget, fails the test and gives null, so callers simply
    // stop.
    if (!c || !c->m_hWnd) {
        ADD_FAILURE() << "no control " << id << " in the dialog";
        return nullptr;
    }
    return c->m_hWnd;
}

// The control as a widget of class W, or a failure naming what it is not.
template <class W>
W* ControlAs(CWnd& dlg, int id, const char* kind)
{
    // qobject_cast of null is null, so a missing control reports both this failure and the one
    // from Widget.
    auto* w = qobject_cast<W*>(Widget(dlg, id));
    if (!w)
        ADD_FAILURE() << "control " << id << " is not " << kind;
    return w;
}

// QPointer becomes null if the pressed widget is destroyed during a drag. g_buttons holds the
// buttons kept down across calls, shared by all windows.
QPointer<QWidget> g_pressed;
Qt::MouseButtons g_buttons = Qt::NoButton;

void SendMouse(CWnd& wnd, int x, int y, QEvent::Type type, Qt::MouseButton button)
{
    QWidget* top = wnd.m_hWnd;
    if (!top) {
        ADD_FAILURE() << "the window has no widget";
        return;
    }
    // While a button is held, events go to the widget that got the press. Otherwise they go to the
    // deepest child under the point, or to the window itself.
    QWidget* target = g_pressed;
    if (!target) {
        target = top->childAt(x, y);
        if (!target)
            target = top;
    }
    // Converts through global coordinates so a child gets its own local position. A child at
    // (10,20) clicked at (15,25) sees (5,5).
    const QPoint global = top->mapToGlobal(QPoint(x, y));
    const QPointF local = target->mapFromGlobal(global);
    // Press events carry their own button in the held set and release events leave it out, so
    // g_buttons is updated before the event is built.
    if (type == QEvent::MouseButtonPress)
        g_buttons |= button;
    else if (type == QEvent::MouseButtonRelease)
        g_buttons &= ~Qt::MouseButtons(button);
    QMouseEvent e(type, local, QPointF(global), button, g_buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
    // The grab is taken after the press is delivered. It ends only once no button is held, so a
    // right press during a left drag keeps the same target.
    if (type == QEvent::MouseButtonPress)
        g_pressed = target;
    else if (type == QEvent::MouseButtonRelease && g_buttons == Qt::NoButton)
        g_pressed = nullptr;
}

// The next answer of a queue, taken from it; none when the queue is empty,
// which fails the test with `missing`.
template <class T>
std::optional<T> Next(std::deque<T>& queue, const std::string& missing)
{
    if (queue.empty()) {
        ADD_FAILURE() << missing;
        return std::nullopt;
    }
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

}  // namespace

UiDriver::UiDriver()
{
    SetModalDialogHook([this](CDialog& dlg) {
        // The id is recorded before the answer runs, so OpenedDialogs also lists dialogs that had
        // no answer; with no answer, nothing is done to the dialog here.
        const UINT id = dlg.GetTemplateId();
        m_opened.push_back(id);
        if (auto answer = Next(m_dialogs[id], "dialog " + std::to_string(id) + " opened without an answer; cancelled"))
            (*answer)(dlg);
    });
    SetFileDialogHook([this](const FileDialogRequest& req) -> std::optional<std::string> {
        // The request is recorded even when no answer is queued. The check runs before the path is
        // returned, and a nullopt path stands for Cancel.
        m_fileRequests.push_back(req);
        auto answer = Next(m_files, "file dialog opened without an answer; cancelled");
        if (!answer)
            return std::nullopt;
        auto& [path, check] = *answer;
        if (check)
            check(req);
        return path;
    });
    SetColorDialogHook([this](COLORREF initial) -> std::optional<COLORREF> {
        // The check sees the colour the dialog was opened with.
        auto answer = Next(m_colors, "colour dialog opened without an answer; cancelled");
        if (!answer)
            return std::nullopt;
        auto& [color, check] = *answer;
        if (check)
            check(initial);
        return color;
    });
    SetPrintDialogHook([this](const PrintDialogRequest& req) {
        // Every job records whether a dialog was shown. With no answer, false is returned, so
        // nothing prints.
        m_printDialogs.push_back(req.dialog);
        auto answer = Next(m_prints, "print job started without an answer; cancelled");
        return answer && (*answer)(req);
    });
    SetPrintPreviewHook([this](QPrintPreviewDialog& preview) {
        if (auto answer = Next(m_previews, "print preview opened without an answer; closed"))
            (*answer)(preview);
    });
    SetMessageBoxAnswerer([this](const std::string& text, const std::string& caption, UINT type) {
        // Never fails. Every box is recorded with the answer it got, queued or default.
        int answer = DefaultButton(type);
        if (!m_boxAnswers.empty()) {
            answer = m_boxAnswers.front();
            m_boxAnswers.pop_front();
        }
        m_boxes.push_back({text, caption, type, answer});
        return answer;
    });
}

UiDriver::~UiDriver()
{
    // Hooks are removed first so nothing triggered later can reach this object's members.
    SetModalDialogHook({});
    SetFileDialogHook({});
    SetColorDialogHook({});
    SetPrintDialogHook({});
    SetPrintPreviewHook({});
    SetMessageBoxAnswerer({});
    for (const auto& [id, answers] : m_dialogs)
        if (!answers.empty())
            ADD_FAILURE() << answers.size() << " answer(s) for dialog " << id << " never used";
    if (!m_files.empty())
        ADD_FAILURE() << m_files.size() << " file dialog answer(s) never used";
    if (!m_colors.empty())
        ADD_FAILURE() << m_colors.size() << " colour dialog answer(s) never used";
    if (!m_prints.empty())
        ADD_FAILURE() << m_prints.size() << " print answer(s) never used";
    if (!m_previews.empty())
        ADD_FAILURE() << m_previews.size() << " print preview answer(s) never used";
}

bool UiDriver::PressOKOrCancel(CDialog& dlg)
{
    PressOK(dlg);
    // A dialog whose OK handler rejects the input keeps its modal loop running; Cancel then closes
    // it and true is returned.
    const bool refused = dlg.IsModalRunning();
    if (refused)
        PressCancel(dlg);
    return refused;
}

void UiDriver::OnDialog(UINT templateId, DialogAnswer answer) { m_dialogs[templateId].push_back(std::move(answer)); }

void UiDriver::AnswerFileDialog(std::optional<std::string> path, std::function<void(const FileDialogRequest&)> check)
{
    m_files.emplace_back(std::move(path), std::move(check));
}

void UiDriver::AnswerColorDialog(std::optional<COLORREF> color, std::function<void(COLORREF)> check)
{
    m_colors.emplace_back(color, std::move(check));
}

void UiDriver::AnswerMessageBox(int button) { m_boxAnswers.push_back(button); }

void UiDriver::AnswerPrintDialog(PrintDialogHook answer) { m_prints.push_back(std::move(answer)); }

void UiDriver::OnPrintPreview(PrintPreviewHook answer) { m_previews.push_back(std::move(answer)); }

PrintDialogHook UiDriver::PrintToPdf(const std::string& path)
{
    // The hook copies path, so the caller's string may go before printing starts. Margins are
    // zero, in points, and true means print.
    return [path](const PrintDialogRequest& req) {
        req.printer->setOutputFormat(QPrinter::PdfFormat);
        req.printer->setOutputFileName(QString::fromStdString(path));
        req.printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        return true;
    };
}

std::vector<std::string> UiDriver::MessageTexts() const
{
    std::vector<std::string> texts;
    for (const Box& b : m_boxes)
        texts.push_back(b.text);
    return texts;
}

void UiDriver::Click(CWnd& dlg, int id)
{
    // Fails when ClickDlgButton finds no button with that id or finds it disabled.
    if (!ClickDlgButton(&dlg, id))
        ADD_FAILURE() << "no enabled button " << id << " to click";
}

void UiDriver::SetText(CWnd& dlg, int id, const std::string& text)
{
    auto* e = ControlAs<QLineEdit>(dlg, id, "an edit");
    if (!e)
        return;
    // As typed: select everything and type over it (textEdited -> EN_CHANGE).
    e->selectAll();
    e->insert(QString::fromUtf8(text.c_str()));
}

std::string UiDriver::Text(CWnd& dlg, int id) { return dlg.GetDlgItemTextString(id); }

void UiDriver::SetSliderPos(CWnd& dlg, int id, int pos)
{
    auto* s = ControlAs<QSlider>(dlg, id, "a slider");
    if (!s)
        return;
    // Repaints at once so the custom-draw handling runs, then pumps the notifications the change
    // queued.
    s->setValue(pos);
    s->repaint();
    Pump();
}

void UiDriver::SelectCombo(CWnd& dlg, int id, int index)
{
    auto* c = ControlAs<QComboBox>(dlg, id, "a combo box");
    if (!c)
        return;
    c->setCurrentIndex(index);
}

void UiDriver::SelectList(CWnd& dlg, int id, int index)
{
    auto* l = ControlAs<QListWidget>(dlg, id, "a list box");
    if (!l)
        return;
    // ClearAndSelect replaces any previous selection rather than adding to it.
    l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void UiDriver::ClickSliderAt(CWnd& dlg, int id, int x)
{
    QWidget* s = Widget(dlg, id);
    if (!s)
        return;
    // Press and release happen at x, halfway down the widget. They go straight to the slider and
    // leave the shared press state of MouseDown and MouseUp alone.
    const QPointF local(x, s->height() / 2.0);
    const QPointF global = s->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(s, &release);
}

void UiDriver::Pump()
{
    // Two passes, so work queued while the first pass runs gets handled as well.
    PumpMessages();
    PumpMessages();
}

void UiDriver::MouseDown(CWnd& wnd, int x, int y, bool right)
{
    SendMouse(wnd, x, y, QEvent::MouseButtonPress, right ? Qt::RightButton : Qt::LeftButton);
}

void UiDriver::MouseMove(CWnd& wnd, int x, int y) { SendMouse(wnd, x, y, QEvent::MouseMove, Qt::NoButton); }

void UiDriver::MouseUp(CWnd& wnd, int x, int y, bool right)
{
    SendMouse(wnd, x, y, QEvent::MouseButtonRelease, right ? Qt::RightButton : Qt::LeftButton);
}
