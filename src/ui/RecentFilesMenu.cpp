/*
 * Shows the recent files as items of a parent menu. The items are created once and hidden; update
 * then only sets captions and visibility, so it must run again after the list changes. A click
 * looks its path up in the list by slot number.
 */
#include "ui/RecentFilesMenu.h"

#include <algorithm>

namespace ui {

RecentFilesMenu::RecentFilesMenu(platform::MenuItem& parent, const io::RecentFilesList& list, ChooseFile onChoose)
    : parent_(parent), list_(list), onChoose_(std::move(onChoose)), empty_(&parent.add("empty")) {
    empty_->enabled = false;
    empty_->visible = false;
    for (size_t i = 0; i < static_cast<size_t>(list_.maxFiles()); ++i) {
        platform::MenuItem& slot = parent_.add("File" + std::to_string(i), [this, i] { choose(i); });
        slot.visible = false;
        slots_.push_back(&slot);
    }
    update();
}

RecentFilesMenu::~RecentFilesMenu() {
    // The parent holds the items, but their click handlers capture this object, so they must go
    // before it does.
    for (const platform::MenuItem* slot : slots_) parent_.remove(slot);
    parent_.remove(empty_);
}

void RecentFilesMenu::update() {
    for (platform::MenuItem* slot : slots_) slot->visible = false;
    const std::vector<std::string>& files = list_.files();
    empty_->visible = files.empty();
    // With 3 files and 5 slots, the last two slots stay hidden.
    for (size_t j = 0; j < std::min(files.size(), slots_.size()); ++j) {
        slots_[j]->caption = files[j];
        slots_[j]->visible = true;
    }
}

void RecentFilesMenu::choose(size_t slot) const {
    if (!onChoose_ || slot >= list_.files().size()) return;
    // A copy: loading the chart puts the path at the top of the list.
    const std::string path = list_.files()[slot];
    onChoose_(path);
}

}  // namespace ui
