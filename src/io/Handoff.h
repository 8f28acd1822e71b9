#pragma once
// The WM_COPYDATA record a second start sends to the running instance: the
// path in UTF-16 with its terminating zero.
#include <cstdint>
#include <string>
#include <vector>

namespace io {

std::vector<uint8_t> handoffPayload(const std::string& path);

// The receiver's side: cbData div 2 - 1 code units (cbData unsigned), empty
// when that is 0 or less; never reads past cbData, ignores any terminator.
std::string pathFromCopyData(const uint8_t* data, uint32_t cbData);

}  // namespace io
