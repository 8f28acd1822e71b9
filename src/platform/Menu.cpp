/*
 * Edits and searches one level of the menu tree, whose parents own their children, and runs an
 * item's click.
 */
#include "platform/Menu.h"

#include <algorithm>

namespace platform {

MenuItem& MenuItem::add(std::string aCaption, std::function<void()> aOnClick) {
    items.push_back(std::make_unique<MenuItem>(std::move(aCaption), std::move(aOnClick)));
    return *items.back();
}

void MenuItem::remove(const MenuItem* child) {
    // Matched by address, not caption; erasing destroys the child with its submenu.
    items.erase(std::remove_if(items.begin(), items.end(), [&](const auto& p) { return p.get() == child; }),
                items.end());
}

MenuItem* MenuItem::find(const std::string& aCaption) {
    for (auto& item : items)
        if (item->caption == aCaption) return item.get();
    return nullptr;
}

void MenuItem::click() {
    // Toggled first, so onClick already sees the new state.
    if (autoCheck) checked = !checked;
    if (onClick) onClick();
}

}  // namespace platform
