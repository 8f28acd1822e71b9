#pragma once
// The Tools menu's choices that outlast the program: kept per user in the
// settings file, beside the keys of other features, which a write keeps.
#include <string>

namespace ui {

struct ToolSettings {
    bool magnifier = true;
    bool showResolution = false;  // off: the point texts read as they always did
    bool snapToStrokes = false;   // off: a point is taken where the pointer is
    bool operator==(const ToolSettings&) const = default;
};

// APPDATA, a path delimiter, "Velmora\Settings.ini".
std::string settingsFilePath();

// A missing or damaged file, or a value that is neither "1" nor "0", gives
// the default of that choice.
ToolSettings readToolSettings(const std::string& path);
// Writes every choice into what the file holds now, so that keys another
// part of the program wrote since the start survive.
void writeToolSettings(const std::string& path, const ToolSettings& settings);

}  // namespace ui
