// The "Load recent chart" submenu as it shows the recent-files list.
#include <gtest/gtest.h>

#include <filesystem>

#include "io/RecentFiles.h"
#include "ui/RecentFilesMenu.h"
#include "unit/io_testing.h"

namespace {

using Lines = std::vector<std::string>;

// The fixture owns the parent submenu, and each Shown built on it fills that submenu with items
// and takes them out again when it is destroyed.
class RecentFilesMenuTest : public iotest::IoTest {
protected:
    iotest::TempFolder folder;
    platform::MenuItem recentMenu{"Load recent chart"};
    // Must stay below folder: members are initialised in declaration order and this one calls
    // folder.file().
    std::string listFile = folder.file("Velmora/RecentFiles.txt");

    // The list and its menu as the main window makes them.
    struct Shown {
        Shown(platform::MenuItem& parent, const std::string& file, ui::RecentFilesMenu::ChooseFile onChoose = {})
            : list(file, 10), menu(parent, list, std::move(onChoose)) {}
        // The list changes first and the menu second, because update() has to read the list as it
        // is after the add.
        void addFile(const std::string& path) {
            list.addFile(path);
            menu.update();
        }
        // Declared before menu, which is built from it; the reverse order of destruction also lets
        // the menu go while the list still exists.
        io::RecentFilesList list;
        ui::RecentFilesMenu menu;
    };

    // Visible captions, with the "empty" item as "<empty>".
    Lines shown() const {
        Lines out;
        for (const auto& item : recentMenu.items)
            if (item->visible) out.push_back(item->caption == "empty" && !item->enabled ? "<empty>" : item->caption);
        return out;
    }
};

TEST_F(RecentFilesMenuTest, WithoutAFileOnlyTheGreyedEmptyItemShows) {
    Shown recent(recentMenu, listFile);
    EXPECT_TRUE(recent.list.files().empty());
    EXPECT_EQ(shown(), Lines{"<empty>"});
    // The items exist from the start and are merely hidden: one "empty" item plus ten slots, so
    // slot i sits at index i + 1.
    ASSERT_EQ(recentMenu.items.size(), 11u);
    EXPECT_EQ(recentMenu.items[0]->caption, "empty");
    EXPECT_FALSE(recentMenu.items[0]->enabled);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(recentMenu.items[i + 1]->caption, "File" + std::to_string(i));
}

TEST_F(RecentFilesMenuTest, ShowsTheListNewestFirst) {
    Shown recent(recentMenu, listFile);
    recent.addFile("C:\\Charts\\a.chart");
    recent.addFile("C:\\Charts\\b.chart");
    // Differs from the first path in case alone, so it replaces that entry, moves to the front and
    // brings its new spelling.
    recent.addFile("C:\\CHARTS\\A.CHART");
    EXPECT_EQ(recent.list.files(), (Lines{"C:\\CHARTS\\A.CHART", "C:\\Charts\\b.chart"}));
    EXPECT_EQ(shown(), recent.list.files());
}

TEST_F(RecentFilesMenuTest, TwelveLinesShowTheFirstTenAndTheMenuTakesItsItemsAlong) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "C:\\c" + std::to_string(i) + ".chart\r\n";
    std::filesystem::create_directories(folder.path() / "Velmora");
    iotest::writeBytes(listFile, {text.begin(), text.end()});
    {
        Shown recent(recentMenu, listFile);
        EXPECT_EQ(recent.list.files().size(), 12u);
        EXPECT_EQ(shown().size(), 10u);
        EXPECT_EQ(shown().front(), "C:\\c0.chart");
    }
    EXPECT_TRUE(recentMenu.items.empty());  // the menu took its items with it
}

TEST_F(RecentFilesMenuTest, ClickReportsThePathFromTheList) {
    {
        Shown silent(recentMenu, listFile);
        silent.addFile("first");
        silent.addFile("second");
        recentMenu.items[2]->click();  // slot 1, no handler: nothing happens
        EXPECT_EQ(silent.list.files(), (Lines{"second", "first"}));
    }
    std::vector<std::string> chosen;
    // The handler captures recent inside its own initialiser, which works because it runs on a
    // click, after construction has finished.
    Shown recent(recentMenu, listFile, [&](const std::string& f) {
        chosen.push_back(f);
        recent.addFile(f);  // as loading the chart does
    });
    recent.addFile("first");
    recent.addFile("second");
    recentMenu.items[1]->caption = "stale caption";
    recentMenu.items[2]->click();
    recentMenu.items[1]->click();
    // Index 2 is slot 1, "first"; the handler's addFile moves it to the top, so index 1 then
    // reports "first" again.
    EXPECT_EQ(chosen, (Lines{"first", "first"}));
    EXPECT_EQ(recent.list.files(), (Lines{"first", "second"}));
}

}  // namespace
