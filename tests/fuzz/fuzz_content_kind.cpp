// The decision chart or picture on arbitrary bytes: it never fails, and
// whatever the chart reader accepts is taken for a chart.
#include <cstdlib>
#include <stdexcept>

#include "io/ChartFile.h"
#include "io/ContentKind.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const io::ContentKind kind = io::sniffContentBytes(data, size);
    if (kind == io::ContentKind::Chart) return 0;
    try {
        io::readChartBytes(data, size);
    } catch (const std::runtime_error&) {
        return 0;  // neither a chart: the image decoder's turn is right
    }
    std::abort();  // a readable chart sent to the image decoder
}
