#include "app/VelmoraRegister.h"

#include "platform/PathParts.h"
#include "platform/Process.h"
#include "platform/System.h"

std::string executableFolder(const std::string& executablePath) {
    return platform::splitPath(executablePath).folder;
}

void writeRegistryValue(const std::string& key, const std::string& name, const std::string& value) {
    platform::writeMachineRegistryString(key, name, value);
}

void updateRegister() {
    const std::string folder = executableFolder(platform::executablePath());
    writeRegistryValue("Software\\Classes\\.chart", "", "Velmora.chart");
    writeRegistryValue("Software\\Classes\\Velmora.chart", "", "Velmora chart file");
    writeRegistryValue("Software\\Classes\\Velmora.chart\\DefaultIcon", "", folder + "File.ico");
    // "%1" in quotes: the shell substitutes the path as it is, and a path
    // with a blank would otherwise reach the program as several arguments.
    writeRegistryValue("Software\\Classes\\Velmora.chart\\Shell\\Open\\Command", "",
                       "\"" + folder + "Velmora.exe\" \"%1\"");
    // By its full path: this runs with an installer's rights, and a bare
    // name would be searched for in the current folder first.
    platform::shellOpen(platform::systemFolder() + "\\ie4uinit.exe", "-ClearIconCache", true);
}
