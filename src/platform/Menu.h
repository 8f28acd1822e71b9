#pragma once
// Pop-up menus as a plain tree; the backend builds the native menu from it
// each time it opens, so captions, checks and visibility are always current.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace platform {

class NativeWindow;

class MenuItem {
public:
    std::string caption;  // "-" is a separator; '&' marks the access key
    bool checked = false;
    bool autoCheck = false;  // the check mark toggles itself when clicked
    bool visible = true;
    bool enabled = true;
    std::function<void()> onClick;
    std::vector<std::unique_ptr<MenuItem>> items;  // the submenu

    MenuItem() = default;
    explicit MenuItem(std::string aCaption, std::function<void()> aOnClick = {})
        : caption(std::move(aCaption)), onClick(std::move(aOnClick)) {}

    MenuItem& add(std::string aCaption, std::function<void()> aOnClick = {});
    void remove(const MenuItem* child);
    MenuItem* find(const std::string& aCaption);  // direct children only
    // What choosing the item does: toggles an auto-check mark, then onClick.
    void click();
};

// Opens the menu at a screen position and returns after the user chose an
// item (whose click() has then run) or dismissed it.
void popupMenu(NativeWindow& owner, MenuItem& menu, Point screen);

// The mouse cursor's position in screen coordinates.
Point cursorScreenPosition();

}  // namespace platform
