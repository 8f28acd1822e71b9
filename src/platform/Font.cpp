#include "platform/Font.h"

#include <cstdlib>

namespace platform {

int mulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long p = static_cast<long long>(a) * b;
    const long long q = (std::llabs(p) + std::llabs(static_cast<long long>(c)) / 2) / std::llabs(static_cast<long long>(c));
    return static_cast<int>(((p < 0) != (c < 0)) ? -q : q);
}

int Font::size(int pixelsPerInch) const { return -mulDiv(Height, 72, pixelsPerInch); }
void Font::setSize(int points, int pixelsPerInch) { Height = -mulDiv(points, pixelsPerInch, 72); }

}  // namespace platform
