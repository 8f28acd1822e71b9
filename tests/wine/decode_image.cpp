// Decodes a picture file as "Open image..." does and writes the pixels as a
// 32-bit BMP, for a comparison with another decoder's reading of the file.
// On failure prints the program's message and exits with 1.
#include <cstdio>
#include <exception>

#include "io/ImageExport.h"
#include "platform/Strings.h"
#include "ui/PictureOpening.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: decode_image IN OUT.bmp\n");
        return 2;
    }
    auto utf8 = [](const wchar_t* w) {
        return platform::utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(w)));
    };
    try {
        io::writeBmpFile(utf8(argv[2]), ui::decodePictureFile(utf8(argv[1])));
        return 0;
    } catch (const std::exception& e) {
        std::printf("%s\n", e.what());
        return 1;
    }
}
