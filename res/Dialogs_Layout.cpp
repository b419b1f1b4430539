// Dialog template of the settings dialog (205) shared by the sheet layout and
// the batch commands. Three columns: paper, frame and output folder (every
// face); size, quality and editing choices (batch faces); the HTML page or
// montage settings (HTML and montage faces). The dialog narrows itself to the
// columns its face shows and moves OK and Cancel with its right edge.
#include <iterator>

#include "platform/ui/DialogTemplate.h"

namespace {

// Short alias for WS_TABSTOP, so the long item rows fit on one line. The Tab key reaches every
// item that carries it, in array order.
constexpr DWORD TAB = WS_TABSTOP;
// Right-aligned edit that the user cannot type into. It holds shown values rather than entered
// ones: the paper's print size and resolution, the frame's pixel size, and the boxes beside the
// size, quality and HTML sliders. It has no WS_TABSTOP, so Tab passes over these boxes.
constexpr DWORD RO = ES_READONLY | ES_RIGHT;
// Right-aligned editable field with a tab stop, used for the paper's pixel size and the frame's
// print size in mm. ES_AUTOHSCROLL lets the text run past the 40- or 48-unit box. Without
// ES_NUMBER the box also accepts a decimal point, which the mm fields need for the decimal entry
// that the note under them allows.
constexpr DWORD NUM = ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP;

// Each item keeps its x inside its column: column 1 spans 7 to 207, column 2 spans 215 to 433 (215
// + 218), and column 3 spans 441 to 641. OK ends at 534 + 50 = 584, 7 units before Cancel, which
// ends at 591 + 50 = 641, the right edge of column 3. An item with WS_GROUP starts a new arrow-key
// group, so the first radio of each set carries it and the next WS_GROUP item closes the set. The
// hidden radios 1242 and 1243 share the spot (228, 122) and stay in the sharpness set until the
// contrast box opens a new group.
const DlgItemTemplate kSettingsItems[] = {
    // Column 1: paper
    {DLG_GROUPBOX, "用紙設定", -1, 7, 7, 200, 100, WS_GROUP},
    {DLG_GROUPBOX, "用紙サイズ", -1, 14, 18, 52, 80},
    {DLG_RADIO, "L版", 1194, 22, 32, 40, 10, WS_GROUP | TAB},
    {DLG_RADIO, "2L版", 1195, 22, 48, 40, 10},
    {DLG_RADIO, "A4", 1077, 22, 64, 40, 10},
    {DLG_LTEXT, "プリントサイズ（ｍｍ）", -1, 74, 18, 126, 8, WS_GROUP},
    {DLG_LTEXT, "幅", -1, 74, 31, 14, 8},
    {DLG_EDIT, "", 1265, 88, 29, 40, 12, RO},
    {DLG_LTEXT, "高さ", -1, 134, 31, 18, 8},
    {DLG_EDIT, "", 1266, 154, 29, 40, 12, RO},
    {DLG_LTEXT, "ピクセルサイズ", -1, 74, 46, 126, 8},
    {DLG_LTEXT, "幅", -1, 74, 59, 14, 8},
    {DLG_EDIT, "", 1267, 88, 57, 40, 12, NUM},
    {DLG_LTEXT, "高さ", -1, 134, 59, 18, 8},
    {DLG_EDIT, "", 1268, 154, 57, 40, 12, NUM},
    {DLG_LTEXT, "解像度 ( dpi )", -1, 74, 79, 76, 8},
    {DLG_EDIT, "", 1269, 154, 77, 40, 12, RO},

    // Column 1: frame photo
    {DLG_GROUPBOX, "コマ写真設定", -1, 7, 112, 200, 86},
    {DLG_LTEXT, "プリントサイズ（ｍｍ）", -1, 14, 124, 186, 8},
    {DLG_LTEXT, "幅", 1275, 14, 137, 14, 8},
    {DLG_EDIT, "", 1277, 28, 135, 48, 12, NUM},
    {DLG_LTEXT, "高さ", 1276, 86, 137, 18, 8},
    {DLG_EDIT, "", 1278, 106, 135, 48, 12, NUM},
    {DLG_LTEXT, "プリントサイズ（ｍｍ）は小数で入力できます。", -1, 14, 151, 190, 8},
    {DLG_LTEXT, "ピクセルサイズ", -1, 14, 166, 186, 8},
    {DLG_LTEXT, "幅", -1, 14, 179, 14, 8},
    {DLG_EDIT, "", 1271, 28, 177, 48, 12, RO},
    {DLG_LTEXT, "高さ", -1, 86, 179, 18, 8},
    {DLG_EDIT, "", 1273, 106, 177, 48, 12, RO},

    // Column 1: output folder
    {DLG_GROUPBOX, "ファイル保存設定", -1, 7, 203, 200, 35},
    {DLG_LTEXT, "編集後の画像を保存するフォルダー名", -1, 14, 213, 190, 8},
    {DLG_EDIT, "", 1059, 14, 223, 186, 12, ES_AUTOHSCROLL | TAB},

    // Column 2: size of the resized photos
    {DLG_SLIDER, "", 1066, 215, 7, 138, 15, TBS_NOTICKS | TAB | WS_GROUP},
    {DLG_EDIT, "", 1055, 356, 9, 32, 12, RO},
    {DLG_LTEXT, "ピクセル", 1260, 392, 11, 40, 8},

    // Column 2: JPEG quality
    {DLG_GROUPBOX, "画質（JPEG圧縮率の設定）", 1255, 215, 28, 218, 44},
    {DLG_LTEXT, "低画質", 1256, 222, 42, 30, 8},
    {DLG_SLIDER, "", 1068, 252, 39, 112, 15, TBS_NOTICKS | TAB},
    {DLG_LTEXT, "高画質", 1257, 366, 42, 30, 8},
    {DLG_EDIT, "", 1069, 400, 40, 26, 12, RO},
    {DLG_LTEXT, "（ファイルサイズ小）", 1258, 222, 56, 100, 8},
    {DLG_LTEXT, "（ファイルサイズ大）", 1259, 330, 56, 100, 8},

    // Column 2: editing choices
    {DLG_GROUPBOX, "編集設定", 1232, 215, 76, 218, 124},
    {DLG_GROUPBOX, "シャープネス", 1252, 222, 87, 100, 46},
    {DLG_RADIO, "処理しない", 1075, 228, 98, 90, 10, WS_GROUP | TAB},
    {DLG_RADIO, "処理する", 1241, 228, 110, 90, 10},
    {DLG_RADIO, "＋２０％", 1242, 228, 122, 90, 10, CTL_HIDDEN},
    {DLG_RADIO, "＋３０％", 1243, 228, 122, 90, 10, CTL_HIDDEN},
    {DLG_GROUPBOX, "コントラスト", 1253, 326, 87, 100, 58, WS_GROUP},
    {DLG_RADIO, "処理しない", 1076, 332, 98, 90, 10, WS_GROUP | TAB},
    {DLG_RADIO, "＋１０％", 1244, 332, 109, 90, 10},
    {DLG_RADIO, "＋２０％", 1245, 332, 120, 90, 10},
    {DLG_RADIO, "＋３０％", 1246, 332, 131, 90, 10},
    {DLG_GROUPBOX, "回転", 1254, 222, 136, 100, 52, WS_GROUP},
    {DLG_RADIO, "回転しない", 1187, 228, 147, 90, 10, WS_GROUP | TAB},
    {DLG_RADIO, "全画像を横長に回転", 1188, 228, 159, 90, 10},
    {DLG_RADIO, "全画像を縦長に回転", 1193, 228, 171, 90, 10},
    {DLG_CHECKBOX, "正方形に変形", 1247, 332, 152, 94, 10, WS_GROUP | TAB},

    // Column 3: HTML page or montage
    {DLG_GROUPBOX, "HTML設定", 1231, 441, 7, 200, 150},
    {DLG_LTEXT, "HTMLファイル名", 1063, 448, 19, 130, 8},
    {DLG_EDIT, "", 1058, 448, 29, 130, 12, ES_AUTOHSCROLL | TAB},
    {DLG_LTEXT, ".htm", 1064, 581, 31, 24, 8},
    {DLG_LTEXT, "HTMLページのタイトル", 1065, 448, 46, 186, 8},
    {DLG_EDIT, "", 1061, 448, 56, 186, 12, ES_AUTOHSCROLL | TAB},
    {DLG_LTEXT, "横に並べる枚数", 1228, 448, 75, 70, 8},
    {DLG_SLIDER, "", 1067, 518, 71, 62, 15, TBS_NOTICKS | TAB},
    {DLG_EDIT, "", 1056, 582, 73, 20, 12, RO},
    {DLG_LTEXT, "枚", 1048, 605, 75, 20, 8},
    {DLG_LTEXT, "画像の隙間", 1229, 448, 93, 70, 8},
    {DLG_SLIDER, "", 1070, 518, 89, 62, 15, TBS_NOTICKS | TAB},
    {DLG_EDIT, "", 1062, 582, 91, 20, 12, RO},
    {DLG_LTEXT, "ピクセル", 1230, 605, 93, 34, 8},
    {DLG_CHECKBOX, "リンクする", 1192, 448, 110, 90, 10, TAB},
    {DLG_CHECKBOX, "リンクを別ウィンドウで開く", 1222, 448, 122, 186, 10, TAB},
    {DLG_CHECKBOX, "画像サイズを埋め込む", 1248, 448, 138, 90, 10, TAB},
    {DLG_CHECKBOX, "Alt=\"ファイル名\"", 1249, 545, 138, 90, 10, TAB},
    {DLG_CHECKBOX, "リサイズ画像を並べたHTMLを表示", 1251, 441, 162, 200, 10, TAB},

    // Kept values that no face shows.
    {DLG_CHECKBOX, "リサイズ画像を保存したフォルダを表示", 1250, 441, 176, 200, 10, CTL_HIDDEN},
    {DLG_LTEXT, "編集後のファイル名の先頭に付ける文字（任意）", -1, 441, 190, 200, 8, CTL_HIDDEN},
    {DLG_EDIT, "", 1060, 441, 200, 200, 12, ES_AUTOHSCROLL | CTL_HIDDEN},
    {DLG_LTEXT, "文字のサイズを写真の幅の何分の一にするか(4～10を入力)", -1, 441, 214, 200, 8, CTL_HIDDEN},
    {DLG_EDIT, "", 1263, 441, 224, 40, 12, ES_RIGHT | CTL_HIDDEN},

    {DLG_DEFPUSHBUTTON, "OK", 1, 534, 243, 50, 14, WS_GROUP | TAB},
    {DLG_PUSHBUTTON, "ｷｬﾝｾﾙ", 2, 591, 243, 50, 14, TAB},
};

// Dialog 205 is 648 wide: the right edge 641 of column 3 plus the same 7-unit margin the items
// keep on the left. It is 262 high, which leaves 5 units under the buttons (243 + 14 = 257). Items
// at x 441 or beyond lie outside any narrower width.
const DialogTemplate kDialogs[] = {
    {205, "設定", 648, 262, kSettingsItems, std::size(kSettingsItems)},
};
// Built at namespace scope during static initialization from the table and its std::size count.
// The anonymous namespace keeps every other file from naming it.
const DialogTemplateTable kTable(kDialogs, std::size(kDialogs));

} // namespace
