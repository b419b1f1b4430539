#include "platform/ui/Controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QRadioButton>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTimer>
#include <QVariant>
#include <algorithm>

#include "platform/ui/WndImpl.h"

namespace {

// Dynamic property names under which a template control's style, extended style and, for an
// up-down control, its buddy widget are kept on the widget itself.
const char* const kStyleProperty = "quilloraStyle";
const char* const kExStyleProperty = "quilloraExStyle";
const char* const kBuddyProperty = "quilloraBuddy";
// Nesting count of live ProgrammaticChange guards; while it is above zero the slider, combo and
// list box handlers send nothing to the parent.
int g_programmatic = 0;

// A slider that reports its redraws and the end of every mouse interaction.
class QzSlider : public QSlider {
public:
    using QSlider::QSlider;

protected:
    // The slider draws itself first, then the parent gets NM_CUSTOMDRAW on every repaint, so it
    // can draw over or follow the slider.
    void paintEvent(QPaintEvent* e) override
    {
        QSlider::paintEvent(e);
        if (CWnd* w = WndFromWidget(this))
            w->NotifyParent(NM_CUSTOMDRAW);
    }
    // Only a left press is remembered, so a release whose press this slider never saw sends
    // nothing.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            m_pressed = true;
        QSlider::mousePressEvent(e);
    }
    // The base handler runs first so the value has settled before the parent hears
    // NM_RELEASEDCAPTURE; clearing the flag makes one press give exactly one notice.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QSlider::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && m_pressed) {
            m_pressed = false;
            if (CWnd* w = WndFromWidget(this))
                w->NotifyParent(NM_RELEASEDCAPTURE);
        }
    }

private:
    bool m_pressed = false;
};

// A progress bar that long loops move at every step while no events are
// handled. The position the program sets is kept at once (GetPos reads it);
// the bar is drawn again only when its filled part gains or loses a pixel,
// and at most about sixty times a second. Reaching the end of the range is
// drawn at once; a position left undrawn is drawn as soon as events are
// handled again.
class QzProgress : public QProgressBar {
public:
    // Starts on a 0..100 range with no text; the single-shot timer performs a deferred draw of the
    // kept position when it fires.
    explicit QzProgress(QWidget* parent) : QProgressBar(parent)
    {
        setRange(0, 100);
        setValue(0);
        setTextVisible(false);
        m_later.setSingleShot(true);
        QObject::connect(&m_later, &QTimer::timeout, this, [this] { Draw(); });
    }

    // The position the program last set, which can run ahead of the bar's displayed value().
    int Pos() const { return m_pos; }

    // Clamps into the range, then takes one of three paths: nothing to draw, a deferred draw, or
    // an immediate one. Example with range 0..1000 on a 200-pixel bar: going from 500 to 502
    // leaves the filled width at 100 pixels, so only the timer is armed; going to 1000 draws at
    // once.
    void MoveTo(int v)
    {
        m_pos = std::clamp(v, minimum(), maximum());
        // The bar already shows this position, so any pending deferred draw is dropped.
        if (m_pos == value()) {
            m_later.stop();
            return;
        }
        // An unchanged filled width means nothing visible changes; the end of the range is left
        // out of this test so completion always paints at once.
        if (m_pos != maximum() && Filled(m_pos) == Filled(value())) {
            // Nothing on screen changes; the bar's own value catches up later.
            Later();
            return;
        }
        // Draws at once at the end of the range, on the very first draw, or when a whole frame has
        // passed since the last draw; otherwise the draw waits for the timer.
        if (m_pos == maximum() || !m_drawn.isValid() || m_drawn.elapsed() >= kFrameMs)
            Draw();
        else
            Later();
    }

    // An upper end below the lower one is raised to it, so the range is never inverted; the kept
    // position is clamped into the new range and drawn at once.
    void SetRangeAndDraw(int lower, int upper)
    {
        setRange(lower, std::max(lower, upper));
        m_pos = std::clamp(m_pos, minimum(), maximum());
        Draw();
    }

    // The number of completed draws, read through CProgressCtrl::Draws.
    int Draws() const { return m_draws; }

protected:
    // Counting paints lets Draw see whether setValue already repainted the bar.
    void paintEvent(QPaintEvent* e) override
    {
        ++m_paints;
        QProgressBar::paintEvent(e);
    }

private:
    // One frame in milliseconds; 1000 / 16 gives about 62 draws a second at most.
    static constexpr qint64 kFrameMs = 16;

    // The filled width in pixels at the widget's own width.
    int Filled(int v) const
    {
        // The product is formed in 64 bits so value times width cannot overflow for wide ranges,
        // and an empty range counts as full. Example: range 0..300, width 150, v = 100 gives 100 *
        // 150 / 300 = 50 pixels.
        const qint64 span = qint64(maximum()) - minimum();
        if (span <= 0)
            return width();
        return static_cast<int>((qint64(v) - minimum()) * width() / span);
    }

    // Arms the timer only once; while one is pending a newer position simply waits for it. The
    // delay is what remains of the frame since the last draw, and zero before any draw.
    void Later()
    {
        if (m_later.isActive())
            return;
        const qint64 waited = m_drawn.isValid() ? m_drawn.elapsed() : kFrameMs;
        m_later.start(static_cast<int>(std::max<qint64>(0, kFrameMs - waited)));
    }

    // Pushes the kept position into the bar. When setValue did not repaint because the look was
    // unchanged, repaint() paints synchronously, since a long loop handles no events. Restarting
    // m_drawn begins the next frame.
    void Draw()
    {
        m_later.stop();
        const int paints = m_paints;
        setValue(m_pos);          // repaints by itself when its look changes
        if (m_paints == paints)
            repaint();
        m_drawn.start();
        ++m_draws;
    }

    int m_pos = 0;
    int m_paints = 0;
    int m_draws = 0;
    // Time of the last draw; it stays invalid until the first draw, and Later then counts a full
    // frame as already waited.
    QElapsedTimer m_drawn;
    QTimer m_later;
};

// The rows of a list box: as tall as the whole line of the font they are
// drawn in (the taller fonts a row's text falls back to included), with a
// pixel clear above and below. Underscores and descenders sit at the very
// bottom of a font's line: in a row no taller than the line they land on the
// row's last pixel, against the next row's text and selection, and under the
// focus frame, and a name like "IMG_0001.jpg" reads "IMG 0001.jpg".
class QzListRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The clear pixel added above and below each row.
    static constexpr int kMargin = 1;

    // Takes the larger of the style's hint and the font's line spacing, then adds the margin on
    // both sides; a hint of 16 with a spacing of 18 gives a row of 20.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), QFontMetrics(option.font).lineSpacing()) + 2 * kMargin);
        return size;
    }
};

