#pragma once
// Files dragged from the shell and dropped on the main window.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class NativeWindow;

class FileDropTarget {
public:
    virtual ~FileDropTarget() = default;  // the window takes no more drops
};

// Backend: from now on files dropped on window reach onDrop, all the paths
// of one drop at once (UTF-8, in the shell's order).
std::unique_ptr<FileDropTarget> acceptDroppedFiles(NativeWindow& window,
                                                   std::function<void(const std::vector<std::string>&)> onDrop);

}  // namespace platform
