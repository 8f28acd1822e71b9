#pragma once
// The "Load recent chart" submenu as a view of the recent-files list: a
// greyed "empty" while the list is empty, otherwise its entries up to the
// list's bound, newest first.
#include <functional>
#include <string>
#include <vector>

#include "io/RecentFiles.h"
#include "platform/Menu.h"

namespace ui {

class RecentFilesMenu {
public:
    using ChooseFile = std::function<void(const std::string& path)>;

    // Appends "empty" and one hidden slot per entry the list can keep
    // ("File0", "File1", ...) to parent's submenu and shows the list. parent
    // and list must outlive the menu. Choosing an entry calls onChoose with
    // the path from the list, not from the caption; unset, it does nothing.
    RecentFilesMenu(platform::MenuItem& parent, const io::RecentFilesList& list, ChooseFile onChoose);
    // Takes its items out of the submenu.
    ~RecentFilesMenu();
    RecentFilesMenu(const RecentFilesMenu&) = delete;
    RecentFilesMenu& operator=(const RecentFilesMenu&) = delete;

    // Shows the list as it is now; the owner calls it after every change.
    void update();

private:
    void choose(size_t slot) const;

    platform::MenuItem& parent_;
    const io::RecentFilesList& list_;
    ChooseFile onChoose_;
    platform::MenuItem* empty_;
    std::vector<platform::MenuItem*> slots_;
};

}  // namespace ui
