#include "platform/frame/HtmlView.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include <QFile>
#include <QImageReader>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

#include "platform/frame/View.h"
#include "platform/sys/RegularFile.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// The scheme under which a page's images are handed to the document: the
// page's own references stay with the view, as bytes.
const QString kImageScheme = QStringLiteral("quillora-pane");

// Images larger than this are not decoded (the image core refuses them too).
constexpr qint64 kMaxImagePixels = qint64(1) << 28;

std::function<QImage(const std::string&, int)>& PaneImageSource()
{
    static std::function<QImage(const std::string&, int)> source;
    return source;
}

struct PageImage {
    std::string path;   // file path as bytes
    int width = 0;      // the width the page shows it at; 0 = its own
};

// Reads a regular file as an image, decoded at `width` pixels across when
// that is smaller than the picture. Anything else (a pipe, a device, a
// folder, no picture) gives a null image; nothing is read from such a file.
QImage ReadPaneImage(const std::string& path, int width)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return QImage();
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QImage();
    }
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    const QSize full = reader.size();
    if (!full.isValid() || full.isEmpty() || qint64(full.width()) * full.height() > kMaxImagePixels)
        return QImage();
    QSize target = full;
    if (width > 0 && width < full.width()) {
        const qint64 h = (qint64(full.height()) * width + full.width() / 2) / full.width();
        target = QSize(width, int(std::max<qint64>(h, 1)));
        reader.setScaledSize(target);
    }
    // Qt refuses pictures above its allocation limit (128 MB unless raised):
    // an A4 sheet at 600 dpi is larger. The limit is lifted to what this one
    // picture needs (a reader that cannot scale while decoding needs its
    // full size), for this read only.
    const int oldLimit = QImageReader::allocationLimit();
    const qint64 neededMb = qint64(full.width()) * full.height() * 4 / (1024 * 1024) + 1;
    if (oldLimit > 0 && neededMb > oldLimit)
        QImageReader::setAllocationLimit(int(neededMb));
    QImage image = reader.read();
    QImageReader::setAllocationLimit(oldLimit);
    return image;
}

// "&amp;" "&lt;" "&gt;" "&quot;" back to their characters.
std::string UnescapeAttribute(const std::string& text)
{
    static const std::pair<const char*, char> kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, ch] : kEntities) {
                const size_t n = std::char_traits<char>::length(entity);
                if (text.compare(i, n, entity) == 0) {
                    out += ch;
                    i += n;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

// Finds `name="` (any case) inside [from, to) of `page`; the position of the
// value's first byte, or npos.
size_t FindAttribute(const std::string& page, size_t from, size_t to, const char* name)
{
    const std::string key = std::string(name) + "=\"";
    for (size_t i = from; i + key.size() <= to; ++i) {
        bool match = i == from || !std::isalnum(static_cast<unsigned char>(page[i - 1]));
        for (size_t k = 0; match && k < key.size(); ++k)
            match = std::tolower(static_cast<unsigned char>(page[i + k])) == key[k];
        if (match)
            return i + key.size();
    }
    return std::string::npos;
}

// Takes the image references out of the page bytes: each src value becomes
// "quillora-pane:<n>", and the referenced paths (relative ones resolved
// against the page's folder) and widths are returned in order.
std::vector<PageImage> TakeImages(std::string& page, const std::string& pagePath)
{
    std::vector<PageImage> images;
    const std::string folder = pagePath.substr(0, pagePath.rfind('/') + 1);
    size_t pos = 0;
    while (true) {
        size_t tag = std::string::npos;
        for (size_t i = pos; i + 4 <= page.size(); ++i)
            if (page[i] == '<' && (page[i + 1] | 0x20) == 'i' && (page[i + 2] | 0x20) == 'm' && (page[i + 3] | 0x20) == 'g') {
                tag = i;
                break;
            }
        if (tag == std::string::npos)
            break;
        const size_t end = page.find('>', tag);
        const size_t tagEnd = end == std::string::npos ? page.size() : end;
        const size_t value = FindAttribute(page, tag, tagEnd, "src");
        if (value == std::string::npos) {
            pos = tagEnd;
            continue;
        }
        const size_t close = page.find('"', value);
        if (close == std::string::npos)
            break;
        PageImage image;
        image.path = UnescapeAttribute(page.substr(value, close - value));
        if (!image.path.empty() && image.path[0] != '/')
            image.path = folder + image.path;
        const size_t width = FindAttribute(page, tag, tagEnd, "width");
        if (width != std::string::npos)
            image.width = std::atoi(page.c_str() + width);
        const std::string token = kImageScheme.toStdString() + ":" + std::to_string(images.size());
        page.replace(value, close - value, token);
        images.push_back(image);
        pos = value + token.size();
    }
    return images;
}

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

    // Images come from disk on every page (a sheet rewritten under the same
    // name shows its new contents), decoded at the size they are shown. An
    // image that cannot be read answers with a null image, never with
    // nothing: the document would then read the file itself.
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type == QTextDocument::ImageResource) {
            if (name.scheme() != kImageScheme)
                return QVariant(QImage());
            bool ok = false;
            const int index = name.path().toInt(&ok);
            if (!ok || index < 0 || index >= static_cast<int>(m_images.size()))
                return QVariant(QImage());
            const PageImage& image = m_images[index];
            if (PaneImageSource()) {
                QImage held = PaneImageSource()(image.path, image.width);
                if (!held.isNull())
                    return QVariant(held);
            }
            return QVariant(ReadPaneImage(image.path, image.width));
        }
        // Pages bring nothing else along.
        return QVariant(QByteArray());
    }

    void SetImages(std::vector<PageImage> images) { m_images = std::move(images); }

    // Documents no longer shown; deleted when the outermost navigation ends.
    void Retire(QTextDocument* doc)
    {
        if (doc && doc->parent() == this)
            m_retired.emplace_back(doc);
    }
    class NavigationScope {
    public:
        explicit NavigationScope(PageBrowser* b) : m_browser(b) { ++m_browser->m_depth; }
        ~NavigationScope()
        {
            if (--m_browser->m_depth == 0)
                m_browser->DeleteRetired();
        }
        NavigationScope(const NavigationScope&) = delete;
        NavigationScope& operator=(const NavigationScope&) = delete;

    private:
        PageBrowser* m_browser;
    };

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
    void DeleteRetired()
    {
        std::vector<QPointer<QTextDocument>> retired;
        retired.swap(m_retired);
        for (const QPointer<QTextDocument>& doc : retired)
            if (doc && doc != document())
                delete doc.data();
    }

    CHtmlView* m_view;
    std::vector<PageImage> m_images;
    std::vector<QPointer<QTextDocument>> m_retired;
    int m_depth = 0;
};

