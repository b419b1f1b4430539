/*
 * Turns dialog templates into working windows and moves values between their controls and member
 * variables. Templates are registered by id in a process-wide map, and DoModal, Create and
 * CreateAsChild look them up there to build the widget and its controls. UpdateData runs
 * DoDataExchange over a CDataExchange. Each DDX_ and DDV_ call first names its control through
 * PrepareCtrl or PrepareEditCtrl, so that a failed parse or range check can focus that control
 * before it throws CUserException, which UpdateData turns into FALSE. QzDialogWidget turns Escape,
 * Return and closing the window into IDOK or IDCANCEL commands, so OnOK and OnCancel decide
 * whether the dialog ends.
 */
#include "platform/ui/Dialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/gdi/GdiObjects.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/WndImpl.h"

// ---- template registry ---------------------------------------------------------

namespace {

// A function-local static, so tables registered by static objects in other files find the map
// already constructed.
std::map<UINT, const DialogTemplate*>& Registry()
{
    static std::map<UINT, const DialogTemplate*> r;
    return r;
}

// Stored here and copied by each DoModal when the loop starts, so a later SetModalDialogHook does
// not change a dialog already running.
ModalDialogHook& Hook()
{
    static ModalDialogHook h;
    return h;
}

// %g drops trailing zeros, so 2.5 with 15 digits gives "2.5" and 1e20 gives "1e+20".
std::string FormatDouble(double v, int digits)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

// Replaces only the first occurrence of each key, %1 before %2.
std::string ReplaceArgs(std::string text, const std::string& a1, const std::string& a2)
{
    auto rep = [&text](const std::string& key, const std::string& value) {
        size_t p = text.find(key);
        if (p != std::string::npos)
            text.replace(p, key.size(), value);
    };
    rep("%1", a1);
    rep("%2", a2);
    return text;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Whole-text number parsing: blanks around are allowed, nothing else.
template <class T, class Read>
bool ParseWhole(const std::string& s, T& out, Read read)
{
    // Examples: " 42 " gives 42, "42x" fails on the leftover text, and "" or all blanks fail at
    // the empty check.
    const char* p = s.c_str();
    while (IsSpace(*p))
        ++p;
    if (!*p)
        return false;
    char* end = nullptr;
    errno = 0;
    const T v = read(p, &end);
    if (end == p)
        return false;
    while (IsSpace(*end))
        ++end;
    if (*end)
        return false;
    out = v;
    return true;
}

bool ParseLong(const std::string& s, long long& out)
{
    // Base 10, so "0x10" stops after the 0 and fails on the trailing "x10". Out-of-range text
    // saturates at the long long limits rather than failing.
    return ParseWhole(s, out, [](const char* p, char** end) { return std::strtoll(p, end, 10); });
}

bool ParseDouble(const std::string& s, double& out)
{
    // strtod also accepts forms such as "inf" and "nan"; DDV_MinMaxDouble rejects those as not
    // finite.
    return ParseWhole(s, out, [](const char* p, char** end) { return std::strtod(p, end); });
}

// Shown to the user. The range texts get their bounds put in for %1 and %2 by ReplaceArgs.
const char* const kParseInt = "整数を入力してください。";
const char* const kParseIntRange = "%1 から %2 までの整数を入力してください。";
const char* const kParseReal = "数字を入力してください。";
const char* const kParseRealRange = "%1 から %2 までの数字を入力してください。";

// Fail always throws, hence noreturn; the message box appears before focus moves to the control.
[[noreturn]] void FailParse(CDataExchange* pDX, const char* text)
{
    AfxMessageBox(std::string(text), MB_OK);
    pDX->Fail();
}

[[noreturn]] void FailRange(CDataExchange* pDX, const char* text, const std::string& lo, const std::string& hi)
{
    AfxMessageBox(ReplaceArgs(text, lo, hi), MB_ICONEXCLAMATION);
    pDX->Fail();
}

}  // namespace

// A later entry with the same id replaces an earlier one. Only pointers are kept, so the template
// array must outlive every lookup.
DialogTemplateTable::DialogTemplateTable(const DialogTemplate* templates, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        Registry()[templates[i].id] = &templates[i];
}

const DialogTemplate* FindDialogTemplate(UINT id)
{
    auto it = Registry().find(id);
    return it == Registry().end() ? nullptr : it->second;
}

void SetModalDialogHook(ModalDialogHook hook) { Hook() = std::move(hook); }

// ---- data exchange ---------------------------------------------------------------

CDataExchange::CDataExchange(CWnd* dlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(dlgWnd)
{
}

// Remembers the control so Fail can focus it. It clears the edit flag, so a non-edit exchange
// never selects text.
CWnd* CDataExchange::PrepareCtrl(int nIDC)
{
    m_idLastControl = nIDC;
    m_bEditLastControl = FALSE;
    return m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
}

// The flag is set after PrepareCtrl, because PrepareCtrl resets it.
CWnd* CDataExchange::PrepareEditCtrl(int nIDC)
{
    CWnd* c = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return c;
}

// Focus and selection move only while saving. The throw unwinds the rest of DoDataExchange up to
// UpdateData.
void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_pDlgWnd) {
        if (CWnd* c = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            c->SetFocus();
            if (m_bEditLastControl)
                if (auto* e = qobject_cast<QLineEdit*>(c->m_hWnd))
                    e->selectAll();
        }
    }
    throw CUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // Ties only an untied object, so the repeated DoDataExchange run by every UpdateData does not
    // subclass the widget twice.
    if (rControl.m_hWnd == nullptr)
        rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd);
}

