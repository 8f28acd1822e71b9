// What the menu probe library hands the driver: the popup menus open in the
// probed program's thread, read inside that thread. Under Wine a menu
// handle means nothing in another process (GetMenuItemInfo and
// GetMenuItemRect fail there), so the driver hooks the probe into the thread
// that shows the menu and reads this block of shared memory.
#pragma once

#include <windows.h>

#include <cstdint>

namespace e2e::probe {

constexpr wchar_t kLibraryName[] = L"e2e_menu_probe.dll";
constexpr char kHookName[] = "menuProbeHook";
constexpr wchar_t kSharedName[] = L"VelmoraE2EMenuProbe";

struct Item {
    uint64_t submenu;      // the submenu's handle, 0 for a plain item
    uint32_t type, state;  // MFT_* and MFS_* flags
    RECT rect;             // screen pixels
    wchar_t caption[160];
};

struct Menu {
    uint64_t handle;
    uint32_t firstItem, itemCount;  // into Snapshot::items
};

// The driver raises `requested`; the probe fills in the menus and answers
// with the same number.
struct Snapshot {
    volatile LONG requested, answered;
    uint32_t menuCount, itemCount;
    Menu menus[8];
    Item items[256];
};

}  // namespace e2e::probe
