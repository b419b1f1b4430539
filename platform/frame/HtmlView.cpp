#include "platform/frame/HtmlView.h"

#include <QFile>
#include <QImageReader>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

#include "platform/frame/View.h"
#include "platform/ui/DialogTemplate.h"

namespace {

class PageBrowser : public QTextBrowser {
public:
    PageBrowser(QWidget* parent, CHtmlView* view) : QTextBrowser(parent), m_view(view)
    {
        setFrameShape(QFrame::NoFrame);
        setContextMenuPolicy(Qt::NoContextMenu);
        viewport()->setContextMenuPolicy(Qt::NoContextMenu);
        setTextInteractionFlags(Qt::NoTextInteraction);
        setOpenLinks(false);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setAcceptDrops(false);
        viewport()->installEventFilter(this);
    }

    // Images come from disk on every page: a sheet rewritten under the same
    // name shows its new contents.
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type == QTextDocument::ImageResource) {
            QString path = name.isLocalFile() ? name.toLocalFile() : name.path();
            if (name.hasQuery())
                path += "?" + name.query(QUrl::FullyDecoded);
            if (name.hasFragment())
                path += "#" + name.fragment(QUrl::FullyDecoded);
            QImageReader reader(path);
            reader.setAutoTransform(false);
            QImage image = reader.read();
            return image.isNull() ? QVariant() : QVariant(image);
        }
        return QTextBrowser::loadResource(type, name);
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QTextBrowser::resizeEvent(e);
        if (m_view)
            m_view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(e->size().width(), e->size().height()));
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QTextBrowser::focusInEvent(e);
        // A pane that gets the focus becomes the frame's active view.
        if (m_view)
            if (CFrameWnd* frame = AfxGetParentFrame(m_view))
                frame->SetActiveView(m_view);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == viewport() && m_view) {
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
                auto* me = static_cast<QMouseEvent*>(event);
                if (me->button() == Qt::RightButton) {
                    const UINT msg = event->type() == QEvent::MouseButtonPress ? WM_RBUTTONDOWN : WM_RBUTTONDBLCLK;
                    if (m_view->PreTranslateMessage(msg))
                        return true;
                }
            }
            if (event->type() == QEvent::ContextMenu)
                return true;
        }
        return QTextBrowser::eventFilter(watched, event);
    }

public:
    void Forget() { m_view = nullptr; }

private:
    CHtmlView* m_view;
};

int AttributeInt(const QString& html, const char* name, int def)
{
    QRegularExpression re(QStringLiteral("<body[^>]*%1=\"(\\d+)\"").arg(QLatin1String(name)),
                          QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(html);
    return m.hasMatch() ? m.captured(1).toInt() : def;
}

} // namespace

BEGIN_MESSAGE_MAP(CHtmlView, CView)
END_MESSAGE_MAP()

CHtmlView::CHtmlView() = default;
CHtmlView::~CHtmlView()
{
    if (auto* b = dynamic_cast<PageBrowser*>(m_hWnd))
        b->Forget();
}

BOOL CHtmlView::CreateBrowser(CWnd* parent, const CRect& rect, UINT nID)
{
    if (GetSafeHwnd())
        return FALSE;
    auto* w = new PageBrowser(parent ? parent->GetSafeHwnd() : nullptr, this);
    w->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    AttachWidget(w, parent, nID, WS_CHILD | WS_VISIBLE, true);
    w->show();
    return TRUE;
}

QTextBrowser* CHtmlView::GetBrowser() const
{
    return qobject_cast<QTextBrowser*>(m_hWnd);
}

BOOL CHtmlView::PreTranslateMessage(UINT)
{
    return FALSE;
}

void CHtmlView::Navigate2(const std::string& path)
{
    m_strLocation = path;
    QTextBrowser* browser = GetBrowser();
    if (!browser)
        return;
    QFile file(QString::fromStdString(path));
    QString html;
    if (file.open(QIODevice::ReadOnly))
        html = QString::fromUtf8(file.readAll());

    // A fresh document each time, so no image of an earlier page is reused
    // (the browser deletes the document it owned before).
    auto* doc = new QTextDocument(browser);
    doc->setBaseUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    browser->setDocument(doc);
    doc->setDocumentMargin(0);
    doc->setHtml(html);

    const int top = AttributeInt(html, "topmargin", 8);
    const int left = AttributeInt(html, "leftmargin", 8);
    QTextFrameFormat fmt = doc->rootFrame()->frameFormat();
    fmt.setTopMargin(top);
    fmt.setBottomMargin(top);
    fmt.setLeftMargin(left);
    fmt.setRightMargin(left);
    doc->rootFrame()->setFrameFormat(fmt);

    // The body colour fills the whole pane, also below a short page.
    QRegularExpression bg(QStringLiteral("<body[^>]*bgcolor=\"(#[0-9a-fA-F]{6})\""), QRegularExpression::CaseInsensitiveOption);
    const auto m = bg.match(html);
    QPalette pal = browser->palette();
    pal.setColor(QPalette::Base, m.hasMatch() ? QColor(m.captured(1)) : QColor(Qt::white));
    browser->setPalette(pal);
    browser->viewport()->update();
}
