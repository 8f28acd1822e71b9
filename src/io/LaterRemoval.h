#pragma once
// Files whose removal need not hold up the caller: a thread of their own
// removes them one after the other, and all of them are gone by the time
// the process ends normally. The thread only removes files: it does no
// floating-point work, so it needs nothing of the x87 environment of the
// thread that hands them over (a new thread on Windows starts at 53-bit
// precision).
#include <string>

namespace io {

// Where no thread can be had, removes it at once.
void removeLater(const std::string& path) noexcept;
// Returns once every file handed over so far is removed.
void waitForLaterRemovals();

}  // namespace io
