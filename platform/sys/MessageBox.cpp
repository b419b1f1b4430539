#include "platform/sys/MessageBox.h"

#include "platform/sys/Resources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpacerItem>
#include <QPushButton>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr UINT kAppTitleId = 57344;

std::mutex g_mutex;
MessageBoxAnswerer g_answerer;
std::string g_title;   // empty: the string table's application title

QString Q(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

struct ButtonSpec {
    int id;
    const char* text;
    QMessageBox::ButtonRole role;
};

std::vector<ButtonSpec> ButtonsFor(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK", QMessageBox::AcceptRole}, {IDCANCEL, "キャンセル", QMessageBox::RejectRole}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "中止(&A)", QMessageBox::RejectRole},
                {IDRETRY, "再試行(&R)", QMessageBox::AcceptRole},
                {IDIGNORE, "無視(&I)", QMessageBox::AcceptRole}};
    case MB_YESNOCANCEL:
        return {{IDYES, "はい(&Y)", QMessageBox::YesRole},
                {IDNO, "いいえ(&N)", QMessageBox::NoRole},
                {IDCANCEL, "キャンセル", QMessageBox::RejectRole}};
    case MB_YESNO:
        return {{IDYES, "はい(&Y)", QMessageBox::YesRole}, {IDNO, "いいえ(&N)", QMessageBox::NoRole}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "再試行(&R)", QMessageBox::AcceptRole}, {IDCANCEL, "キャンセル", QMessageBox::RejectRole}};
    default:
        return {{IDOK, "OK", QMessageBox::AcceptRole}};
    }
}

QMessageBox::Icon IconFor(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A message box that never grows past the height of its screen's work area:
// a text too long for it (a list of skipped files, say) scrolls inside the
// box and the buttons stay below it, on the screen. A box that fits is left
// exactly as the toolkit lays it out.
class QzMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* e) override
    {
        QMessageBox::showEvent(e);   // sizes the box to its text and places it
        if (m_scroller || e->spontaneous())
            return;
        const int limit = TallestBox();
        if (limit <= 0 || height() <= limit)
            return;
        ScrollText(height() - limit);
        // Sized again for the scrolling text, then placed over the owner
        // again, which also keeps it inside the work area.
        QEvent relayout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &relayout);
        adjustPosition(parentWidget());
        setAttribute(Qt::WA_Moved, false);
    }

private:
    // The tallest the box itself may be: the work area less the window
    // manager's frame around it. The box's own frame is not known before it
    // is first shown, so the owner's stands in (without one, a title bar's).
    int TallestBox() const
    {
        const QScreen* s = screen();
        if (!s)
            return 0;
        int frame = 0;
        if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
            if (const QWindow* w = owner->windowHandle()) {
                const QMargins m = w->frameMargins();
                frame = m.top() + m.bottom();
            }
        if (frame <= 0)
            frame = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        return s->availableGeometry().height() - frame;
    }

    // Moves the text into a scrolling area `excess` pixels lower than the
    // text, in the text's place in the box. The text keeps its width; the
    // area is wider by the scroll bar unless the box is already as wide as
    // it may get.
    void ScrollText(int excess)
    {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const int index = grid && label ? grid->indexOf(label) : -1;
        if (index < 0)
            return;
        grid->activate();
        const QSize text = label->size();
        int row = 0, column = 0, rows = 1, columns = 1;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        const Qt::Alignment alignment = grid->itemAt(index)->alignment();
        grid->removeWidget(label);

        m_scroller = new QScrollArea(this);
        m_scroller->setFrameShape(QFrame::NoFrame);
        m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_scroller->setWidgetResizable(true);
        m_scroller->viewport()->setAutoFillBackground(false);
        m_scroller->setWidget(label);
        label->setAutoFillBackground(false);
        const int bar = m_scroller->verticalScrollBar()->sizeHint().width();
        // The toolkit's own limit on a box's width for this work area.
        const QRect area = screen()->availableGeometry();
        const int widest = area.width() <= 1024 ? area.width() : std::min(area.width() - 480, 1000);
        const int areaWidth = width() + bar <= widest ? text.width() + bar : text.width();
        m_scroller->setFixedSize(areaWidth, std::max(text.height() - excess, 3 * label->fontMetrics().lineSpacing()));
        grid->addWidget(m_scroller, row, column, rows, columns, alignment);
        m_scroller->show();   // the box is showing already: a new child is not shown with it
    }

    QScrollArea* m_scroller = nullptr;
};

int ShowRealBox(const std::string& text, const std::string& caption, UINT type)
{
    const std::vector<ButtonSpec> specs = ButtonsFor(type);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // No widgets to show a box on: tell the terminal and take the first button.
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return specs.front().id;
    }
    QzMessageBox box(IconFor(type), Q(caption), Q(text), QMessageBox::NoButton, QApplication::activeWindow());
    std::vector<std::pair<QPushButton*, int>> buttons;
    for (const ButtonSpec& spec : specs)
        buttons.emplace_back(box.addButton(QString::fromUtf8(spec.text), spec.role), spec.id);

    size_t def = (type & MB_DEFMASK) >> 8;
    if (def >= buttons.size())
        def = 0;
    box.setDefaultButton(buttons[def].first);
    // Escape: Cancel where there is one; otherwise the box picks the lone
    // button or the refusing one (No, Abort).
    for (const auto& b : buttons)
        if (b.second == IDCANCEL)
            box.setEscapeButton(b.first);

    // Wide enough for its whole title: a narrow box gets an elided caption.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int titleWidth = QFontMetrics(QApplication::font("QWorkspaceTitleBar")).horizontalAdvance(Q(caption));
        grid->addItem(new QSpacerItem(titleWidth + 160, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    for (const auto& b : buttons)
        if (b.first == clicked)
            return b.second;
    // Closed without a button: the most cautious answer the box offers.
    for (int id : {IDCANCEL, IDNO, IDABORT})
        for (const auto& b : buttons)
            if (b.second == id)
                return id;
    return specs.front().id;
}

} // namespace

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_answerer = std::move(answerer);
}

void SetMessageBoxTitle(const std::string& title)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_title = title;
}

std::string GetMessageBoxTitle()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_title.empty())
            return g_title;
    }
    std::string title = LoadResString(kAppTitleId);
    return title.empty() ? std::string("QuilloraStudio") : title;
}

int MessageBoxA(const std::string& text, const std::string& caption, UINT type)
{
    const std::string shown = caption.empty() ? GetMessageBoxTitle() : caption;
    MessageBoxAnswerer answerer;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        answerer = g_answerer;
    }
    if (answerer)
        return answerer(text, shown, type);
    return ShowRealBox(text, shown, type);
}

int AfxMessageBox(const std::string& text, UINT type)
{
    return MessageBoxA(text, std::string(), type);
}

int AfxMessageBox(UINT stringId, UINT type)
{
    return MessageBoxA(LoadResString(stringId), std::string(), type);
}
