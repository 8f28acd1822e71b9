#pragma once
// The label font in a chart file: a component stream ("TPF0") holding one
// TFontWrapper object whose stored property is its Font. The block has no
// length of its own; reading it ends right after its final zero byte.
#include <cstdint>
#include <vector>

#include "io/ByteStream.h"
#include "platform/Font.h"

namespace io {

void writeFontBlock(ByteWriter& out, const platform::Font& font);
std::vector<uint8_t> encodeFontBlock(const platform::Font& font);

// Starts from platform::defaultFont(); attributes the block lacks keep its
// values. A height (or a size giving one) beyond 65536 pixels either way is
// an invalid property value. Throws std::runtime_error with the component
// stream's messages ("Invalid stream format", "Error reading
// TFontWrapper.Font.Colr: Property Colr does not exist", "Stream read
// error", ...).
platform::Font readFontBlock(ByteReader& in);

}  // namespace io
