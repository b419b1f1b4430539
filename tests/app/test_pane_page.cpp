// The pane pages byte for byte, and the fit rule.
#include <gtest/gtest.h>

#include <QFile>

#include "app/PanePage.h"
#include "tests/support/TestEnv.h"

namespace {
// Every page starts with these bytes: CRLF line ends, tab indents, and body attributes with no
// spaces between them. The comparisons are byte for byte, so any change here must match
// BuildPanePage exactly.
const std::string kHead =
    "<html>\r\n\t<head>\r\n\t\t<title></title>\r\n\t</head>\r\n"
    "\t<body bgcolor=\"#666666\"topmargin=\"0\"leftmargin=\"0\"ondragover=\"return false\"ondragstart=\"return false\">\r\n";
const std::string kTail = "\t</body>\r\n</html>";
} // namespace

TEST(PanePage, ThreeFormsByteForByte)
{
    // The blank form is only the head and the tail.
    EXPECT_EQ(BuildPanePage(PanePageForm::Blank), kHead + kTail);
    // In the fit form the img tag gets a width attribute. Here 783 is simply the width passed in.
    EXPECT_EQ(BuildPanePage(PanePageForm::Fit, "/photos/a.jpg", 783),
              kHead + "\t\t<img src=\"/photos/a.jpg\"width=\"783\">\r\n" + kTail);
    // The actual-size form has no width. Spaces and non-ASCII characters in the path pass through
    // unescaped.
    EXPECT_EQ(BuildPanePage(PanePageForm::ActualSize, "/photos/写真 1.jpg"),
              kHead + "\t\t<img src=\"/photos/写真 1.jpg\">\r\n" + kTail);
    // No line end after the closing tag.
    EXPECT_EQ(BuildPanePage(PanePageForm::Blank).back(), '>');
}

TEST(PanePage, PathCharactersThatWouldBreakThePageAreEscaped)
{
    // Only &, <, > and " are escaped. The single quote stays, since src is double-quoted.
    EXPECT_EQ(EscapePanePath("/p/a&b<c>\"d'.jpg"), "/p/a&amp;b&lt;c&gt;&quot;d'.jpg");
    EXPECT_EQ(BuildPanePage(PanePageForm::Fit, "/x/\"><script>.jpg", 10),
              kHead + "\t\t<img src=\"/x/&quot;&gt;&lt;script&gt;.jpg\"width=\"10\">\r\n" + kTail);
}

TEST(PanePage, FitRule)
{
    struct Case { int W, H, w, h, expect; };
    // With the pane at 800x600, a 4000x3000 image ties (4000*600 = 3000*800), and the height
    // branch gives 4000*600/3000 = 800. A 3000x4000 image gives 3000*600/4000 = 450. The
    // width-limited case and the bad sizes all give 783, which is 17 less than W.
    const Case cases[] = {
        {800, 600, 4000, 3000, 800},   // tie: height branch
        {800, 600, 3000, 4000, 450},   // height limits
        {800, 600, 4000, 2000, 783},   // width limits
        {800, 600, 0, 0, 783},         // unreadable image
        {800, 600, 100, -1, 783},
        {801, 601, 333, 777, 257},     // 333 * 601 / 777 = 257.58 cut toward zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPaneWidth(c.W, c.H, c.w, c.h), c.expect) << c.w << "x" << c.h;
}

TEST(PanePage, WriteTruncatesAndRefusesUnwritablePath)
{
    const std::string path = (TestSandboxPath() + "/page.htm").toStdString();
    // The second write is shorter than the first, so reading back exactly "abc" shows the file was
    // truncated and not overwritten in place.
    ASSERT_TRUE(WritePaneFile(path, std::string(100, 'x')));
    ASSERT_TRUE(WritePaneFile(path, "abc"));
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), "abc");
    EXPECT_FALSE(WritePaneFile(TestSandboxPath().toStdString() + "/no/such/folder/page.htm", "abc"));
}