// A number attribute of the body, matched by `pattern`; `def` without one.
int AttributeInt(const QString& html, const QRegularExpression& pattern, int def)
{
    const auto m = pattern.match(html);
    return m.hasMatch() ? m.captured(1).toInt() : def;
}

} // namespace

void SetPaneImageSource(std::function<QImage(const std::string& path, int width)> source)
{
    PaneImageSource() = std::move(source);
}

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
    auto* browser = dynamic_cast<PageBrowser*>(GetBrowser());
    if (!browser)
        return;
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    std::string bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll().toStdString();
    // The image paths stay bytes (a name need not be UTF-8); the document
    // sees tokens in their place.
    browser->SetImages(TakeImages(bytes, path));
    const QString html = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));

    // A fresh document each time, so no image of an earlier page is reused.
    // The browser does not delete a document it is given, so the one shown
    // before is retired here: only today's page is kept. (The browser's
    // first, own document is deleted by the browser itself.) Laying out a
    // page can resize the pane, whose handler shows the page again inside
    // this call, so retired documents go only when the outermost call ends.
    PageBrowser::NavigationScope scope(browser);
    browser->Retire(browser->document());
    auto* doc = new QTextDocument(browser);
    browser->setDocument(doc);
    doc->setDocumentMargin(0);
    doc->setHtml(html);

    // Every page shown is read with these: they are compiled once.
    static const QRegularExpression topMargin(QStringLiteral("<body[^>]*topmargin=\"(\\d+)\""),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression leftMargin(QStringLiteral("<body[^>]*leftmargin=\"(\\d+)\""),
                                               QRegularExpression::CaseInsensitiveOption);
    const int top = AttributeInt(html, topMargin, 8);
    const int left = AttributeInt(html, leftMargin, 8);
    QTextFrameFormat fmt = doc->rootFrame()->frameFormat();
    fmt.setTopMargin(top);
    fmt.setBottomMargin(top);
    fmt.setLeftMargin(left);
    fmt.setRightMargin(left);
    doc->rootFrame()->setFrameFormat(fmt);

    // The body colour fills the whole pane, also below a short page.
    static const QRegularExpression bg(QStringLiteral("<body[^>]*bgcolor=\"(#[0-9a-fA-F]{6})\""),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = bg.match(html);
    QPalette pal = browser->palette();
    pal.setColor(QPalette::Base, m.hasMatch() ? QColor(m.captured(1)) : QColor(Qt::white));
    browser->setPalette(pal);
    browser->viewport()->update();
}
