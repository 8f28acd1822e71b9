#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Menu.h"

namespace platform {

class NativeWindow;

// The notification-area icon: the program's 16 × 16 icon with a tooltip; a
// right click opens menu at the cursor, a double click runs onDoubleClick.
// Visible from creation to destruction.
class TrayIcon {
public:
    virtual ~TrayIcon() = default;
};

std::unique_ptr<TrayIcon> createTrayIcon(NativeWindow& owner, const std::string& tooltip, MenuItem& menu,
                                         std::function<void()> onDoubleClick);

}  // namespace platform
