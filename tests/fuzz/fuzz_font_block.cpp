// The font block reader on arbitrary bytes. A font it reads must write and
// read back to the same font.
#include <cstdlib>
#include <stdexcept>

#include "io/FontBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        io::MemorySource source(data, size);
        io::ByteReader in(source);
        const platform::Font font = io::readFontBlock(in);
        const std::vector<uint8_t> block = io::encodeFontBlock(font);
        io::MemorySource again(block.data(), block.size());
        io::ByteReader reread(again);
        if (!(io::readFontBlock(reread) == font) || !reread.atEnd()) std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
