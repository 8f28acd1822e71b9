/*
 * Turns three on/off choices into "1" and "0" values of a settings file and back, falling back on
 * the defaults of ToolSettings.
 */
#include "ui/ToolSettings.h"

#include "io/SettingsFile.h"
#include "platform/Process.h"

namespace ui {

namespace {

// Reading and writing share these names: after a change to one, the user's stored choice is no
// longer found and the default applies.
constexpr const char* kMagnifierKey = "Magnifier";
constexpr const char* kShowResolutionKey = "ShowResolution";
constexpr const char* kSnapToStrokesKey = "SnapToStrokes";

bool flag(const io::Settings& settings, const char* key, bool fallback) {
    const auto value = settings.get(key);
    if (value == "1") return true;
    if (value == "0") return false;
    return fallback;
}

}  // namespace

std::string settingsFilePath() {
    std::string folder = platform::environmentVariable("APPDATA").value_or("");
    // The empty test comes first because back() needs a character. "D:\Data" gains a delimiter,
    // "D:\Data\" does not get a second one.
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
    return folder + "Velmora\\Settings.ini";
}

ToolSettings readToolSettings(const std::string& path) {
    const io::Settings file = io::readSettingsFile(path);
    const ToolSettings defaults;
    // The values are matched by position, so they must follow the order of the fields in
    // ToolSettings.
    return ToolSettings{flag(file, kMagnifierKey, defaults.magnifier),
                        flag(file, kShowResolutionKey, defaults.showResolution),
                        flag(file, kSnapToStrokesKey, defaults.snapToStrokes)};
}

void writeToolSettings(const std::string& path, const ToolSettings& settings) {
    io::updateSettingsFile(path, {{kMagnifierKey, settings.magnifier ? "1" : "0"},
                                  {kShowResolutionKey, settings.showResolution ? "1" : "0"},
                                  {kSnapToStrokesKey, settings.snapToStrokes ? "1" : "0"}});
}

}  // namespace ui