template <class T>
static void TextInteger(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi)
{
    // A missing control is skipped silently and leaves the value unchanged.
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseLong(c->GetWindowTextString(), v))
            FailParse(pDX, kParseInt);
        // Beyond the type the number saturates, as the C library's reader does.
        if (v < lo) v = lo;
        // Examples: "-5" into a UINT becomes 0, and "3000000000" into an int or long becomes
        // INT32_MAX.
        if (v > hi) v = hi;
        value = static_cast<T>(v);
    } else {
        c->SetWindowText(std::to_string(value));
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { TextInteger(pDX, nIDC, value, INT32_MIN, INT32_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { TextInteger(pDX, nIDC, value, 0, UINT32_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { TextInteger(pDX, nIDC, value, INT32_MIN, INT32_MAX); }

template <class T>
static void TextReal(CDataExchange* pDX, int nIDC, T& value, int digits)
{
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseDouble(c->GetWindowTextString(), v))
            FailParse(pDX, kParseReal);
        // A float takes the parsed double narrowed, so extra precision is lost.
        value = static_cast<T>(v);
    } else {
        c->SetWindowText(FormatDouble(value, digits));
    }
}

// DBL_DIG and FLT_DIG limit the shown digits, so 0.1f displays as "0.1" rather than its exact
// binary value.
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { TextReal(pDX, nIDC, value, DBL_DIG); }
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { TextReal(pDX, nIDC, value, FLT_DIG); }

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value)
{
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate)
        value = c->GetWindowTextString();
    else
        c->SetWindowText(value);
}

// A control's position or selection: read on saving, set otherwise.
template <class Ctrl, int (Ctrl::*Get)() const, class SetResult, SetResult (Ctrl::*Set)(int)>
static void ExchangeInt(CDataExchange* pDX, int nIDC, int& value)
{
    // The static_cast relies on the dialog holding an object of the control's class for this id.
    auto* c = static_cast<Ctrl*>(pDX->PrepareCtrl(nIDC));
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate)
        value = (c->*Get)();
    else
        (c->*Set)(value);
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    // SetResult is void here because CSliderCtrl::SetPos returns nothing, unlike the combo and
    // list setters.
    ExchangeInt<CSliderCtrl, &CSliderCtrl::GetPos, void, &CSliderCtrl::SetPos>(pDX, nIDC, value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    auto* c = static_cast<CButton*>(pDX->PrepareCtrl(nIDC));
    if (!c)
        return;
    // Any value other than checked or indeterminate is written as unchecked, so 5 clears the box.
    if (pDX->m_bSaveAndValidate)
        value = c->GetCheck();
    else
        c->SetCheck(value == BST_CHECKED || value == BST_INDETERMINATE ? value : BST_UNCHECKED);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    CWnd* first = pDX->PrepareCtrl(nIDC);
    if (!first || !first->m_hWnd)
        return;
    // The group starts at the named button; an index counts positions within it.
    const std::vector<QWidget*> group = RadioGroupOf(first->m_hWnd);
    if (pDX->m_bSaveAndValidate) {
        // Stays -1 when no button of the group is checked.
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (static_cast<QRadioButton*>(group[i])->isChecked()) {
                value = static_cast<int>(i);
                break;
            }
    } else {
        ProgrammaticChange guard;
        // Checks only the button at position value, so -1 or an index past the group clears all of
        // them.
        for (size_t i = 0; i < group.size(); ++i)
            static_cast<QRadioButton*>(group[i])->setChecked(static_cast<int>(i) == value);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    ExchangeInt<CComboBox, &CComboBox::GetCurSel, int, &CComboBox::SetCurSel>(pDX, nIDC, index);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    ExchangeInt<CListBox, &CListBox::GetCurSel, int, &CListBox::SetCurSel>(pDX, nIDC, index);
}

template <class T>
static void MinMaxInteger(CDataExchange* pDX, T value, T minVal, T maxVal)
{
    // Ranges are checked only while saving; loading never fails.
    if (!pDX->m_bSaveAndValidate)
        return;
    // Example: with bounds 0 and 100, entering 150 shows the range message with 0 and 100 and
    // fails.
    if (value < minVal || value > maxVal)
        FailRange(pDX, kParseIntRange, std::to_string(minVal), std::to_string(maxVal));
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) { MinMaxInteger(pDX, value, minVal, maxVal); }

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    MinMaxInteger(pDX, value, minVal, maxVal);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    // Written so that NaN fails too; infinities are no numbers to enter.
    if (!(value >= minVal && value <= maxVal) || !std::isfinite(value))
        FailRange(pDX, kParseRealRange, FormatDouble(minVal, DBL_DIG), FormatDouble(maxVal, DBL_DIG));
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    // Only CUserException is caught; any other exception passes on to the caller.
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange* pDX) { (void)pDX; }

// ---- CDialog -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog()
{
    // Quits a loop still running so DoModal can unwind.
    if (m_pLoop)
        m_pLoop->quit();
    if (m_hWnd)
        CDialog::DestroyWindow();
}

namespace {

// The face and size the template names, served by the fonts the drawing code
// maps that face to (the desktop's default face may be another one, whose
// underscores and descenders fall outside its lines); the widgets' own
// rendering (antialiasing) is kept.
QFont TemplateFont(const DialogTemplate& tpl, QFont f)
{
    CFont face;
    // CreatePointFont takes tenths of a point, so the default of 9 points becomes 90. A missing
    // face name is passed as empty.
    face.CreatePointFont((tpl.pointSize > 0 ? tpl.pointSize : 9) * 10, tpl.fontName ? tpl.fontName : "", nullptr);
    const std::string family = face.MappedFamily();
    if (!family.empty())
        f.setFamily(QString::fromStdString(family));
    // Falls back to 12 pixels when the font gives no size.
    f.setPixelSize(face.EmSize() > 0 ? face.EmSize() : 12);
    return f;
}

} // namespace

BOOL CDialog::BuildFromTemplate(const DialogTemplate* tpl, CWnd* parent, bool asChild, UINT nID)
{
    // Refuses a missing template and a dialog that already has a window.
    if (!tpl || m_hWnd)
        return FALSE;
    m_pTemplate = tpl;
    m_nIDTemplate = tpl->id;
    QWidget* w = nullptr;
    const int width = DluToPixelX(tpl->cx), height = DluToPixelY(tpl->cy);
    if (asChild) {
        if (!parent || !parent->m_hWnd)
            return FALSE;
        w = new QzPlainWidget(parent->m_hWnd);
        w->setGeometry(0, 0, width, height);
        AttachWidget(w, parent, nID, WS_CHILD, false);
    } else {
        // A popup is owned by the parent's top-level window, else the main window's, else none.
        QWidget* pw = nullptr;
        if (parent && parent->m_hWnd)
            pw = parent->m_hWnd->window();
        else if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
            pw = main->m_hWnd->window();
        auto* d = new QzDialogWidget(pw);
        d->setWindowTitle(QString::fromUtf8(tpl->caption ? tpl->caption : ""));
        d->setFixedSize(width, height);
        d->setSizeGripEnabled(false);
        w = d;
        AttachWidget(w, parent, 0, WS_POPUP, true);
    }
    w->setFont(TemplateFont(*tpl, w->font()));
    SetBackingStyle(0xF0F0F0, false);
    m_controls.clear();
    CWnd* previous = nullptr;
    // Each call receives the control made before it and returns the new one, which is passed to
    // the next call.
    for (std::size_t i = 0; i < tpl->count; ++i)
        previous = CreateTemplateControl(tpl->items[i], this, previous, m_controls);
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    // -1 means no template was found or a window already exists, not a button id.
    const DialogTemplate* tpl = FindDialogTemplate(m_nIDTemplate);
    if (!tpl || m_hWnd)
        return -1;
    if (!BuildFromTemplate(tpl, m_pParentWnd, false, 0))
        return -1;
    // -1 marks "not ended yet", which later reads as IDCANCEL.
    m_nModalResult = -1;
    m_bModalRunning = true;
    if (OnInitDialog()) {
        // Focus the first enabled tab stop.
        for (QObject* o : m_hWnd->children())
            if (o->isWidgetType() && (ControlStyle(static_cast<QWidget*>(o)) & WS_TABSTOP) &&
                static_cast<QWidget*>(o)->isEnabled() && !static_cast<QWidget*>(o)->isHidden()) {
                static_cast<QWidget*>(o)->setFocus(Qt::OtherFocusReason);
                break;
            }
    }
    // OnInitDialog may already have called EndDialog; then the dialog is never shown or looped.
    if (m_bModalRunning && m_hWnd) {
        m_hWnd->setWindowModality(Qt::ApplicationModal);
        m_hWnd->show();
        QEventLoop loop;
        m_pLoop = &loop;
        ModalDialogHook hook = Hook();
        const bool headless = IsHeadlessPlatform();
        if (hook || headless) {
            // The zero timer fires only once loop.exec is running. Without a hook on a headless
            // platform the dialog is cancelled, so it cannot block forever.
            QTimer::singleShot(0, m_hWnd, [this, hook, headless] {
                if (!m_bModalRunning)
                    return;
                // Let the first paint (and the notifications it raises) happen.
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
                if (hook && m_bModalRunning)
                    hook(*this);
                else if (!hook)
                    std::fprintf(stderr, "dialog %u: no answer on a headless platform; cancelled\n", m_nIDTemplate);
                // Cancels if the hook returned without ending the dialog.
                if (m_bModalRunning)
                    EndDialog(IDCANCEL);
            });
        }
        if (m_bModalRunning)
            loop.exec();
        m_pLoop = nullptr;
    }
    m_bModalRunning = false;
    // Read before DestroyWindow, which may delete this object.
    const int result = m_nModalResult < 0 ? IDCANCEL : m_nModalResult;
    if (m_hWnd) {
        m_hWnd->hide();
        DestroyWindow();
    }
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    // Builds a modeless window but never shows it here.
    if (!BuildFromTemplate(FindDialogTemplate(nIDTemplate), m_pParentWnd, false, 0))
        return FALSE;
    OnInitDialog();
    return TRUE;
}

BOOL CDialog::CreateAsChild(UINT nIDTemplate, CWnd* pParentWnd, UINT nID)
{
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    if (!BuildFromTemplate(FindDialogTemplate(nIDTemplate), pParentWnd, true, nID))
        return FALSE;
    OnInitDialog();
    m_hWnd->show();
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    // The result is stored even when no modal loop runs; a modeless dialog is only hidden, not
    // destroyed.
    m_nModalResult = nResult;
    if (m_bModalRunning) {
        m_bModalRunning = false;
        if (m_pLoop)
            m_pLoop->quit();
    } else if (m_hWnd) {
        m_hWnd->hide();
    }
}

BOOL CDialog::DestroyWindow()
{
    // Sets the result to IDCANCEL and quits the loop first, so a running DoModal returns cleanly.
    if (m_bModalRunning)
        EndDialog(IDCANCEL);
    return CWnd::DestroyWindow();   // may delete this object (PostNcDestroy)
}

BOOL CDialog::OnInitDialog()
{
    // The default fills the controls from the members once.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // On a validation failure the dialog stays open, with focus on the bad control.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// ---- the dialog widget -----------------------------------------------------------

void QzDialogWidget::reject()
{
    // Sent through the message map, so a class's own OnCancel handler decides what happens.
    if (CWnd* w = WndFromWidget(this))
        w->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void QzDialogWidget::accept()
{
    if (CWnd* w = WndFromWidget(this))
        w->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void QzDialogWidget::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Return presses the default button; a disabled default button
        // means the dialog is not ready to end, so nothing happens.
        for (QObject* o : children())
            if (auto* b = qobject_cast<QPushButton*>(o))
                if (b->isDefault()) {
                    // A disabled or hidden default button swallows Return.
                    if (b->isEnabled() && b->isVisible())
                        b->click();
                    return;
                }
        // With no default button, Return acts as OK unless an IDOK control exists and is disabled.
        if (CWnd* w = WndFromWidget(this))
            if (CWnd* ok = w->GetDlgItem(IDOK); ok && !ok->IsWindowEnabled())
                return;
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void QzDialogWidget::closeEvent(QCloseEvent* e)
{
    // The close is always ignored here; reject's IDCANCEL handler decides whether the window ends.
    e->ignore();
    reject();
}
