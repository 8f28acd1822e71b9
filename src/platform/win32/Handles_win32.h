#pragma once
// Move-only owners of the native handles the backend makes. Each closes its
// handle with the one function that matches how it was obtained, so a
// failing operation releases everything it had made so far.
#include <windows.h>

#include <utility>

namespace win32 {

template <typename T, typename Traits>
class Unique {
public:
    Unique() = default;
    explicit Unique(T value) : value_(value) {}
    Unique(Unique&& other) noexcept : value_(std::exchange(other.value_, Traits::invalid())) {}
    Unique& operator=(Unique&& other) noexcept {
        if (this != &other) reset(std::exchange(other.value_, Traits::invalid()));
        return *this;
    }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    ~Unique() { reset(); }

    T get() const { return value_; }
    explicit operator bool() const { return value_ != Traits::invalid(); }
    T release() { return std::exchange(value_, Traits::invalid()); }
    void reset(T value = Traits::invalid()) {
        if (value_ != Traits::invalid()) Traits::close(value_);
        value_ = value;
    }

private:
    T value_ = Traits::invalid();
};

struct FileTraits {
    static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE h) { CloseHandle(h); }
};
// Handles whose "none" is a null pointer and that one function closes.
template <typename T, auto Close>
struct NullTraits {
    static T invalid() { return nullptr; }
    static void close(T h) { Close(h); }
};

using UniqueFile = Unique<HANDLE, FileTraits>;
using UniqueFont = Unique<HFONT, NullTraits<HFONT, DeleteObject>>;
using UniqueBitmap = Unique<HBITMAP, NullTraits<HBITMAP, DeleteObject>>;
using UniquePen = Unique<HPEN, NullTraits<HPEN, DeleteObject>>;
using UniqueBrush = Unique<HBRUSH, NullTraits<HBRUSH, DeleteObject>>;
using UniqueRegion = Unique<HRGN, NullTraits<HRGN, DeleteObject>>;
using UniqueDC = Unique<HDC, NullTraits<HDC, DeleteDC>>;
using UniqueMenu = Unique<HMENU, NullTraits<HMENU, DestroyMenu>>;
using UniqueWindow = Unique<HWND, NullTraits<HWND, DestroyWindow>>;
using UniqueIcon = Unique<HICON, NullTraits<HICON, DestroyIcon>>;
using UniqueKey = Unique<HKEY, NullTraits<HKEY, RegCloseKey>>;

// A DC borrowed from a window (GetDC, or GetWindowDC when whole is true).
class WindowDC {
public:
    explicit WindowDC(HWND window, bool whole = false)
        : window_(window), dc_(whole ? GetWindowDC(window) : GetDC(window)) {}
    ~WindowDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// An object selected into a DC for the scope; the previous one comes back.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selection() {
        if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace win32
