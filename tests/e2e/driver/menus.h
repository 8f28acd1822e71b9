// Popup menus by caption: the open menu is read through the menu probe and
// an item is chosen with the keys a user would press.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// Prints every open popup menu and its items.
int printOpenMenus(double seconds);

// Chooses an item of the open popup menu by its caption; more captions walk
// into submenus ("X Axis", "Mark"). 1 when there is no such item.
int pickMenuItem(const std::vector<std::wstring>& captions, double seconds);

}  // namespace e2e
