// The settings reader on arbitrary bytes. Read and written unchanged, the
// file comes back byte for byte; with the program's keys changed, those read
// back with their new values and every other key with its old one.
#include <cstdlib>
#include <string>

#include "io/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    io::Settings settings = io::parseSettings(text);
    if (io::formatSettings(settings) != text) std::abort();
    if (!settings.canTakeLines()) return 0;
    const auto before = settings.entries();
    settings.set("Magnifier", "0");
    settings.set("Hotkey", "Ctrl+Alt+Shift+V");
    const std::string written = io::formatSettings(settings);
    const io::Settings again = io::parseSettings(written);
    if (again.get("Magnifier") != "0" || again.get("Hotkey") != "Ctrl+Alt+Shift+V") std::abort();
    for (const auto& [key, value] : before)
        if (key != "Magnifier" && key != "Hotkey" && again.get(key) != value) std::abort();
    if (again.entries().size() != settings.entries().size()) std::abort();
    return 0;
}
