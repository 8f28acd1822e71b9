// The recent-files list reader on arbitrary bytes. The list it reads must
// write and read back to the same paths in the same encoding.
#include <cstdlib>

#include "io/RecentFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const io::ListText text = io::parseListText(data, size);
    const std::vector<uint8_t> written = io::encodeListText(text.lines, text.encoding);
    const io::ListText again = io::parseListText(written.data(), written.size());
    if (again.lines != text.lines || again.encoding != text.encoding) std::abort();
    if (io::encodeListText(again.lines, again.encoding) != written) std::abort();
    return 0;
}
