// Menus of the image editor: the editor view's right-button menu.
#include <iterator>

#include "platform/frame/FrameResources.h"

namespace {
using K = MenuItemKind;

const MenuItemDef kViewPopup[] = {
    {K::Popup, "View", 0},
    {K::Item, "画面にフィット", 32880},
    {K::Item, "等倍で表示", 32881},
    {K::EndPopup, nullptr, 0},
};
const ResMenuTable kMenu170(170, kViewPopup, std::size(kViewPopup));
}  // namespace