// An up-down control: two arrow buttons, a range and a position.
// A group box drawn the classic way: the frame's top edge runs through the
// middle of the title (which is cleared behind its text), so the controls
// placed just below the title in a template stay clear of the frame.
class QzGroupBox : public QGroupBox {
public:
    QzGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

protected:
    // Paints the whole box itself; none of QGroupBox's own drawing is used.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QFontMetrics fm(font());
        // The frame's top edge runs at half the font height, through the title's middle.
        const int lineY = fm.height() / 2;
        const QColor dark = palette().color(QPalette::Mid);
        const QColor light = palette().color(QPalette::Light);
        // A dark rectangle and a light one shifted a pixel down and right together make an etched
        // line.
        const QRect frame(0, lineY, width() - 1, height() - lineY - 1);
        p.setPen(dark);
        p.drawRect(frame.adjusted(0, 0, -1, -1));
        p.setPen(light);
        p.drawRect(frame.adjusted(1, 1, 0, 0));
        const QString text = title();
        if (!text.isEmpty()) {
            const int textWidth = fm.horizontalAdvance(text);
            // The title area starts 8 pixels in and is 4 pixels wider than the text; filling it
            // with the window colour hides the frame line behind the title, and the text is drawn
            // 2 pixels inside it.
            const QRect textRect(8, 0, textWidth + 4, fm.height());
            p.fillRect(textRect, palette().color(QPalette::Window));
            p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
            p.drawText(textRect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }
};

// The colours of a desktop's three-dimensional edges. The face is also the
// colour dialogs are painted in.
const QColor kEdgeFace(0xF0, 0xF0, 0xF0);
const QColor kEdgeLight(0xE3, 0xE3, 0xE3);
const QColor kEdgeHighlight(0xFF, 0xFF, 0xFF);
const QColor kEdgeShadow(0xA0, 0xA0, 0xA0);
const QColor kEdgeDarkShadow(0x69, 0x69, 0x69);
const QColor kWindowFrame(0x64, 0x64, 0x64);

// One ring of an edge, one pixel wide: the top and left lines in one colour,
// the bottom and right lines (which take the top-right and bottom-left
// corners) in the other.
void PaintEdgeRing(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    // An empty rectangle draws nothing.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // The top and left lines stop a pixel short, so the bottom and right lines own the corners the
    // two colours share.
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

// The width of the edges of a control, each side.
int EdgeWidth(DWORD exStyle, DWORD style)
{
    // Example: a modal frame with a client edge gives 3 + 2 = 5 pixels a side; WS_BORDER counts
    // only when there is no client edge.
    int width = 0;
    if (exStyle & WS_EX_DLGMODALFRAME)
        width += 3;
    if (exStyle & WS_EX_CLIENTEDGE)
        width += 2;
    else if (style & WS_BORDER)
        width += 1;
    return width;
}

// The edges from the outside in: the modal frame (a raised edge and a ring of
// the face colour), the sunken client edge, and, without a client edge, the
// control's own one-pixel border.
void PaintEdges(QPainter& p, QRect r, DWORD exStyle, DWORD style)
{
    // Every ring shrinks the rectangle by a pixel on each side, so the rings drawn match
    // EdgeWidth: three for the modal frame, two for the client edge, one for the border.
    if (exStyle & WS_EX_DLGMODALFRAME) {
        PaintEdgeRing(p, r, kEdgeLight, kEdgeDarkShadow);
        r.adjust(1, 1, -1, -1);
        PaintEdgeRing(p, r, kEdgeHighlight, kEdgeShadow);
        r.adjust(1, 1, -1, -1);
        PaintEdgeRing(p, r, kEdgeFace, kEdgeFace);
        r.adjust(1, 1, -1, -1);
    }
    if (exStyle & WS_EX_CLIENTEDGE) {
        PaintEdgeRing(p, r, kEdgeShadow, kEdgeHighlight);
        r.adjust(1, 1, -1, -1);
        PaintEdgeRing(p, r, kEdgeDarkShadow, kEdgeLight);
    } else if (style & WS_BORDER) {
        PaintEdgeRing(p, r, kWindowFrame, kWindowFrame);
    }
}

// An edit control. The edges its template asks for are drawn as a desktop
// draws them instead of the style's own frame, and the text keeps inside
// them. A read-only edit shows the dialog's face colour instead of the white
// of a field one types into, however it became read-only (its template or
// the program later); it stays selectable.
class QzEdit : public QLineEdit {
public:
    // Saves the editable base brush of every colour group before anything changes it, so
    // changeEvent can bring it back. With a modal frame or client edge the style's own frame is
    // turned off and the text is inset by the edge width; a plain WS_BORDER alone keeps the
    // style's frame.
    QzEdit(const QString& text, QWidget* parent, DWORD exStyle, DWORD style)
        : QLineEdit(text, parent), m_exStyle(exStyle), m_style(style)
    {
        for (int g = 0; g < QPalette::NColorGroups; ++g)
            m_base[g] = palette().brush(static_cast<QPalette::ColorGroup>(g), QPalette::Base);
        if (m_exStyle & (WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE)) {
            setFrame(false);
            const int inset = EdgeWidth(exStyle, style);
            setTextMargins(inset, inset, inset, inset);
        }
    }

protected:
    // Runs on every read-only change, whether from the template or later from SetReadOnly, and
    // sets each group's base brush to the face colour or back to the saved one.
    void changeEvent(QEvent* e) override
    {
        QLineEdit::changeEvent(e);
        if (e->type() != QEvent::ReadOnlyChange)
            return;
        QPalette p = palette();
        for (int g = 0; g < QPalette::NColorGroups; ++g)
            p.setBrush(static_cast<QPalette::ColorGroup>(g), QPalette::Base,
                       isReadOnly() ? QBrush(kEdgeFace) : m_base[g]);
        setPalette(p);
    }

    // The edges are painted after the field so they lie over its outer pixels.
    void paintEvent(QPaintEvent* e) override
    {
        QLineEdit::paintEvent(e);
        if (m_exStyle & (WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE)) {
            QPainter p(this);
            PaintEdges(p, rect(), m_exStyle, m_style);
        }
    }

private:
    DWORD m_exStyle;
    DWORD m_style;
    // One saved brush per colour group, indexed by the group's value.
    QBrush m_base[QPalette::NColorGroups];   // the white of an editable field
};

// An up-down control: two auto-repeating arrow buttons stacked half and half, plus plain range and
// position fields. The default range runs from 100 down to 0.
class QzSpin : public QWidget {
public:
    explicit QzSpin(QWidget* parent) : QWidget(parent)
    {
        m_up = new QToolButton(this);
        m_down = new QToolButton(this);
        m_up->setArrowType(Qt::UpArrow);
        m_down->setArrowType(Qt::DownArrow);
        m_up->setAutoRepeat(true);
        m_down->setAutoRepeat(true);
        QObject::connect(m_up, &QToolButton::clicked, this, [this] { Arrow(true); });
        QObject::connect(m_down, &QToolButton::clicked, this, [this] { Arrow(false); });
    }
    // The two ends may come in either order; ClampSpin orders them, and Step moves toward upper
    // for the up arrow.
    int lower = 100, upper = 0, pos = 0;
    QToolButton* m_up;
    QToolButton* m_down;

    // An arrow steps the control through whatever object the dialog tied to
    // it, which need not be a CSpinButtonCtrl (a plain CWnd, for one).
    void Arrow(bool up);

protected:
    // The down button takes the odd pixel: a height of 21 gives 10 for the up button and 11 for
    // the down one.
    void resizeEvent(QResizeEvent*) override
    {
        const int h = height() / 2;
        m_up->setGeometry(0, 0, width(), h);
        m_down->setGeometry(0, h, width(), height() - h);
    }
};

// Found by dynamic_cast, as these classes declare no Q_OBJECT for qobject_cast to use; null for a
// missing object, a missing widget or another class.
QzProgress* ProgressOf(const CWnd* w) { return w && w->m_hWnd ? dynamic_cast<QzProgress*>(w->m_hWnd) : nullptr; }

QzSpin* SpinOf(const CWnd* w) { return w && w->m_hWnd ? dynamic_cast<QzSpin*>(w->m_hWnd) : nullptr; }

// Installed on the buddy widget under UDS_ARROWKEYS: the Up and Down keys step the spin control
// and are consumed, every other event passes on.
class SpinKeys : public QObject {
public:
    SpinKeys(QObject* parent, QzSpin* spin) : QObject(parent), m_spin(spin) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && m_spin) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
                m_spin->Arrow(k->key() == Qt::Key_Up);
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }
    // A QPointer becomes null if the spin widget is deleted, so a filter that outlives it ignores
    // the keys.
    QPointer<QzSpin> m_spin;
};

