// The chart file reader on arbitrary bytes. Whatever it accepts must be a
// chart that saves and loads again to the same bytes, without a warning.
#include <cstdlib>
#include <stdexcept>

#include "io/ChartFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const io::LoadedChart loaded = io::readChartBytes(data, size);
        const std::vector<uint8_t> saved = io::encodeChart(loaded.document);
        const io::LoadedChart again = io::readChartBytes(saved.data(), saved.size());
        if (!again.warning.empty()) std::abort();
        if (io::encodeChart(again.document) != saved) std::abort();
    } catch (const std::runtime_error&) {
        // a malformed file: its message is the expected outcome
    }
    return 0;
}
