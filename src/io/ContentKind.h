#pragma once
// Whether a file handed to the program (command line, second start, drop)
// is a chart file or a picture, decided by its content, not its name.
//
// Chart files carry no signature, so they are recognised by their layout:
// the font block's "TPF0" stands exactly where the two axis records, the
// marked point and the option bytes before it end. A file that ends before
// that place is taken for a cut-off chart (so that the chart reader reports
// it as before) unless it begins with a picture signature or the flag bytes
// of its axis records hold anything but 0 and 1, as no chart writer stores
// them. Everything else goes to the image decoder. Flag bytes above 1 in a
// complete layout are a chart still: the chart reader takes them as true.
#include <cstddef>
#include <cstdint>
#include <string>

#include "io/ByteStream.h"

namespace io {

enum class ContentKind { Chart, Image };

ContentKind sniffContent(ByteReader& in);
ContentKind sniffContentBytes(const uint8_t* data, size_t size);
// Throws the file layer's "Cannot open file ..." when it cannot be read.
ContentKind sniffFileContent(const std::string& path);

// The first bytes name a picture format that the image decoder knows (PNG,
// JPEG, GIF, BMP, TIFF, WebP).
bool hasImageSignature(const uint8_t* data, size_t size);

}  // namespace io