// Casts the object's widget to a Qt class; null for a missing object, a missing widget or a widget
// of another class.
template <class T>
T* W(const CWnd* w)
{
    return w && w->m_hWnd ? qobject_cast<T*>(w->m_hWnd) : nullptr;
}

// Sends the code to the parent as a command from the object tied to the widget; a widget with no
// tied object sends nothing.
void NotifyCommandOf(QWidget* widget, int code)
{
    if (CWnd* w = WndFromWidget(widget))
        w->NotifyParentCommand(code);
}

// Accepts surrounding spaces and thousands separators, so " 1,024 " reads as 1024; ok turns false
// for any other text that is not a whole number.
int ParseInt(const std::string& s, bool* ok)
{
    QString q = ToQ(s).trimmed();
    q.remove(QLatin1Char(','));
    return q.toInt(ok);
}


}  // namespace

// Guards nest: each construction raises the count, each destruction lowers it, and Active holds
// while any guard is alive.
ProgrammaticChange::ProgrammaticChange() { ++g_programmatic; }
ProgrammaticChange::~ProgrammaticChange() { --g_programmatic; }
bool ProgrammaticChange::Active() { return g_programmatic > 0; }

// Zero for a null widget or one without the property, as an invalid QVariant converts to 0.
DWORD ControlStyle(const QWidget* w)
{
    return w ? w->property(kStyleProperty).toUInt() : 0;
}

DWORD ControlExStyle(const QWidget* w)
{
    return w ? w->property(kExStyleProperty).toUInt() : 0;
}

// Finds the radio buttons of a button's group the way a template groups them: among the parent's
// template controls in child order, the group starts at the nearest control at or before the
// button with WS_GROUP, or the first control, and ends before the next one with WS_GROUP. Controls
// other than radio buttons in that span are skipped; a button with no parent or not made from a
// template gives an empty list.
std::vector<QWidget*> RadioGroupOf(QWidget* button)
{
    std::vector<QWidget*> result;
    QWidget* parent = button ? button->parentWidget() : nullptr;
    if (!parent)
        return result;
    std::vector<QWidget*> controls;
    // Only children carrying the style property were made from a template; other children are
    // ignored.
    for (QObject* o : parent->children())
        if (o->isWidgetType() && o->property(kStyleProperty).isValid())
            controls.push_back(static_cast<QWidget*>(o));
    auto it = std::find(controls.begin(), controls.end(), button);
    if (it == controls.end())
        return result;
    size_t i = static_cast<size_t>(it - controls.begin());
    size_t first = i;
    // A button that has WS_GROUP itself starts its own group.
    while (first > 0 && !(ControlStyle(controls[first]) & WS_GROUP))
        --first;
    for (size_t k = first; k < controls.size(); ++k) {
        if (k > first && (ControlStyle(controls[k]) & WS_GROUP))
            break;
        if (qobject_cast<QRadioButton*>(controls[k]))
            result.push_back(controls[k]);
    }
    return result;
}

