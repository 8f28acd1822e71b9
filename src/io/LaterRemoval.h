#pragma once
// Files whose removal need not hold up the caller: a thread of their own
// removes them one after the other, and all of them are gone by the time
// the process ends normally.
#include <string>

namespace io {

// Where no thread can be had, removes it at once.
void removeLater(const std::string& path) noexcept;
// Returns once every file handed over so far is removed.
void waitForLaterRemovals();

}  // namespace io
