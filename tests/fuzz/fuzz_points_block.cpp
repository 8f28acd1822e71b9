// The points block reader on arbitrary bytes. A block it reads must write
// back to bytes that read to the same block again.
#include <cstdlib>

#include "io/PointsBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    model::PointsTable table;
    if (io::decodePointsBlock(data, size, table) != io::PointsBlockStatus::read) {
        if (!table.isDefault()) std::abort();
        return 0;
    }
    const std::vector<uint8_t> saved = io::encodePointsBlock(table);
    model::PointsTable again;
    if (io::decodePointsBlock(saved.data(), saved.size(), again) != io::PointsBlockStatus::read) std::abort();
    if (io::encodePointsBlock(again) != saved) std::abort();
    return 0;
}