// Makes one template item: the widget, placed in pixels converted from dialog units and parented
// to the dialog's widget, and the matching control object, which is moved into owned so the
// returned pointer lives as long as that list holds it. previous is the control made just before,
// the buddy of an auto-buddy up-down control.
CWnd* CreateTemplateControl(const DlgItemTemplate& item, CWnd* dialog, CWnd* previous,
                            std::vector<std::unique_ptr<CWnd>>& owned)
{
    QWidget* parent = dialog->m_hWnd;
    const int x = DluToPixelX(item.x), y = DluToPixelY(item.y);
    const int cx = DluToPixelX(item.cx), cy = DluToPixelY(item.cy);
    // A null template text becomes an empty one.
    const QString text = QString::fromUtf8(item.text ? item.text : "");
    const DWORD style = item.style;
    std::unique_ptr<CWnd> obj;
    QWidget* w = nullptr;
    // Set for items that let clicks fall through to the controls beneath them.
    bool mouseTransparent = false;

    switch (item.kind) {
    case DLG_LTEXT:
    case DLG_CTEXT:
    case DLG_RTEXT: {
        auto* l = new QLabel(text, parent);
        l->setWordWrap(true);
        Qt::Alignment a = Qt::AlignTop | (item.kind == DLG_CTEXT ? Qt::AlignHCenter
                                          : item.kind == DLG_RTEXT ? Qt::AlignRight
                                                                   : Qt::AlignLeft);
        l->setAlignment(a);
        w = l;
        obj = std::make_unique<CStatic>();
        // Without SS_NOTIFY a static takes no mouse input at all.
        mouseTransparent = !(style & SS_NOTIFY);
        break;
    }
    case DLG_FRAME: {
        w = new QzPlainWidget(parent);
        obj = std::make_unique<CStatic>();
        obj->SetBackingStyle(0xF0F0F0, true);
        mouseTransparent = !(style & SS_NOTIFY);
        break;
    }
    case DLG_GROUPBOX: {
        w = new QzGroupBox(text, parent);
        obj = std::make_unique<CButton>();
        mouseTransparent = true;
        break;
    }
    case DLG_PUSHBUTTON:
    case DLG_DEFPUSHBUTTON: {
        auto* b = new QPushButton(text, parent);
        // With autoDefault off, only a DLG_DEFPUSHBUTTON is a default button and focus does not
        // make another one default.
        b->setAutoDefault(false);
        b->setDefault(item.kind == DLG_DEFPUSHBUTTON);
        // clicked comes from a user's click and from click(), not from setChecked, so BN_CLICKED
        // follows actions only.
        QObject::connect(b, &QPushButton::clicked, b, [b] { NotifyCommandOf(b, BN_CLICKED); });
        w = b;
        obj = std::make_unique<CButton>();
        break;
    }
    case DLG_CHECKBOX: {
        auto* b = new QCheckBox(text, parent);
        QObject::connect(b, &QCheckBox::clicked, b, [b] { NotifyCommandOf(b, BN_CLICKED); });
        w = b;
        obj = std::make_unique<CButton>();
        break;
    }
    case DLG_RADIO: {
        auto* b = new QRadioButton(text, parent);
        // Qt's own exclusivity would join every radio button of the same parent; instead the
        // handler unchecks only the others of the template group, checks this one and then
        // notifies.
        b->setAutoExclusive(false);
        QObject::connect(b, &QRadioButton::clicked, b, [b] {
            for (QWidget* o : RadioGroupOf(b))
                if (o != b)
                    static_cast<QRadioButton*>(o)->setChecked(false);
            b->setChecked(true);
            NotifyCommandOf(b, BN_CLICKED);
        });
        w = b;
        obj = std::make_unique<CButton>();
        break;
    }
    case DLG_EDIT: {
        auto* e = new QzEdit(text, parent, item.exStyle, style);
        // A read-only template edit gets the face colour through QzEdit's change handler.
        e->setReadOnly(style & ES_READONLY);
        if (style & ES_RIGHT)
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        else if (style & ES_CENTER)
            e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        if (style & ES_NUMBER)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        // textEdited fires for typing but not for setText, so EN_CHANGE comes from the user only.
        QObject::connect(e, &QLineEdit::textEdited, e, [e] { NotifyCommandOf(e, EN_CHANGE); });
        w = e;
        obj = std::make_unique<CEdit>();
        break;
    }
    case DLG_SLIDER: {
        auto* s = new QzSlider((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        s->setRange(0, 100);
        s->setValue(0);
        s->setPageStep(20);   // a fifth of the range, as the common control
        s->setSingleStep(1);
        // TBS_BOTH wins over TBS_TOP, and TBS_NOTICKS, tested afterwards, turns ticks off whatever
        // else is set.
        if (style & TBS_AUTOTICKS)
            s->setTickPosition((style & TBS_BOTH) ? QSlider::TicksBothSides
                               : (style & TBS_TOP) ? QSlider::TicksAbove
                                                   : QSlider::TicksBelow);
        if (style & TBS_NOTICKS)
            s->setTickPosition(QSlider::NoTicks);
        // A value change made by the user reaches the parent as WM_VSCROLL or WM_HSCROLL by
        // orientation, with SB_THUMBTRACK and the value, and lParam naming the tied object;
        // changes under ProgrammaticChange, as from SetPos and SetRange, send nothing.
        QObject::connect(s, &QSlider::valueChanged, s, [s](int value) {
            if (ProgrammaticChange::Active())
                return;
            if (CWnd* cw = WndFromWidget(s))
                if (CWnd* p = cw->GetParent())
                    p->SendMessage(s->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL,
                                   MAKEWPARAM(SB_THUMBTRACK, static_cast<UINT>(value)), reinterpret_cast<LPARAM>(cw));
        });
        w = s;
        obj = std::make_unique<CSliderCtrl>();
        break;
    }
    case DLG_PROGRESS: {
        w = new QzProgress(parent);
        obj = std::make_unique<CProgressCtrl>();
        break;
    }
    case DLG_SPIN: {
        auto* s = new QzSpin(parent);
        w = s;
        obj = std::make_unique<CSpinButtonCtrl>();
        break;
    }
    case DLG_COMBO: {
        auto* c = new QComboBox(parent);
        // The low two bits of the style hold the combo's type; the drop-down and simple types take
        // typed text.
        c->setEditable((style & 0x3) == CBS_DROPDOWN || (style & 0x3) == CBS_SIMPLE);
        if (item.items) {
            // The template's items come separated by newlines and are sorted first under CBS_SORT.
            QStringList list = QString::fromUtf8(item.items).split(QLatin1Char('\n'));
            if (style & CBS_SORT)
                list.sort();
            c->addItems(list);
        }
        // Starts with no selection even when items were added; this runs before the handler is
        // connected, so no notice is sent.
        c->setCurrentIndex(-1);
        // currentIndexChanged fires for both user picks and program changes; the guard check keeps
        // only the user's.
        QObject::connect(c, &QComboBox::currentIndexChanged, c, [c](int) {
            if (!ProgrammaticChange::Active())
                NotifyCommandOf(c, CBN_SELCHANGE);
        });
        w = c;
        obj = std::make_unique<CComboBox>();
        break;
    }
    case DLG_LISTBOX: {
        auto* l = new QListWidget(parent);
        // Rows use the margin delegate, and at most one row is selected.
        l->setItemDelegate(new QzListRows(l));
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setSortingEnabled(false);
        if (item.items) {
            QStringList list = QString::fromUtf8(item.items).split(QLatin1Char('\n'));
            if (style & LBS_SORT)
                list.sort();
            l->addItems(list);
        }
        // Without LBS_NOTIFY the list box sends no notifications at all.
        if (style & LBS_NOTIFY) {
            QObject::connect(l, &QListWidget::itemSelectionChanged, l, [l] {
                if (!ProgrammaticChange::Active())
                    NotifyCommandOf(l, LBN_SELCHANGE);
            });
            QObject::connect(l, &QListWidget::itemDoubleClicked, l, [l] { NotifyCommandOf(l, LBN_DBLCLK); });
        }
        w = l;
        obj = std::make_unique<CListBox>();
        break;
    }
    case DLG_CUSTOM:
    default:
        // Custom and unknown kinds get a plain widget and a base CWnd.
        w = new QzPlainWidget(parent);
        obj = std::make_unique<CWnd>();
        break;
    }

    int gx = x, gy = y, gw = cx, gh = cy;
    // A combo's widget is at most 14 dialog units tall, whatever height the template gives.
    if (item.kind == DLG_COMBO)
        gh = std::min(cy, DluToPixelY(14));
    w->setGeometry(gx, gy, gw, gh);
    // Controls are opaque, as the system's child windows are: a control that
    // repaints (a slider moved, a preview drawn into a static) does not make
    // the dialog paint the area beneath it. Group boxes stay see-through.
    if (item.kind == DLG_FRAME || item.kind == DLG_CUSTOM)
        w->setAttribute(Qt::WA_OpaquePaintEvent, true);
    else if (item.kind != DLG_GROUPBOX)
        w->setAutoFillBackground(true);
    // WS_CHILD is always added to the stored style; ControlStyle and RadioGroupOf read these
    // properties later.
    w->setProperty(kStyleProperty, static_cast<uint>(style | WS_CHILD));
    w->setProperty(kExStyleProperty, static_cast<uint>(item.exStyle));
    if (mouseTransparent)
        w->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    if (style & WS_DISABLED)
        w->setEnabled(false);

    CWnd* raw = obj.get();
    raw->SetBackingStyle(item.kind == DLG_FRAME ? 0xF0F0F0 : 0xF0F0F0, item.kind == DLG_FRAME);
    // Tie object and widget (the widget belongs to the dialog's widget).
    raw->AttachWidget(w, dialog, static_cast<UINT>(item.id), style | WS_CHILD, false);

    // UDS_AUTOBUDDY ties the up-down control to the control made just before it; SetBuddy needs
    // the spin widget, so it runs after AttachWidget.
    if (item.kind == DLG_SPIN && (style & UDS_AUTOBUDDY) && previous)
        static_cast<CSpinButtonCtrl*>(raw)->SetBuddy(previous);
    // CTL_HIDDEN leaves the control hidden; every other control is shown.
    if (!(style & CTL_HIDDEN))
        w->show();
    else
        w->hide();
    owned.push_back(std::move(obj));
    return raw;
}

// ---- CButton ---------------------------------------------------------------

int CButton::GetCheck() const
{
    // A missing or non-button widget reads as unchecked.
    auto* b = W<QAbstractButton>(this);
    return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck)
{
    // Any value other than BST_UNCHECKED checks the button; the guard marks the change as the
    // program's.
    if (auto* b = W<QAbstractButton>(this)) {
        ProgrammaticChange guard;
        b->setChecked(nCheck != BST_UNCHECKED);
    }
}

// Clicks a dialog's button as the user would, so its signals and BN_CLICKED follow; FALSE when the
// id names no button or the button is disabled.
BOOL ClickDlgButton(CWnd* dialog, int nID)
{
    CWnd* c = dialog ? dialog->GetDlgItem(nID) : nullptr;
    auto* b = W<QAbstractButton>(c);
    if (!b || !b->isEnabled())
        return FALSE;
    b->click();
    return TRUE;
}

// ---- CEdit -----------------------------------------------------------------

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    (void)bNoScroll;
    auto* e = W<QLineEdit>(this);
    if (!e)
        return;
    // A start of -1 drops the selection and leaves the text alone.
    if (nStartChar == -1) {
        e->deselect();
        return;
    }
    // An end past the text or negative means the end of the text, and reversed ends are swapped.
    // Example with 5 characters: SetSel(4, 1) selects 1..4, SetSel(2, -1) selects from 2 to the
    // end.
    const int len = static_cast<int>(e->text().size());
    int end = (nEndChar < 0 || nEndChar > len) ? len : nEndChar;
    int start = std::min(std::max(0, nStartChar), len);
    if (end < start)
        std::swap(start, end);
    e->setSelection(start, end - start);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    // Without a selection both ends give the cursor position; without a widget both are 0.
    nStartChar = nEndChar = 0;
    if (auto* e = W<QLineEdit>(this)) {
        if (e->hasSelectedText()) {
            nStartChar = e->selectionStart();
            nEndChar = e->selectionEnd();
        } else {
            nStartChar = nEndChar = e->cursorPosition();
        }
    }
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    auto* e = W<QLineEdit>(this);
    if (!e)
        return FALSE;
    e->setReadOnly(bReadOnly != FALSE);
    return TRUE;
}

void CEdit::SetLimitText(UINT nMax)
{
    // Zero means 32767 characters; larger values are held to the largest int.
    if (auto* e = W<QLineEdit>(this))
        e->setMaxLength(nMax == 0 ? 32767 : static_cast<int>(std::min<UINT>(nMax, 0x7FFFFFFF)));
}

// ---- CSliderCtrl -------------------------------------------------------------

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    (void)bRedraw;
    if (auto* s = W<QSlider>(this)) {
        ProgrammaticChange guard;
        // An inverted range collapses to nMin; Qt moves the value into the new range, and the
        // guard keeps that move from reaching the parent.
        s->setRange(nMin, std::max(nMin, nMax));
        s->update();
    }
}

