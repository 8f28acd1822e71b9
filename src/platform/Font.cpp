#include "platform/Font.h"

#include <climits>
#include <cstdlib>

namespace platform {

int mulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long p = static_cast<long long>(a) * b;
    const long long q = (std::llabs(p) + std::llabs(static_cast<long long>(c)) / 2) / std::llabs(static_cast<long long>(c));
    const long long r = ((p < 0) != (c < 0)) ? -q : q;
    return r > INT_MAX || r < INT_MIN ? -1 : static_cast<int>(r);  // Windows gives -1 on overflow
}

namespace {
// Heights and sizes come from files: negating INT_MIN wraps instead of overflowing.
int negated(int v) { return static_cast<int>(0u - static_cast<unsigned>(v)); }
}  // namespace

int Font::size(int pixelsPerInch) const { return negated(mulDiv(Height, 72, pixelsPerInch)); }
void Font::setSize(int points, int pixelsPerInch) { Height = negated(mulDiv(points, pixelsPerInch, 72)); }

// The form library's default face on every system, at 8 points on this
// screen.
Font defaultFont() {
    Font f;
    f.Name = "Tahoma";
    f.setSize(8, screenPixelsPerInch());
    return f;
}

}  // namespace platform
