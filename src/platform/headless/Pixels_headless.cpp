// headless backend: pixel memory and text as deterministic glyph boxes.
//
// Text metrics: a glyph cell is ceil(|Height| / 2) pixels wide (at least 1)
// and the line is |Height| pixels high (Height 0 counts as 16); a blank
// draws nothing, every other glyph is its cell in the font's colour less a
// 1-pixel margin on its right and bottom. So a test can compute every label
// position from the text's length.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

// Large pictures map their memory from the system on Linux.
#ifdef __linux__
#define VELMORA_MAPPED_PIXELS 1
#include <sys/mman.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#endif
#endif

#include "platform/Bitmap.h"
#include "platform/Text.h"

namespace platform {

namespace {

class HeapPixelStore : public PixelStore {
public:
    HeapPixelStore(size_t count, NewPixels pixels)
        : pixels_(pixels == NewPixels::Zeroed ? new uint32_t[count]() : new uint32_t[count]) {}
    uint32_t* bits() override { return pixels_.get(); }

private:
    std::unique_ptr<uint32_t[]> pixels_;
};

#ifdef VELMORA_MAPPED_PIXELS
// A picture's own mapping, as a DIB section has: zeros from the system at
// no cost of ours, and in 2 MiB pages where the system has them, so that
// the first writes into a 4K picture (32 MiB) fault a few dozen times
// instead of eight thousand, which took most of a chart's load.
class MappedPixelStore : public PixelStore {
public:
    static constexpr size_t kHugePage = size_t(1) << 21;

    explicit MappedPixelStore(size_t bytes) {
        const size_t used = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        length_ = used + kHugePage;  // room to start on a huge-page boundary
        mapping_ = ::mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping_ == MAP_FAILED) throw std::bad_alloc();
        auto* const mapped = static_cast<char*>(mapping_);
        const size_t lead = (kHugePage - reinterpret_cast<uintptr_t>(mapped) % kHugePage) % kHugePage;
        bits_ = reinterpret_cast<uint32_t*>(mapped + lead);
        ::madvise(bits_, used, MADV_HUGEPAGE);  // a hint: without it the pages are small
#ifdef __SANITIZE_ADDRESS__
        // The sanitizer checks the heap's bounds only: mark the slack on
        // either side so that a write past the pixels is still caught.
        ASAN_POISON_MEMORY_REGION(mapped, lead);
        ASAN_POISON_MEMORY_REGION(mapped + lead + bytes, length_ - lead - bytes);
#endif
    }
    ~MappedPixelStore() override {
#ifdef __SANITIZE_ADDRESS__
        ASAN_UNPOISON_MEMORY_REGION(mapping_, length_);  // the addresses may serve the heap next
#endif
        ::munmap(mapping_, length_);
    }
    MappedPixelStore(const MappedPixelStore&) = delete;
    MappedPixelStore& operator=(const MappedPixelStore&) = delete;

    uint32_t* bits() override { return bits_; }

private:
    void* mapping_ = nullptr;
    size_t length_ = 0;
    uint32_t* bits_ = nullptr;
};
#endif

int lineHeight(const Font& f) { return f.Height == 0 ? 16 : std::abs(f.Height); }
int cellWidth(const Font& f) { return std::max(1, (lineHeight(f) + 1) / 2); }

size_t glyphCount(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;  // count code points, not UTF-8 bytes
    return n;
}

// Fills [x0, x1) × [y0, y1) within clip and the bitmap.
void fill(Bitmap& b, const Rect& clip, int x0, int y0, int x1, int y1, uint32_t colour) {
    x0 = std::max({x0, 0, clip.left});
    y0 = std::max({y0, 0, clip.top});
    x1 = std::min({x1, b.width(), clip.left + clip.width()});
    y1 = std::min({y1, b.height(), clip.top + clip.height()});
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y) std::fill(b.row(y) + x0, b.row(y) + x1, colour);
}

}  // namespace

std::unique_ptr<PixelStore> createPixelStore(int width, int height, NewPixels pixels) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
#ifdef VELMORA_MAPPED_PIXELS
    if (count * 4 >= MappedPixelStore::kHugePage) return std::make_unique<MappedPixelStore>(count * 4);
#endif
    return std::make_unique<HeapPixelStore>(count, pixels);
}

Size textExtent(const Font& font, const std::string& text) {
    return Size{static_cast<int>(glyphCount(text)) * cellWidth(font), lineHeight(font)};
}

void drawTextClipped(Bitmap& target, const Rect& clip, int x, int y, const std::string& text, const Font& font,
                     bool opaque) {
    const Size extent = textExtent(font, text);
    if (opaque) fill(target, clip, x, y, x + extent.width, y + extent.height, 0xFFFFFF);
    const uint32_t colour = colorToRgb(font.Color);
    const int w = cellWidth(font), h = lineHeight(font);
    int gx = x;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;
        if (c != ' ') fill(target, clip, gx, y, gx + w - 1, y + h - 1, colour);
        gx += w;
    }
}

void drawText(Bitmap& target, int x, int y, const std::string& text, const Font& font, bool opaque) {
    drawTextClipped(target, Rect::withSize(0, 0, target.width(), target.height()), x, y, text, font, opaque);
}

}  // namespace platform