// Each keeps the other end by reading it back from the widget.
void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw) { SetRange(nMin, GetRangeMax(), bRedraw); }
void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw) { SetRange(GetRangeMin(), nMax, bRedraw); }

void CSliderCtrl::GetRange(int& nMin, int& nMax) const
{
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}

int CSliderCtrl::GetRangeMin() const
{
    auto* s = W<QSlider>(this);
    return s ? s->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const
{
    auto* s = W<QSlider>(this);
    return s ? s->maximum() : 0;
}

void CSliderCtrl::SetPos(int nPos)
{
    if (auto* s = W<QSlider>(this)) {
        ProgrammaticChange guard;
        // Qt clamps the position into the range.
        s->setValue(nPos);
        s->update();
    }
}

int CSliderCtrl::GetPos() const
{
    auto* s = W<QSlider>(this);
    return s ? s->value() : 0;
}

void CSliderCtrl::SetTicFreq(int nFreq)
{
    if (auto* s = W<QSlider>(this))
        s->setTickInterval(nFreq);
}

int CSliderCtrl::SetPageSize(int nSize)
{
    auto* s = W<QSlider>(this);
    if (!s)
        return 0;
    // Returns the previous step, or 0 without a slider.
    int old = s->pageStep();
    s->setPageStep(nSize);
    return old;
}

int CSliderCtrl::SetLineSize(int nSize)
{
    auto* s = W<QSlider>(this);
    if (!s)
        return 0;
    int old = s->singleStep();
    s->setSingleStep(nSize);
    return old;
}

// ---- CProgressCtrl -------------------------------------------------------------

void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    if (auto* p = ProgressOf(this))
        p->SetRangeAndDraw(nLower, nUpper);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    auto* p = ProgressOf(this);
    nLower = p ? p->minimum() : 0;
    nUpper = p ? p->maximum() : 0;
}

// Returns the previous kept position, which may differ from what the bar shows.
int CProgressCtrl::SetPos(int nPos)
{
    auto* p = ProgressOf(this);
    if (!p)
        return 0;
    const int old = p->Pos();
    p->MoveTo(nPos);
    return old;
}

int CProgressCtrl::GetPos() const
{
    auto* p = ProgressOf(this);
    return p ? p->Pos() : 0;
}

int CProgressCtrl::Draws() const
{
    auto* p = ProgressOf(this);
    return p ? p->Draws() : 0;
}

// The step lives in the control object, not in the widget; the previous one is returned.
int CProgressCtrl::SetStep(int nStep)
{
    int old = m_nStep;
    m_nStep = nStep;
    return old;
}

