// The chart file reader on arbitrary bytes. Whatever it accepts must be a
// chart that saves and loads again to the same bytes, without a warning,
// and that the main window loads and draws: a file that reads but fails in
// its first redraw is a finding too.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "io/ChartFile.h"
#include "io/Handoff.h"
#include "model/valueMapping.h"
#include "platform/headless/HeadlessDesktop.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowTestAccess.h"

namespace {

// A folder of the run's own: the chart being shown and the application-data
// folder with the recent-files list. Removed when the run ends, after the
// program (created later, destroyed first) has written its list.
const std::filesystem::path& scratchFolder() {
    static const struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("fuzz_chart_reader-" + std::to_string(getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } folder;
    return folder.path;
}

const std::string& scratchFile() {
    static const std::string path = (scratchFolder() / "shown.chart").string();
    return path;
}

// One program for the whole run, on a small monitor so that a redraw is cheap.
ui::MainWindow& mainWindow() {
    scratchFolder();
    static std::unique_ptr<ui::MainWindow> window = [] {
        headless::resetDesktop();
        headless::desktop().monitors = {platform::Rect::withSize(0, 0, 256, 192)};
        headless::desktop().environment["APPDATA"] = scratchFolder().string();
        return std::make_unique<ui::MainWindow>();
    }();
    return *window;
}

// The values at a point may lie beyond the range of Extended, in a chart
// calibrated by hand as well (a short logarithmic axis from 1e-4000 to
// 1e4000): the standard error box reports that, as for any value.
bool valuesOutOfRange(const ui::MainWindowTestAccess& form, RealPoint p) {
    try {
        RealPoint values;
        pointToValues(form.xAxis(), form.yAxis(), p, values);
        return false;
    } catch (const EMathError&) {
        return true;
    }
}

bool onlyValuesOutOfRange(const ui::MainWindowTestAccess& form) {
    const io::ChartDocument& chart = form.chart();
    return (chart.pointMarked && valuesOutOfRange(form, chart.markedPoint)) ||
           (chart.display.liveView && valuesOutOfRange(form, form.screenToImage(form.cursor().x, form.cursor().y)));
}

void showInTheMainWindow(const uint8_t* data, size_t size) {
    ui::MainWindow& window = mainWindow();
    std::FILE* f = std::fopen(scratchFile().c_str(), "wb");
    if (!f) std::abort();
    const bool written = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) std::abort();
    // As a second start hands it over: every failure reaches the error box.
    const std::vector<uint8_t> handoff = io::handoffPayload(scratchFile());
    window.onCopyData(handoff.data(), static_cast<uint32_t>(handoff.size()));
    headless::Desktop& desktop = headless::desktop();
    if (!desktop.standardErrors.empty() && !onlyValuesOutOfRange(ui::MainWindowTestAccess(window))) {
        std::fprintf(stderr, "a chart that reads failed to show: %s\n", desktop.standardErrors.front().c_str());
        std::abort();
    }
    // What the desktop recorded would only grow from run to run.
    desktop.errorMessages.clear();
    desktop.standardErrors.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const io::LoadedChart loaded = io::readChartBytes(data, size);
        const std::vector<uint8_t> saved = io::encodeChart(loaded.document);
        const io::LoadedChart again = io::readChartBytes(saved.data(), saved.size());
        if (!again.warning.empty()) std::abort();
        if (io::encodeChart(again.document) != saved) std::abort();
    } catch (const std::runtime_error&) {
        return 0;  // a malformed file: its message is the expected outcome
    }
    showInTheMainWindow(data, size);
    return 0;
}
