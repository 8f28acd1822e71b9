// win32 backend: acceptDroppedFiles. The main window is subclassed for
// WM_DROPFILES, so that its own procedure stays as it is.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <vector>

#include "platform/DropTarget.h"
#include "platform/Window.h"
#include "platform/win32/Common_win32.h"
#include "platform/win32/Text_win32.h"

namespace platform {

namespace {

// Lets a window accept files dragged onto it and passes their paths to a handler. The object
// subclasses the window on construction and undoes this on destruction, so drops arrive only while
// it lives. The subclass holds a plain pointer to the object, whose address must therefore stay
// the same. The id, together with the procedure, identifies the subclass when it is removed.
constexpr UINT_PTR kSubclassId = 0x564D;  // "VM"

class Win32DropTarget : public FileDropTarget {
public:
    Win32DropTarget(HWND window, std::function<void(const std::vector<std::string>&)> onDrop)
        : window_(window), onDrop_(std::move(onDrop)) {
        // Subclassing comes first: if it fails, the constructor throws before the window has been
        // told to accept drops.
        if (!SetWindowSubclass(window_, &Win32DropTarget::procedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
            win32::throwLastError("Cannot take dropped files");
        DragAcceptFiles(window_, TRUE);
    }
    ~Win32DropTarget() override {
        // The window may be destroyed before this object, and then there is nothing left to undo.
        if (IsWindow(window_)) {
            DragAcceptFiles(window_, FALSE);
            RemoveWindowSubclass(window_, &Win32DropTarget::procedure, kSubclassId);
        }
    }

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
        if (msg != WM_DROPFILES) return DefSubclassProc(hwnd, msg, wParam, lParam);
        const auto drop = reinterpret_cast<HDROP>(wParam);
        std::vector<std::string> paths;
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // The length comes without the terminator, hence the extra element. For C:\a.txt it is
            // 8, so 9 are allocated and the resize cuts the string back to the 8 copied.
            std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
            path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
            paths.push_back(win32::narrow(path));
        }
        // The paths are copies by now, so the drop's memory can be freed before the handler runs,
        // however that ends.
        DragFinish(drop);
        // The drop's handler is copied: it may end the program.
        const auto onDrop = reinterpret_cast<Win32DropTarget*>(self)->onDrop_;
        win32::runKeepingExceptionsInside([&] { onDrop(paths); });
        return 0;
    }

    HWND window_;
    std::function<void(const std::vector<std::string>&)> onDrop_;
};

}  // namespace

std::unique_ptr<FileDropTarget> acceptDroppedFiles(NativeWindow& window,
                                                   std::function<void(const std::vector<std::string>&)> onDrop) {
    return std::make_unique<Win32DropTarget>(reinterpret_cast<HWND>(window.nativeHandle()), std::move(onDrop));
}

}  // namespace platform
