#pragma once
#include <filesystem>
#include <string>
// A picture like a captured screen, for the benchmarks: flat window areas, a
// gradient title bar, antialiased text, a chart with grid lines and a
// plotted curve, a task bar, and a wallpaper with the fine grain of a photo.
// Noise alone would measure nothing a user ever saves.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unistd.h>

#include "platform/Bitmap.h"

namespace benchpicture {

// A folder of the benchmark's own for its scratch files, under one folder
// of this process in the system's temporary folder, which goes when the
// process ends: parallel runs and other benchmarks never share a file.
inline std::filesystem::path scratchFolder(const std::string& name) {
    struct ProcessFolder {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("velmora-bench-" + std::to_string(static_cast<long>(getpid())));
        ~ProcessFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const ProcessFolder process;
    auto folder = process.path / name;
    std::filesystem::create_directories(folder);
    return folder;
}

inline uint32_t blend(uint32_t a, uint32_t b, int alpha /* 0..255 of b */) {
    auto ch = [&](int s) {
        const int x = (a >> s) & 0xFF, y = (b >> s) & 0xFF;
        return uint32_t((x * (255 - alpha) + y * alpha + 127) / 255) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

inline void fillRect(platform::Bitmap& b, int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = std::max(y0, 0); y < std::min(y1, b.height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, b.width()); ++x) b.at(x, y) = c;
}

// Pseudo-glyphs of 7 × 12 pixels: strokes on a 5 × 7 grid chosen by the
// character code, with a grey fringe where a stroke meets the background.
inline void drawText(platform::Bitmap& b, int x, int y, unsigned seed, int chars, uint32_t ink, uint32_t paper) {
    for (int i = 0; i < chars; ++i, x += 7) {
        unsigned h = (seed + i) * 2654435761u;
        if ((h >> 28) == 0) continue;  // a blank between words
        for (int gy = 0; gy < 7; ++gy)
            for (int gx = 0; gx < 5; ++gx) {
                h = h * 1103515245u + 12345u;
                if (((h >> 16) & 3) != 0) continue;
                const int px = x + 1 + gx, py = y + 2 + gy * 1 + gy / 2;
                if (px + 1 >= b.width() || py + 1 >= b.height()) continue;
                b.at(px, py) = ink;
                b.at(px + 1, py) = blend(paper, ink, 96);
                b.at(px, py + 1) = blend(b.at(px, py + 1), ink, 64);
            }
    }
}

inline platform::Bitmap screenLikePicture(int w, int h) {
    platform::Bitmap b(w, h);
    // Wallpaper: a slow gradient with a grain of ±2.
    uint32_t grain = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            grain = grain * 1664525u + 1013904223u;
            const int g = int(grain >> 30) - 2;
            const int r = std::clamp(30 + x * 60 / w + g, 0, 255), gg = std::clamp(80 + y * 90 / h + g, 0, 255),
                      bl = std::clamp(140 + (x + y) * 60 / (w + h) + g, 0, 255);
            b.at(x, y) = platform::rgb(uint8_t(r), uint8_t(gg), uint8_t(bl));
        }
    const int taskbar = h * 40 / 1080;
    fillRect(b, 0, h - taskbar, w, h, 0x202428);
    for (int i = 0; i < 12; ++i) {
        const int x0 = 60 + i * taskbar * 3 / 2;
        for (int y = h - taskbar + 6; y < h - 6; ++y)
            for (int x = x0; x < x0 + taskbar - 12; ++x)
                b.at(x, y) = platform::rgb(uint8_t(60 + i * 15), uint8_t(200 - (y - h + taskbar) * 3), uint8_t(40 + i * 17));
    }
    drawText(b, w - 120, h - taskbar + 14, 99, 12, 0xFFFFFF, 0x202428);

    // One window over most of the screen: title bar, menu, a table of text on
    // the left, a chart on the right.
    const int wx0 = w / 20, wy0 = h / 20, wx1 = w - w / 6, wy1 = h - taskbar - h / 20;
    fillRect(b, wx0 - 1, wy0 - 1, wx1 + 1, wy1 + 1, 0x707070);
    for (int y = wy0; y < wy0 + 30; ++y)
        for (int x = wx0; x < wx1; ++x)
            b.at(x, y) = blend(0x1F5FA8, 0x6FA8DC, (x - wx0) * 255 / (wx1 - wx0));
    drawText(b, wx0 + 10, wy0 + 8, 5, 30, 0xFFFFFF, 0x3070B0);
    fillRect(b, wx0, wy0 + 30, wx1, wy1, 0xF3F3F3);
    fillRect(b, wx0, wy0 + 30, wx1, wy0 + 52, 0xFFFFFF);
    for (int i = 0; i < 8; ++i) drawText(b, wx0 + 8 + i * 60, wy0 + 35, 200 + i * 7, 6, 0x000000, 0xFFFFFF);

    const int tableX1 = wx0 + (wx1 - wx0) / 3;
    fillRect(b, wx0 + 4, wy0 + 56, tableX1, wy1 - 4, 0xFFFFFF);
    for (int row = 0, y = wy0 + 58; y + 20 < wy1 - 4; ++row, y += 20) {
        fillRect(b, wx0 + 4, y + 19, tableX1, y + 20, 0xD8D8D8);
        drawText(b, wx0 + 10, y + 3, 1000 + row * 31, 14, 0x000000, 0xFFFFFF);
        drawText(b, wx0 + 10 + 15 * 7, y + 3, 5000 + row * 17, 9, row % 7 == 3 ? 0xC00000 : 0x202020, 0xFFFFFF);
    }

    const int cx0 = tableX1 + 20, cy0 = wy0 + 70, cx1 = wx1 - 20, cy1 = wy1 - 40;
    fillRect(b, cx0, cy0, cx1, cy1, 0xFFFFFF);
    for (int x = cx0; x < cx1; x += 40) fillRect(b, x, cy0, x + 1, cy1, 0xE0E0E0);
    for (int y = cy0; y < cy1; y += 40) fillRect(b, cx0, y, cx1, y + 1, 0xE0E0E0);
    fillRect(b, cx0, cy1 - 1, cx1, cy1, 0x000000);
    fillRect(b, cx0, cy0, cx0 + 1, cy1, 0x000000);
    for (int x = cx0; x < cx1; x += 80) drawText(b, x - 10, cy1 + 6, unsigned(x), 3, 0x000000, 0xF3F3F3);
    // The plotted line, 2 pixels wide with an antialiased edge.
    for (int x = cx0 + 1; x < cx1; ++x) {
        const double t = double(x - cx0) / (cx1 - cx0);
        const double yc = cy0 + (cy1 - cy0) * (0.5 - 0.35 * std::sin(t * 12.0) * std::exp(-t * 1.5));
        for (int y = int(yc) - 3; y <= int(yc) + 3; ++y) {
            const double d = std::fabs(y - yc);
            if (d < 1.0) b.at(x, y) = 0x1060D0;
            else if (d < 2.5) b.at(x, y) = blend(b.at(x, y), 0x1060D0, int((2.5 - d) / 1.5 * 255));
        }
    }
    return b;
}

}  // namespace benchpicture
