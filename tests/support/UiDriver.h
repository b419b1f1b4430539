#pragma once
// Drives the user interface in tests. Create one UiDriver per test (it
// installs the modal-dialog, file-dialog, colour-dialog and message-box hooks
// and removes them when it goes), install the answers, then trigger the
// command:
//
//     UiDriver ui;
//     ui.OnDialog(167, [](CDialog& dlg) {
//         UiDriver::SetText(dlg, 1055, "80");
//         UiDriver::PressOK(dlg);
//     });
//     ui.AnswerFileDialog("/tmp/x.jpg");        // or std::nullopt for Cancel
//     ui.AnswerColorDialog(RGB(255, 0, 0));
//     ui.AnswerMessageBox(IDYES);               // next box; others get their default
//     ui.AnswerPrintDialog(UiDriver::PrintToPdf("/tmp/x.pdf"));   // or UiDriver::CancelPrint
//     SendCommand(ID_SAVE_IMAGE_AS);
//     EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"..."}));
//
// Dialog answers are used once each, in order per template number. A modal
// dialog without an answer is cancelled and reported as a test failure; so
// are file and colour dialogs. Answers left unused when the driver goes are
// reported as failures as well; so are print jobs (the print dialog, or the
// default printer when printing directly), so no test prints on a real
// printer. Print previews without an answer are closed and reported.
// Message boxes without a queued answer get their default button (OK, Yes,
// Retry, Abort) and are only recorded.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/frame/ViewPrint.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Ui.h"

class UiDriver {
public:
    UiDriver();
    ~UiDriver();
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    using DialogAnswer = std::function<void(CDialog& dlg)>;
    void OnDialog(UINT templateId, DialogAnswer answer);
    void AnswerFileDialog(std::optional<std::string> path,
                          std::function<void(const FileDialogRequest&)> check = {});
    void AnswerColorDialog(std::optional<COLORREF> color, std::function<void(COLORREF initial)> check = {});
    void AnswerMessageBox(int button);
    // A print job: the answer sets the printer up and returns true to print,
    // false for Cancel. A print preview: the answer sees the open preview,
    // which closes afterwards.
    void AnswerPrintDialog(PrintDialogHook answer);
    void OnPrintPreview(PrintPreviewHook answer);
    // Prints to a PDF file on a page without margins, as a person may choose
    // in the print dialog; Cancel in the print dialog.
    static PrintDialogHook PrintToPdf(const std::string& path);
    static bool CancelPrint(const PrintDialogRequest&) { return false; }

    struct Box {
        std::string text;
        std::string caption;
        UINT type;
        int answer;
    };
    const std::vector<Box>& MessageBoxes() const { return m_boxes; }
    std::vector<std::string> MessageTexts() const;
    void ClearMessageBoxes() { m_boxes.clear(); }
    // Template numbers of the modal dialogs opened so far, in order.
    const std::vector<UINT>& OpenedDialogs() const { return m_opened; }
    const std::vector<FileDialogRequest>& FileRequests() const { return m_fileRequests; }
    // Whether each print job so far showed the print dialog (false: printed
    // directly).
    const std::vector<bool>& PrintDialogsShown() const { return m_printDialogs; }

    // Helpers for answers (all act as the user would, notifications included).
    static void PressOK(CDialog& dlg) { Click(dlg, IDOK); }
    static void PressCancel(CDialog& dlg) { Click(dlg, IDCANCEL); }
    // OK, and Cancel when the dialog refuses to close; true when it refused.
    static bool PressOKOrCancel(CDialog& dlg);
    static void Click(CWnd& dlg, int id);               // buttons, check boxes, radio buttons
    static void SetText(CWnd& dlg, int id, const std::string& text);   // as typed: EN_CHANGE
    static std::string Text(CWnd& dlg, int id);
    static void SetSliderPos(CWnd& dlg, int id, int pos);   // then redraws (NM_CUSTOMDRAW)
    static void SelectCombo(CWnd& dlg, int id, int index);  // CBN_SELCHANGE
    static void SelectList(CWnd& dlg, int id, int index);   // LBN_SELCHANGE
    // A click on a slider at its widget position x (groove click or thumb
    // press) followed by the release: NM_RELEASEDCAPTURE.
    static void ClickSliderAt(CWnd& dlg, int id, int x);
    // Mouse at (x, y) in the window's client coordinates, delivered as the
    // system would: to the control under the point (plain statics let it
    // through to the window), and while a button is held to the widget that
    // got the press.
    static void MouseDown(CWnd& wnd, int x, int y, bool right = false);
    static void MouseMove(CWnd& wnd, int x, int y);
    static void MouseUp(CWnd& wnd, int x, int y, bool right = false);
    static void Pump();

private:
    std::map<UINT, std::deque<DialogAnswer>> m_dialogs;
    std::deque<std::pair<std::optional<std::string>, std::function<void(const FileDialogRequest&)>>> m_files;
    std::deque<std::pair<std::optional<COLORREF>, std::function<void(COLORREF)>>> m_colors;
    std::deque<int> m_boxAnswers;
    std::deque<PrintDialogHook> m_prints;
    std::deque<PrintPreviewHook> m_previews;
    std::vector<bool> m_printDialogs;
    std::vector<Box> m_boxes;
    std::vector<UINT> m_opened;
    std::vector<FileDialogRequest> m_fileRequests;
};
