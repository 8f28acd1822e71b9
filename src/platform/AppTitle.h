#pragma once
#include <string>

namespace platform {

// The application's title as the form library derives it: the executable's
// file name up to its first dot, every character after the first in lower
// case ("VELMORA.EXE" gives "Velmora").
std::string titleFromExecutablePath(const std::string& path);

}  // namespace platform