// Goes through SetPos, so MoveTo's clamping and drawing rules apply.
int CProgressCtrl::StepIt() { return SetPos(GetPos() + m_nStep); }

// ---- CSpinButtonCtrl ---------------------------------------------------------------

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    // The ends are stored as given, even inverted; the position is not clamped again here.
    if (QzSpin* s = SpinOf(this)) {
        s->lower = nLower;
        s->upper = nUpper;
    }
}

void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const
{
    QzSpin* s = SpinOf(this);
    nLower = s ? s->lower : 0;
    nUpper = s ? s->upper : 0;
}

// Orders the ends so an inverted range clamps too: range 100..0 and a value of 150 gives 100.
static int ClampSpin(const QzSpin* s, int v)
{
    const int lo = std::min(s->lower, s->upper), hi = std::max(s->lower, s->upper);
    return std::clamp(v, lo, hi);
}

// The old position comes from GetPos, which may first read the buddy's text. Under UDS_SETBUDDYINT
// the buddy then shows the clamped number.
int CSpinButtonCtrl::SetPos(int nPos)
{
    QzSpin* s = SpinOf(this);
    if (!s)
        return 0;
    const int old = GetPos();
    s->pos = ClampSpin(s, nPos);
    if ((m_dwStyle & UDS_SETBUDDYINT) && GetBuddy())
        GetBuddy()->SetWindowText(std::to_string(s->pos));
    return old;
}

int CSpinButtonCtrl::GetPos() const
{
    QzSpin* s = SpinOf(this);
    if (!s)
        return 0;
    // With a numeric buddy, its text is the position: text that parses is clamped and stored, text
    // that does not leaves the stored position.
    if ((m_dwStyle & UDS_SETBUDDYINT) && GetBuddy()) {
        bool ok = false;
        int v = ParseInt(GetBuddy()->GetWindowTextString(), &ok);
        if (ok)
            s->pos = ClampSpin(s, v);
    }
    return s->pos;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    QzSpin* s = SpinOf(this);
    if (!s)
        return nullptr;
    CWnd* old = GetBuddy();
    QWidget* bw = pWndBuddy ? pWndBuddy->m_hWnd : nullptr;
    s->setProperty(kBuddyProperty, QVariant::fromValue<QObject*>(bw));
    if (bw) {
        // The key filter is parented to the spin widget and is deleted with it.
        if (m_dwStyle & UDS_ARROWKEYS)
            bw->installEventFilter(new SpinKeys(s, s));
        // Example with right alignment: a buddy 80 wide at x 10 and a spin 16 wide give a buddy 66
        // wide and the spin at x 74, the two overlapping by 2 pixels.
        if (m_dwStyle & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
            // The arrows sit inside the buddy's old rectangle, which shrinks.
            const QRect r = bw->geometry();
            const int sw = s->width();
            if (m_dwStyle & UDS_ALIGNRIGHT) {
                bw->setGeometry(r.x(), r.y(), std::max(0, r.width() - sw + 2), r.height());
                s->setGeometry(r.x() + r.width() - sw, r.y(), sw, r.height());
            } else {
                bw->setGeometry(r.x() + sw - 2, r.y(), std::max(0, r.width() - sw + 2), r.height());
                s->setGeometry(r.x(), r.y(), sw, r.height());
            }
        }
    }
    return old;
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    QzSpin* s = SpinOf(this);
    if (!s)
        return nullptr;
    auto* o = s->property(kBuddyProperty).value<QObject*>();
    return o ? WndFromWidget(o) : nullptr;
}

// The up arrow moves toward upper: with the default range 100..0, up takes 50 to 49. The result is
// clamped and set through SetPos, which updates a numeric buddy.
void CSpinButtonCtrl::Step(bool up)
{
    QzSpin* s = SpinOf(this);
    if (!s)
        return;
    const int dir = s->upper >= s->lower ? 1 : -1;
    const int next = ClampSpin(s, GetPos() + (up ? dir : -dir));
    SetPos(next);
    // The scroll message names the object tied to the control, also when
    // this one only stands in for it.
    CWnd* tied = WndFromWidget(s);
    // The parent gets WM_VSCROLL with SB_THUMBPOSITION and the new position.
    if (CWnd* p = GetParent())
        p->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<UINT>(next)),
                       reinterpret_cast<LPARAM>(tied ? tied : this));
}

// ---- CComboBox ---------------------------------------------------------------

