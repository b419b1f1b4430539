#pragma once
// CScaleDlg (template 193 "拡大・縮小"): the new width and height of the
// resize effect (edits 1218 and 1219, each 1..30000) and the interpolation
// (combo 1214: 0 ニアレストネイバー法, 1 バイリニア法). With the aspect check
// 1192 on, typing one size writes the other in the image's proportion. OK
// starts disabled and is enabled by any edit of either size.
#include <string>

#include "platform/ui/Ui.h"

class CScaleDlg : public CDialog {
public:
    explicit CScaleDlg(CWnd* pParent = nullptr);

    int m_mode = 0;             // 0: captioned "拡大・縮小"
    int m_width = 0;            // preset by the command to the image width
    int m_height = 0;           // preset to the image height
    int m_interpolation = -1;   // combo index; the dialog selects 1 when it opens
    int m_typedWidth = 0;       // the numbers last typed into 1218 and 1219
    int m_typedHeight = 0;
    int m_bSyncing = 0;         // 1 while the other size is being written

    void OnChangeWidth();
    void OnChangeHeight();
    void OnAdvice();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Return in an edit asks for OK as well: nothing while OK is disabled.
    void OnOK() override;

    DECLARE_MESSAGE_MAP()
};

// What the scale and clean-shrink dialogs share.
namespace size_dlg {

constexpr int kWidthEdit = 1218;
constexpr int kHeightEdit = 1219;
constexpr int kKeepAspectCheck = 1192;
constexpr int kAdviceButton = 1057;
constexpr int kMaxSide = 30000;

// The number at the start of an edit's text as the dialogs read it: the
// first 9 characters, converted as a decimal integer (non-digits end it,
// nothing gives 0).
int ReadTypedNumber(const std::string& text);

// The other side for a typed one in the image's proportion: typed x other /
// this in 64 bits (nine digits times 30000 overflow 32), truncated toward
// zero; 0 when the image has no size.
long long KeepAspect(int typed, int otherSide, int thisSide);

// The exchange of the two size edits, each 1..kMaxSide.
void ExchangeSizes(CDataExchange* pDX, int& width, int& height);

// The size edits when the dialog opens: the aspect check on, OK disabled
// until a size is typed, no write under way.
void OpenSizeEdits(CWnd& dlg, int& syncing);

enum class Side { Width, Height };

// A change of one size edit (the width's 1218 or the height's 1219): reads
// it into `typed`; with the aspect check on and no write under way, writes
// the other edit in the edited image's proportion (whose own change handler
// then reads it but writes nothing back).
void OnSizeEdited(CWnd& dlg, Side side, int& typed, int& syncing);

}  // namespace size_dlg
