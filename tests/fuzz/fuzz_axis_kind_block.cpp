// The axis kinds' block reader on arbitrary bytes. A block it reads must
// write back to the same bytes; anything else leaves the kinds alone.
#include <cstdlib>

#include "io/AxisKindBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    model::AxisKinds kinds;
    if (io::decodeAxisKindBlock(data, size, kinds) != io::AxisKindBlockStatus::read) {
        if (!(kinds == model::AxisKinds{})) std::abort();
        return 0;
    }
    const std::vector<uint8_t> saved = io::encodeAxisKindBlock(kinds);
    if (saved.size() > size || !std::equal(saved.begin(), saved.end(), data)) std::abort();
    return 0;
}
