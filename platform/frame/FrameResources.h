#pragma once
// Menu, accelerator and tool-bar resources. The tables live in res/ and
// register themselves when the program starts, like the string table.
#include <cstddef>
#include <vector>

#include "platform/sys/Types.h"

// Menu items in reading order. A popup opens a level; EndPopup closes it.
enum class MenuItemKind { Popup, Item, Separator, EndPopup };

struct MenuItemDef {
    MenuItemKind kind;
    const char* text;   // UTF-8; "&" marks the access key
    UINT id;            // command identifier of an item
};

struct ResMenuTable {
    ResMenuTable(UINT id, const MenuItemDef* items, size_t count);
};
// Null when the menu resource does not exist.
const std::vector<MenuItemDef>* FindMenuResource(UINT id);

// Accelerator keys, as virtual-key codes with modifier flags.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_DELETE = 0x2E;
constexpr WORD VK_F6 = 0x75;

struct AccelDef {
    BYTE flags;
    WORD key;   // virtual-key code ('A'..'Z' are the letters)
    UINT id;    // command identifier
};

struct ResAccelTable {
    ResAccelTable(UINT id, const AccelDef* keys, size_t count);
};
const std::vector<AccelDef>* FindAccelResource(UINT id);

// Tool-bar buttons in order; id 0 is a separator. `image` names the button's
// 16 x 15 picture (a Qt resource path such as ":/icons/open_folder.png").
struct ToolBarButtonDef {
    UINT id;
    const char* image;
};

struct ResToolBarTable {
    ResToolBarTable(UINT id, const ToolBarButtonDef* buttons, size_t count);
};
const std::vector<ToolBarButtonDef>* FindToolBarResource(UINT id);
