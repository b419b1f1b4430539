#pragma once
// Dialog templates: data tables in res/, one file per family of dialogs, each
// registering its table when the program starts:
//
//     static const DlgItemTemplate kJpegItems[] = {
//         {DLG_LTEXT, "品質", 1000, 7, 7, 40, 8},
//         {DLG_EDIT, "", 1001, 50, 5, 30, 12, ES_RIGHT | WS_TABSTOP},
//         {DLG_SLIDER, "", 1066, 7, 22, 120, 15, TBS_AUTOTICKS | WS_TABSTOP},
//         {DLG_COMBO, "", 1002, 7, 40, 60, 80, CBS_DROPDOWNLIST, "なし\nあり"},
//         {DLG_DEFPUSHBUTTON, "OK", IDOK, 90, 60, 50, 14},
//         {DLG_PUSHBUTTON, "キャンセル", IDCANCEL, 145, 60, 50, 14},
//     };
//     static const DialogTemplate kDialogs[] = {
//         {167, "JPEG オプション", 200, 80, kJpegItems, std::size(kJpegItems)},
//     };
//     static const DialogTemplateTable kTable(kDialogs, std::size(kDialogs));
//
// Positions and sizes are in dialog units; the base units are fixed for the
// templates' 9-point Gothic face at 96 dpi: 6 x 12 pixels, so
// x pixels = MulDiv(x, 6, 4) and y pixels = MulDiv(y, 12, 8).
#include <cstddef>

#include "platform/sys/Types.h"

// Window styles.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
// Template controls are visible unless they carry CTL_HIDDEN (a child control
// never has the pop-up bit, so the bit is free here).
constexpr DWORD CTL_HIDDEN = 0x80000000;

// Extended styles: the edges a real desktop draws around a window (the edit
// controls of a template take them).
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;   // raised frame, 3 pixels
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;      // sunken edge, 2 pixels

// Static styles.
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_BLACKRECT = 0x0004;
constexpr DWORD SS_BLACKFRAME = 0x0007;
constexpr DWORD SS_GRAYFRAME = 0x0008;
constexpr DWORD SS_WHITEFRAME = 0x0009;
constexpr DWORD SS_ETCHEDFRAME = 0x0012;
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOTIFY = 0x0100;
constexpr DWORD SS_CENTERIMAGE = 0x0200;
constexpr DWORD SS_SUNKEN = 0x1000;

// Button styles.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_TYPEMASK = 0x000F;

// Edit styles.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_NUMBER = 0x2000;

// Slider styles.
constexpr DWORD TBS_AUTOTICKS = 0x0001;
constexpr DWORD TBS_VERT = 0x0002;
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_TOP = 0x0004;
constexpr DWORD TBS_BOTTOM = 0x0000;
constexpr DWORD TBS_BOTH = 0x0008;
constexpr DWORD TBS_NOTICKS = 0x0010;

// Progress styles.
constexpr DWORD PBS_SMOOTH = 0x0001;

// Spin styles.
constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

// Combo box styles.
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_SORT = 0x0100;

// List box styles.
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;

// Kinds of template controls.
enum DlgItemKind : int {
    DLG_LTEXT,           // static text, left aligned
    DLG_CTEXT,           // static text, centred
    DLG_RTEXT,           // static text, right aligned
    DLG_FRAME,           // black-frame static (previews): SS_BLACKFRAME implied
    DLG_GROUPBOX,
    DLG_PUSHBUTTON,
    DLG_DEFPUSHBUTTON,
    DLG_CHECKBOX,        // auto check box
    DLG_RADIO,           // auto radio button (WS_GROUP starts a group)
    DLG_EDIT,
    DLG_SLIDER,
    DLG_PROGRESS,
    DLG_SPIN,            // up-down control; UDS_AUTOBUDDY takes the previous control as buddy
    DLG_COMBO,           // drop list unless CBS_DROPDOWN
    DLG_LISTBOX,
    DLG_CUSTOM,          // an empty child window the dialog fills itself
};

struct DlgItemTemplate {
    DlgItemKind kind;
    const char* text;     // caption (UTF-8); "" for none
    int id;               // control identifier (-1 for unnamed statics)
    short x, y, cx, cy;   // dialog units
    DWORD style = 0;      // style bits above; WS_GROUP, WS_TABSTOP, CTL_HIDDEN, WS_DISABLED, WS_BORDER
    const char* items = nullptr;   // combo and list boxes: initial items separated by '\n'
    DWORD exStyle = 0;    // WS_EX_DLGMODALFRAME, WS_EX_CLIENTEDGE
};

struct DialogTemplate {
    UINT id;                 // template number
    const char* caption;     // UTF-8
    short cx, cy;            // client size in dialog units
    const DlgItemTemplate* items;
    std::size_t count;
    const char* fontName = "MS Pゴシック";
    int pointSize = 9;
};

// Registers a table of templates (a static object per res/ file).
struct DialogTemplateTable {
    DialogTemplateTable(const DialogTemplate* templates, std::size_t count);
};

// The registered template of that number; null when none.
const DialogTemplate* FindDialogTemplate(UINT id);

// Dialog units to pixels (base units 6 x 12).
constexpr int kDialogBaseUnitX = 6;
constexpr int kDialogBaseUnitY = 12;
inline int DluToPixelX(int dlu) { return MulDiv(dlu, kDialogBaseUnitX, 4); }
inline int DluToPixelY(int dlu) { return MulDiv(dlu, kDialogBaseUnitY, 8); }
