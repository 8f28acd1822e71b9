// The load of a 4K chart (3840 x 2160, 32 bits per pixel) through the win32
// backend against ReadFile of the whole file into fresh memory, in the same
// loop, and the median of their ratios. A measurement, not a test: it prints
// and fails only when it cannot measure at all.
//
// Both sides fill memory new to the process: the load always fills a new
// DIB section, whose first writes fault its pages in, so the baseline reads
// into memory fresh from the system too (VirtualAlloc, as the section's).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "io/ChartFile.h"
#include "../perf/measuring_win32.h"

namespace {

using measuring::seconds;
using measuring::median;

constexpr int kWidth = 3840, kHeight = 2160, kRounds = 21;

// Flat areas, edges and a fine grain, like a captured screen; what the bytes
// are matters little to a read.
io::ChartDocument uhdChart() {
    platform::Bitmap picture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture.at(x, y) = (x / 64 + y / 48) % 3 ? 0xF0F0F0 : platform::rgb(uint8_t(x), uint8_t(y), uint8_t(x ^ y));
    io::ChartDocument chart;
    chart.picture = io::ChartPicture::fromCapture(std::move(picture));
    return chart;
}

void readWholeFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open the chart");
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    void* buffer = VirtualAlloc(nullptr, static_cast<SIZE_T>(size.QuadPart), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    DWORD got = 0;
    const BOOL read = buffer && ReadFile(file, buffer, static_cast<DWORD>(size.QuadPart), &got, nullptr);
    CloseHandle(file);
    if (buffer) VirtualFree(buffer, 0, MEM_RELEASE);
    if (!read || got != size.QuadPart) throw std::runtime_error("short read");
}

}  // namespace

int main() {
    try {
        wchar_t folder[MAX_PATH];
        if (!GetTempPathW(MAX_PATH, folder)) throw std::runtime_error("no temporary folder");
        const std::wstring widePath =
            std::wstring(folder) + L"velmora-load-timing-" + std::to_wstring(GetCurrentProcessId()) + L".chart";
        const std::string path(widePath.begin(), widePath.end());  // the temporary folder's name is ASCII
        io::writeChartFile(path, uhdChart());

        std::vector<double> reads, loads, ratios;
        for (int round = 0; round <= kRounds; ++round) {
            const double t0 = seconds();
            readWholeFile(widePath);
            const double t1 = seconds();
            // Both sides give their memory back within their time.
            if (io::readChartFile(path).document.picture.width() != kWidth)
                throw std::runtime_error("the chart came back wrong");
            const double t2 = seconds();
            if (round == 0) continue;  // the first round brings the file into the cache
            reads.push_back(t1 - t0);
            loads.push_back(t2 - t1);
            ratios.push_back((t2 - t1) / (t1 - t0));
        }
        DeleteFileW(widePath.c_str());
        std::printf("4K chart load %.2f ms, ReadFile of the file %.2f ms: ratio %.3f (medians of %d rounds)\n",
                    median(loads) * 1e3, median(reads) * 1e3, median(ratios), kRounds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "load_timing: %s\n", e.what());
        return 1;
    }
}
