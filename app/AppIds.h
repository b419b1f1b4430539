/*
 * Numbers shared by the shell's resources, dialog bars, controls, private messages and commands;
 * the frame's message map binds many of the commands. The two messages sit just above WM_USER,
 * past the system's own range.
 */
#pragma once
// Command, control and resource numbers of the application shell.
#include "platform/sys/Types.h"

// Resources
constexpr UINT IDR_MAINFRAME = 128;        // menu, accelerators, icon, document string
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_DLGBAR_BOTTOM = 128;    // progress text, progress bar, folder status
constexpr UINT IDD_DLGBAR_RIGHT = 163;     // right list
constexpr UINT IDD_DLGBAR_LEFT = 210;      // left list
constexpr UINT IDD_PROCESSING = 211;
constexpr UINT IDR_TOOLBAR_MAIN = 218;
constexpr UINT IDR_TOOLBAR_RIGHT = 220;
constexpr UINT IDR_TOOLBAR_LEFT = 214;

// Strings
constexpr UINT IDS_APP_TITLE = 57344;            // "QuilloraStudio"
constexpr UINT IDS_TEMP_FILE_STEM = 61451;       // "kvz_temp_"
constexpr UINT IDS_REGISTRY_KEY = 61460;         // "Brellwick"
// Appended with no separator to the start folder to build the help page path.
constexpr UINT IDS_HELP_PATH = 61464;            // "/help/help.html"

// Controls
constexpr UINT IDC_PROGRESS_TEXT = 1048;
constexpr UINT IDC_FOLDER_STATUS = 1063;
constexpr UINT IDC_PROGRESS = 1186;
// A selection change shows the chosen source photo in the right pane; a double-click goes to a
// handler that does nothing.
constexpr UINT IDC_RIGHT_LIST = 1199;
constexpr UINT IDC_LEFT_LIST = 1232;
constexpr UINT IDC_ABORT = 1234;

// Messages
constexpr UINT WM_VIEW_PROCESSING_END = WM_USER + 9;
// Handled by the frame, which clears the document's busy flag and hides the processing dialog.
constexpr UINT WM_PROCESSING_END = WM_USER + 10;

// Commands of the shell
constexpr UINT ID_EMPTY_32775 = 32775;
// The ID_EMPTY_ commands are bound to a handler that does nothing.
constexpr UINT ID_EMPTY_32825 = 32825;
// The four gradient tools set the frame's tool mode to 1 through 4 in this order.
constexpr UINT ID_TOOL_GRADIENT_HORZ = 32826;
constexpr UINT ID_TOOL_GRADIENT_VERT = 32827;
constexpr UINT ID_TOOL_GRADIENT_LINE = 32828;
constexpr UINT ID_TOOL_GRADIENT_RADIAL = 32829;
constexpr UINT ID_EMPTY_32846 = 32846;
// Here the ellipse region is mode 6 and the rect region mode 5, the reverse of their id order.
constexpr UINT ID_TOOL_REGION_ELLIPSE = 32888;
constexpr UINT ID_TOOL_REGION_RECT = 32889;
constexpr UINT ID_EMPTY_32890 = 32890;
// Adding a rect region is mode 8 and adding an ellipse region mode 9; adding a radial gradient
// (below) is mode 7.
constexpr UINT ID_TOOL_ADD_REGION_RECT = 32891;
constexpr UINT ID_TOOL_ADD_REGION_ELLIPSE = 32892;
constexpr UINT ID_TOOL_ADD_GRADIENT_RADIAL = 32894;
constexpr UINT ID_EMPTY_32903 = 32903;
constexpr UINT ID_HELP_HTML = 32904;
constexpr UINT ID_VIEW_FULLSCREEN = 32976;
constexpr UINT ID_VIEW_REBAR = 32977;
constexpr UINT ID_VIEW_DLGBAR = 32978;
constexpr UINT ID_VIEW_RIGHTBAR = 32979;
constexpr UINT ID_OPEN_SOURCE_FOLDER = 33062;
constexpr UINT ID_RESIZE_TO_HTML = 33072;
constexpr UINT ID_HELP_HTML_RELATIVE = 33078;
constexpr UINT ID_GO_BACK = 33079;
constexpr UINT ID_GO_FORWARD = 33080;
constexpr UINT ID_RESIZE_AND_PROCESS = 33081;
constexpr UINT ID_SHOW_SOURCE_NAMES = 33085;
constexpr UINT ID_RIGHT_PANE_ACTUAL = 33086;
constexpr UINT ID_RIGHT_PANE_WHOLE = 33087;
constexpr UINT ID_RESIZE_TO_MONTAGE = 33088;
constexpr UINT ID_MARK_ALL_INCLUDE = 33089;
constexpr UINT ID_MARK_ALL_EXCLUDE = 33090;
constexpr UINT ID_RESIZE = 33092;
constexpr UINT ID_SHOW_RIGHT_LIST = 33093;
constexpr UINT ID_HIDE_RIGHT_LIST = 33094;
constexpr UINT ID_SHOW_LEFT_LIST = 33095;
constexpr UINT ID_HIDE_LEFT_LIST = 33096;
constexpr UINT ID_RUN_LAYOUT = 33108;
constexpr UINT ID_LEFT_PANE_ACTUAL = 33109;
constexpr UINT ID_LEFT_PANE_WHOLE = 33110;
