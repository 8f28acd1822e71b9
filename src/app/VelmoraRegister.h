#pragma once
#include <string>

// Writes the ".chart" file-type association under
// HKEY_LOCAL_MACHINE\Software\Classes and asks the shell to refresh its icon
// cache. Reports nothing: without the rights every value is skipped.
void updateRegister();

// Opens (creating) key and writes value under name; skipped silently when
// the key cannot be opened.
void writeRegistryValue(const std::string& key, const std::string& name, const std::string& value);

// The folder of an executable's path, with its trailing delimiter.
std::string executableFolder(const std::string& executablePath);
