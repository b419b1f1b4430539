// File and colour dialogs through the test hooks, a side panel built from a
// template, and the message boxes of the driver.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QWidget>
#include <iterator>

#include "platform/ui/Desktop.h"
#include "platform/ui/Ui.h"
#include "tests/support/UiDriver.h"

namespace {

constexpr UINT kPanel = 9120;
const DlgItemTemplate kPanelItems[] = {
    {DLG_EDIT, "", 1055, 7, 7, 200, 12, ES_READONLY},
    {DLG_EDIT, "", 1056, 7, 23, 200, 12, ES_READONLY},
};
const DialogTemplate kTemplates[] = {
    {kPanel, "", 214, 40, kPanelItems, std::size(kPanelItems)},
};
const DialogTemplateTable kTable(kTemplates, std::size(kTemplates));

class CPanelFileDialog : public CFileDialog {
public:
    // The template id is set in the constructor, before DoModal, so the side panel built from
    // kPanel is part of the dialog from the start.
    CPanelFileDialog() : CFileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "bmpファイル(*.bmp)|*.bmp||")
    {
        SetTemplate(kPanel);
    }
    std::vector<std::string> seen;
    // The base OnInitDialog runs first so that the panel's controls exist before text is set into
    // 1056; the answer callback later reads that text back.
    BOOL OnInitDialog() override
    {
        CFileDialog::OnInitDialog();
        SetDlgItemText(1056, "現在");
        return TRUE;
    }
    // Each change of selection records the full path and shows only the bare name in 1055, so the
    // panel follows whatever file is current.
    void OnFileNameChange() override
    {
        seen.push_back(GetPathName());
        SetDlgItemText(1055, GetFileName());
    }
};

TEST(UiCommonDialogs, FileDialogAnswersAndNames)
{
    UiDriver ui;
    const char* filter = "bmpファイル|*.bmp|Jpegファイル(*.jpg)|*.jpg|PNGファイル(*.png)|*.png||";
    {
        // Example: the default extension ".bmp" and the answered path "/tmp/out/写真" give
        // "/tmp/out/写真.bmp", the extension "bmp" and the title "写真".
        CFileDialog dlg(FALSE, ".bmp", "名称未設定", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
        // The filter splits at '|' into (description, pattern) pairs, and the closing "||" ends
        // the list, which gives three pairs here.
        const auto pairs = dlg.FilterPairs();
        ASSERT_EQ(pairs.size(), 3u);
        EXPECT_EQ(pairs[1].first, "Jpegファイル(*.jpg)");
        EXPECT_EQ(pairs[1].second, "*.jpg");
        // The answer is queued before DoModal, and its callback inspects the request that the
        // dialog makes.
        ui.AnswerFileDialog("/tmp/out/写真", [](const FileDialogRequest& r) {
            EXPECT_FALSE(r.open);
            EXPECT_EQ(r.fileName, "名称未設定");
            EXPECT_EQ(r.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // A name without an extension gets the default one.
        EXPECT_EQ(dlg.GetPathName(), "/tmp/out/写真.bmp");
        EXPECT_EQ(dlg.GetFileName(), "写真.bmp");
        EXPECT_EQ(dlg.GetFileExt(), "bmp");
        EXPECT_EQ(dlg.GetFileTitle(), "写真");
        EXPECT_EQ(dlg.GetFolderPath(), "/tmp/out");
    }
    {
        // A name that already has an extension keeps it: ".tif" stays even though the default
        // extension is "bmp".
        CFileDialog dlg(FALSE, "bmp", nullptr, 0, filter);
        ui.AnswerFileDialog("/tmp/a.tif");
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetPathName(), "/tmp/a.tif");
    }
    {
        CFileDialog dlg(TRUE);
        // A missing answer stands for the user cancelling the dialog.
        ui.AnswerFileDialog(std::nullopt);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    // Each of the three DoModal calls above left one recorded request.
    EXPECT_EQ(ui.FileRequests().size(), 3u);
}

TEST(UiCommonDialogs, SidePanelFromATemplateFollowsTheSelection)
{
    UiDriver ui;
    CPanelFileDialog dlg;
    ui.AnswerFileDialog("/tmp/mask.bmp", [&](const FileDialogRequest& r) {
        ASSERT_EQ(r.dialog, &dlg);
        EXPECT_EQ(dlg.GetDlgItemTextString(1056), "現在");
        dlg.SelectFile("/tmp/first.bmp");
        EXPECT_EQ(dlg.GetDlgItemTextString(1055), "first.bmp");
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // SelectFile inside the callback fires OnFileNameChange first, and the final answer fires it
    // again.
    EXPECT_EQ(dlg.seen, (std::vector<std::string>{"/tmp/first.bmp", "/tmp/mask.bmp"}));
    EXPECT_EQ(dlg.GetPathName(), "/tmp/mask.bmp");
    // Once DoModal returns, the dialog no longer has a window.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST(UiCommonDialogs, ColorDialogGivesBgrValues)
{
    UiDriver ui;
    CColorDialog dlg(RGB(1, 2, 3), CC_FULLOPEN);
    ui.AnswerColorDialog(RGB(255, 0, 0), [](COLORREF initial) { EXPECT_EQ(initial, RGB(1, 2, 3)); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // COLORREF keeps red in the low byte, so RGB(255, 0, 0) reads as 0x000000FF.
    EXPECT_EQ(dlg.GetColor(), 0x000000FFu);
    ui.AnswerColorDialog(std::nullopt);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Cancelling leaves the colour chosen earlier in place.
    EXPECT_EQ(dlg.GetColor(), 0x000000FFu);
}

TEST(UiCommonDialogs, HeadlessWithoutAnswersNothingWaits)
{
    // Without a UiDriver no answer is queued, so DoModal returns IDCANCEL at once instead of
    // waiting.
    CFileDialog file(TRUE);
    EXPECT_EQ(file.DoModal(), IDCANCEL);
    CColorDialog color;
    EXPECT_EQ(color.DoModal(), IDCANCEL);
}

TEST(UiCommonDialogs, MessageBoxesAreRecordedAndAnswered)
{
    UiDriver ui;
    // Only the first message box takes the queued answer; later boxes get their default button,
    // IDYES for MB_YESNO and IDOK for a plain box.
    ui.AnswerMessageBox(IDNO);
    EXPECT_EQ(AfxMessageBox("続けますか?", MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox("もう一度", MB_YESNO), IDYES);   // the default button
    EXPECT_EQ(AfxMessageBox("完了"), IDOK);
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"続けますか?", "もう一度", "完了"}));
    EXPECT_EQ(ui.MessageBoxes()[0].type, MB_YESNO);
}

// The program's windows other than template dialogs (message boxes, menus,
// the file dialog) draw with the desktop's Gothic as the IPA fonts serve it.
TEST(UiCommonDialogs, DesktopFontIsTheProportionalGothic)
{
    // The application font is saved here and restored at the end, so other tests keep their own
    // font.
    const QFont before = QGuiApplication::font();
    UseDesktopFont();
    QWidget w;
    const QFontInfo info(w.font());
    EXPECT_EQ(info.family().toStdString(), "IPAPGothic");
    EXPECT_EQ(info.pixelSize(), 12);
    QGuiApplication::setFont(before);
}

}  // namespace