int CComboBox::AddString(const std::string& text)
{
    auto* c = W<QComboBox>(this);
    if (!c)
        return CB_ERR;
    ProgrammaticChange guard;
    const int keep = c->currentIndex();
    int index = c->count();
    // Under CBS_SORT the text goes after every item that compares equal or lower ignoring case, so
    // equal items keep the order they were added in.
    if (m_dwStyle & CBS_SORT) {
        index = 0;
        const QString q = ToQ(text);
        while (index < c->count() && QString::compare(c->itemText(index), q, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    c->insertItem(index, ToQ(text));
    // Inserting into a combo with no selection can make Qt select an item; putting the index back
    // to -1 keeps none.
    if (keep < 0)
        c->setCurrentIndex(-1);
    return index;
}

int CComboBox::InsertString(int nIndex, const std::string& text)
{
    auto* c = W<QComboBox>(this);
    // -1 appends; an index past the end fails with CB_ERR.
    if (!c || nIndex < -1 || nIndex > c->count())
        return CB_ERR;
    ProgrammaticChange guard;
    const int keep = c->currentIndex();
    const int index = nIndex == -1 ? c->count() : nIndex;
    c->insertItem(index, ToQ(text));
    if (keep < 0)
        c->setCurrentIndex(-1);
    return index;
}

int CComboBox::DeleteString(UINT nIndex)
{
    auto* c = W<QComboBox>(this);
    if (!c || static_cast<int>(nIndex) >= c->count())
        return CB_ERR;
    ProgrammaticChange guard;
    c->removeItem(static_cast<int>(nIndex));
    // Returns how many items remain.
    return c->count();
}

void CComboBox::ResetContent()
{
    if (auto* c = W<QComboBox>(this)) {
        ProgrammaticChange guard;
        c->clear();
    }
}

int CComboBox::GetCount() const
{
    auto* c = W<QComboBox>(this);
    return c ? c->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    auto* c = W<QComboBox>(this);
    return c ? c->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect)
{
    auto* c = W<QComboBox>(this);
    if (!c)
        return CB_ERR;
    ProgrammaticChange guard;
    // -1 or any out-of-range index clears the selection and returns CB_ERR.
    if (nSelect < 0 || nSelect >= c->count()) {
        c->setCurrentIndex(-1);
        return CB_ERR;
    }
    c->setCurrentIndex(nSelect);
    return nSelect;
}

int CComboBox::GetLBText(int nIndex, std::string& text) const
{
    auto* c = W<QComboBox>(this);
    if (!c || nIndex < 0 || nIndex >= c->count())
        return CB_ERR;
    text = FromQ(c->itemText(nIndex));
    // Returns the length of the text as a std::string, which GetLBTextLen reuses.
    return static_cast<int>(text.size());
}

std::string CComboBox::GetLBText(int nIndex) const
{
    std::string s;
    GetLBText(nIndex, s);
    return s;
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    std::string s;
    return GetLBText(nIndex, s);
}

int CComboBox::SetItemData(int nIndex, std::uintptr_t data)
{
    auto* c = W<QComboBox>(this);
    if (!c || nIndex < 0 || nIndex >= c->count())
        return CB_ERR;
    // The value is stored as 64 bits under UserRole; an item never given data reads back as 0.
    c->setItemData(nIndex, QVariant::fromValue<qulonglong>(data), Qt::UserRole);
    return 0;
}

std::uintptr_t CComboBox::GetItemData(int nIndex) const
{
    auto* c = W<QComboBox>(this);
    if (!c || nIndex < 0 || nIndex >= c->count())
        return static_cast<std::uintptr_t>(CB_ERR);
    return static_cast<std::uintptr_t>(c->itemData(nIndex, Qt::UserRole).toULongLong());
}

// Searches from the item after nIndexStart, wrapping around, ignoring case; -1 starts at item 0.
// Example with 5 items and a start of 3: items 4, 0, 1, 2 and 3 are tried in that order. An empty
// combo tries nothing.
int CComboBox::FindStringExact(int nIndexStart, const std::string& text) const
{
    auto* c = W<QComboBox>(this);
    if (!c)
        return CB_ERR;
    const QString q = ToQ(text);
    const int n = c->count();
    for (int k = 1; k <= n; ++k) {
        const int i = (nIndexStart + k + n) % n;
        if (QString::compare(c->itemText(i), q, Qt::CaseInsensitive) == 0)
            return i;
    }
    return CB_ERR;
}

// ---- CListBox ---------------------------------------------------------------

int CListBox::AddString(const std::string& text)
{
    auto* l = W<QListWidget>(this);
    if (!l)
        return LB_ERR;
    int index = l->count();
    // The same sorted place as CComboBox::AddString; the insertion itself goes through
    // InsertString.
    if (m_dwStyle & LBS_SORT) {
        index = 0;
        const QString q = ToQ(text);
        while (index < l->count() && QString::compare(l->item(index)->text(), q, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    return InsertString(index, text);
}

int CListBox::InsertString(int nIndex, const std::string& text)
{
    auto* l = W<QListWidget>(this);
    if (!l || nIndex < -1 || nIndex > l->count())
        return LB_ERR;
    // The guard keeps the insertion from sending LBN_SELCHANGE.
    ProgrammaticChange guard;
    const int index = nIndex == -1 ? l->count() : nIndex;
    l->insertItem(index, ToQ(text));
    return index;
}

int CListBox::DeleteString(UINT nIndex)
{
    auto* l = W<QListWidget>(this);
    if (!l || static_cast<int>(nIndex) >= l->count())
        return LB_ERR;
    ProgrammaticChange guard;
    // takeItem removes the item without freeing it, so it is deleted here.
    delete l->takeItem(static_cast<int>(nIndex));
    return l->count();
}

void CListBox::ResetContent()
{
    if (auto* l = W<QListWidget>(this)) {
        ProgrammaticChange guard;
        l->clear();
    }
}

int CListBox::GetCount() const
{
    auto* l = W<QListWidget>(this);
    return l ? l->count() : LB_ERR;
}

int CListBox::GetCurSel() const
{
    auto* l = W<QListWidget>(this);
    if (!l)
        return LB_ERR;
    const QList<QListWidgetItem*> sel = l->selectedItems();
    // With single selection the first selected item is the only one.
    return sel.isEmpty() ? LB_ERR : l->row(sel.first());
}

int CListBox::SetCurSel(int nSelect)
{
    auto* l = W<QListWidget>(this);
    if (!l)
        return LB_ERR;
    ProgrammaticChange guard;
    // -1 clears both the selection and the current row and returns LB_ERR; any other out-of-range
    // index changes nothing.
    if (nSelect == -1) {
        l->clearSelection();
        l->setCurrentRow(-1, QItemSelectionModel::Clear);
        return LB_ERR;
    }
    if (nSelect < 0 || nSelect >= l->count())
        return LB_ERR;
    l->setCurrentRow(nSelect, QItemSelectionModel::ClearAndSelect);
    l->scrollToItem(l->item(nSelect));
    return nSelect;
}

int CListBox::GetSel(int nIndex) const
{
    auto* l = W<QListWidget>(this);
    if (!l || nIndex < 0 || nIndex >= l->count())
        return LB_ERR;
    return l->item(nIndex)->isSelected() ? 1 : 0;
}

int CListBox::GetText(int nIndex, std::string& text) const
{
    auto* l = W<QListWidget>(this);
    if (!l || nIndex < 0 || nIndex >= l->count())
        return LB_ERR;
    text = FromQ(l->item(nIndex)->text());
    return static_cast<int>(text.size());
}

std::string CListBox::GetText(int nIndex) const
{
    std::string s;
    GetText(nIndex, s);
    return s;
}

int CListBox::GetTextLen(int nIndex) const
{
    std::string s;
    return GetText(nIndex, s);
}

int CListBox::SetItemData(int nIndex, std::uintptr_t data)
{
    auto* l = W<QListWidget>(this);
    if (!l || nIndex < 0 || nIndex >= l->count())
        return LB_ERR;
    l->item(nIndex)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

std::uintptr_t CListBox::GetItemData(int nIndex) const
{
    auto* l = W<QListWidget>(this);
    if (!l || nIndex < 0 || nIndex >= l->count())
        return static_cast<std::uintptr_t>(LB_ERR);
    return static_cast<std::uintptr_t>(l->item(nIndex)->data(Qt::UserRole).toULongLong());
}

int CListBox::GetTopIndex() const
{
    auto* l = W<QListWidget>(this);
    if (!l || l->count() == 0)
        return 0;
    // The top row is the item under a point 2 pixels inside the viewport's corner, or 0 when none
    // is there.
    QListWidgetItem* it = l->itemAt(2, 2);
    return it ? l->row(it) : 0;
}

int CListBox::SetTopIndex(int nIndex)
{
    auto* l = W<QListWidget>(this);
    if (!l || nIndex < 0 || nIndex >= l->count())
        return LB_ERR;
    l->scrollToItem(l->item(nIndex), QAbstractItemView::PositionAtTop);
    return 0;
}

int CListBox::FindStringExact(int nIndexStart, const std::string& text) const
{
    auto* l = W<QListWidget>(this);
    // An empty list returns LB_ERR before any search; otherwise the wrapping search matches
    // CComboBox::FindStringExact.
    if (!l || l->count() == 0)
        return LB_ERR;
    const QString q = ToQ(text);
    const int n = l->count();
    for (int k = 1; k <= n; ++k) {
        const int i = (nIndexStart + k + n) % n;
        if (QString::compare(l->item(i)->text(), q, Qt::CaseInsensitive) == 0)
            return i;
    }
    return LB_ERR;
}

// ---- control messages ------------------------------------------------------------

namespace {
// A control object of the widget's class standing in for whichever object
// the widget is tied to (the control classes act on the widget alone).
template <class T>
struct Stand : T {
    // Copies the handle, style, id and parent of the tied object, so the control class's methods
    // act on that object's widget.
    explicit Stand(CWnd* src)
    {
        this->m_hWnd = src->m_hWnd;
        this->m_dwStyle = src->m_dwStyle;
        this->m_nID = src->m_nID;
        this->m_pParent = src->GetParent();
    }
    ~Stand() override { this->m_hWnd = nullptr; }
};

void QzSpin::Arrow(bool up)
{
    CWnd* tied = WndFromWidget(this);
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(tied))
        spin->Step(up);
    else if (tied)
        Stand<CSpinButtonCtrl>(tied).Step(up);
}
}  // namespace

bool ControlDefaultProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    QWidget* w = wnd ? wnd->m_hWnd : nullptr;
    if (!w)
        return false;
    // Read as a string only by the add and insert messages.
    const char* text = reinterpret_cast<const char*>(lParam);
    if (qobject_cast<QSlider*>(w)) {
        Stand<CSliderCtrl> so(wnd);
        auto* s = &so;
        switch (message) {
        case TBM_GETPOS: *result = s->GetPos(); return true;
        case TBM_GETRANGEMIN: *result = s->GetRangeMin(); return true;
        case TBM_GETRANGEMAX: *result = s->GetRangeMax(); return true;
        case TBM_SETPOS: s->SetPos(static_cast<int>(lParam)); *result = 0; return true;
        case TBM_SETRANGE:
            // The low word is the minimum and the high word the maximum, both read as signed
            // 16-bit values: a low word of 10 and a high word of 200 give 10..200.
            s->SetRange(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                        static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam))), static_cast<BOOL>(wParam));
            *result = 0;
            return true;
        case TBM_SETRANGEMIN: s->SetRangeMin(static_cast<int>(lParam), static_cast<BOOL>(wParam)); *result = 0; return true;
        case TBM_SETRANGEMAX: s->SetRangeMax(static_cast<int>(lParam), static_cast<BOOL>(wParam)); *result = 0; return true;
        default: return false;
        }
    }
    if (dynamic_cast<QzProgress*>(w)) {
        Stand<CProgressCtrl> po(wnd);
        auto* p = &po;
        int lo = 0, hi = 0;
        switch (message) {
        case PBM_SETRANGE:
            p->GetRange(lo, hi);
            // These words are read unsigned; both range messages return the previous range packed
            // low and high.
            p->SetRange32(LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
            *result = MAKELPARAM(lo, hi);
            return true;
        case PBM_SETRANGE32:
            p->GetRange(lo, hi);
            p->SetRange32(static_cast<int>(wParam), static_cast<int>(lParam));
            *result = MAKELPARAM(lo, hi);
            return true;
        case PBM_SETPOS: *result = p->SetPos(static_cast<int>(wParam)); return true;
        case PBM_DELTAPOS: *result = p->OffsetPos(static_cast<int>(wParam)); return true;
        case PBM_SETSTEP: *result = p->SetStep(static_cast<int>(wParam)); return true;
        case PBM_STEPIT: *result = p->StepIt(); return true;
        case PBM_GETPOS: *result = p->GetPos(); return true;
        default: return false;
        }
    }
    if (dynamic_cast<QzSpin*>(w)) {
        Stand<CSpinButtonCtrl> so(wnd);
        auto* sp = &so;
        switch (message) {
        case UDM_SETPOS32: *result = sp->SetPos(static_cast<int>(lParam)); return true;
        case UDM_GETPOS32: *result = sp->GetPos(); return true;
        case UDM_SETRANGE32: sp->SetRange32(static_cast<int>(wParam), static_cast<int>(lParam)); *result = 0; return true;
        default: return false;
        }
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        switch (message) {
        case BM_GETCHECK: *result = b->isChecked() ? BST_CHECKED : BST_UNCHECKED; return true;
        // BM_SETCHECK goes through CButton so the change is made under the guard.
        case BM_SETCHECK: Stand<CButton>(wnd).SetCheck(static_cast<int>(wParam)); *result = 0; return true;
        case BM_CLICK: b->click(); *result = 0; return true;
        default: return false;
        }
    }
    if (qobject_cast<QLineEdit*>(w)) {
        if (message == EM_SETSEL) {
            Stand<CEdit>(wnd).SetSel(static_cast<int>(wParam), static_cast<int>(lParam));
            *result = 0;
            return true;
        }
        return false;
    }
    if (qobject_cast<QListWidget*>(w)) {
        Stand<CListBox> lo(wnd);
        auto* l = &lo;
        switch (message) {
        // A null string is added as empty text.
        case LB_ADDSTRING: *result = l->AddString(text ? text : ""); return true;
        case LB_INSERTSTRING: *result = l->InsertString(static_cast<int>(wParam), text ? text : ""); return true;
        case LB_DELETESTRING: *result = l->DeleteString(static_cast<UINT>(wParam)); return true;
        case LB_RESETCONTENT: l->ResetContent(); *result = 0; return true;
        case LB_SETCURSEL: *result = l->SetCurSel(static_cast<int>(wParam)); return true;
        case LB_GETSEL: *result = l->GetSel(static_cast<int>(wParam)); return true;
        case LB_GETCURSEL: *result = l->GetCurSel(); return true;
        case LB_GETTEXTLEN: *result = l->GetTextLen(static_cast<int>(wParam)); return true;
        case LB_GETCOUNT: *result = l->GetCount(); return true;
        default: return false;
        }
    }
    if (qobject_cast<QComboBox*>(w)) {
        Stand<CComboBox> co(wnd);
        auto* c = &co;
        switch (message) {
        case CB_ADDSTRING: *result = c->AddString(text ? text : ""); return true;
        case CB_INSERTSTRING: *result = c->InsertString(static_cast<int>(wParam), text ? text : ""); return true;
        case CB_DELETESTRING: *result = c->DeleteString(static_cast<UINT>(wParam)); return true;
        case CB_RESETCONTENT: c->ResetContent(); *result = 0; return true;
        case CB_SETCURSEL: *result = c->SetCurSel(static_cast<int>(wParam)); return true;
        case CB_GETCURSEL: *result = c->GetCurSel(); return true;
        case CB_GETCOUNT: *result = c->GetCount(); return true;
        default: return false;
        }
    }
    return false;
}
