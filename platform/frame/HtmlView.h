#pragma once
// CHtmlView: a view that shows a local HTML page. The page may set the body
// colour (bgcolor), the margins (topmargin, leftmargin) and image widths;
// images are read from disk every time a page is shown, only from regular
// files, decoded at the width the page gives them. Only the page shown is
// kept in memory.
#include <functional>
#include <string>

#include <QImage>

#include "platform/ui/DocView.h"

class QTextBrowser;

// Pictures already in memory: when a source is set, it is asked first for
// each image of a page (the image's path as bytes and the width the page
// shows it at, 0 for its own size); an image it gives is shown as it is,
// without reading the file. A null image: the file is read as usual.
void SetPaneImageSource(std::function<QImage(const std::string& path, int width)> source);

class CHtmlView : public CView {
public:
    CHtmlView();
    ~CHtmlView() override;

    // Makes the browser window (AfxCreateView calls it).
    BOOL CreateBrowser(CWnd* parent, const CRect& rect, UINT nID);

    // Loads the page file and shows it (the file is read again every time,
    // also when the path is the one already shown).
    void Navigate2(const std::string& path);
    std::string GetLocationURL() const { return m_strLocation; }
    QTextBrowser* GetBrowser() const;

    // Mouse messages of the page pass here first (message numbers as the
    // framework's); true swallows the message.
    virtual BOOL PreTranslateMessage(UINT message);

    void GoBack() {}
    void GoForward() {}

    DECLARE_MESSAGE_MAP()

private:
    std::string m_strLocation;
};
