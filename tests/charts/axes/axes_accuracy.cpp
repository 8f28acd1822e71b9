// Runs the axis finder over the rendered test set (make_charts.py) and
// judges every found axis against the truth of its ticks (AxesTruth.h).
// Prints the tally by tool, clean and degraded, against the targets (both
// axes right on 90 % of clean and 75 % of degraded charts); fails when an
// axis is ever set wrong, the one outcome that must never happen.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "axes/AxisFinder.h"
#include "charts/axes/AxesTruth.h"
#include "unit/support/PngFile.h"

using namespace axestruth;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: axes_accuracy SETDIR [-v]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const bool verbose = argc > 2;
    const std::vector<Chart> charts = readManifest(dir + "/manifest.txt");
    struct Tally {
        int charts = 0, bothRight = 0;
        int right = 0, declined = 0, wrong = 0, off = 0;
    };
    std::map<std::string, Tally> tally;  // "tool clean|degraded"
    int wrongAxes = 0;
    for (const Chart& c : charts) {
        const platform::Bitmap picture = testpng::readPng(dir + "/" + c.file);
        const axes::FoundAxes found = axes::findAxes(picture, {c.pointX, c.pointY});
        const bool degraded = c.file.find("jpeg60") != std::string::npos || c.file.find("scaled80") != std::string::npos;
        Tally& t = tally[c.tool + (degraded ? " degraded" : " clean")];
        ++t.charts;
        bool both = true;
        std::string report;
        for (int k = 0; k < 2; ++k) {
            std::string why;
            const Outcome o = judge(k == 0 ? found.x : found.y, k == 0 ? c.x : c.y, k == 0, c.angle, why);
            both = both && o == Outcome::Right;
            switch (o) {
                case Outcome::Right: ++t.right; break;
                case Outcome::Declined: ++t.declined; break;
                case Outcome::WrongValue: ++t.wrong, ++wrongAxes; break;
                case Outcome::OffPosition: ++t.off, ++wrongAxes; break;
            }
            if (o != Outcome::Right) report += std::string(k == 0 ? " X: " : " Y: ") + why;
        }
        t.bothRight += both;
        if (verbose && !both) std::printf("%s:%s\n", c.file.c_str(), report.c_str());
    }
    int clean = 0, cleanRight = 0, degraded = 0, degradedRight = 0;
    std::printf("%-28s %6s %10s | axes: %5s %8s %5s %4s\n", "tool", "charts", "both right", "right", "declined", "wrong", "off");
    for (const auto& [name, t] : tally) {
        std::printf("%-28s %6d %10d | %11d %8d %5d %4d\n", name.c_str(), t.charts, t.bothRight, t.right, t.declined, t.wrong, t.off);
        (name.find("degraded") != std::string::npos ? degraded : clean) += t.charts;
        (name.find("degraded") != std::string::npos ? degradedRight : cleanRight) += t.bothRight;
    }
    std::printf("both axes right: clean %d/%d, degraded %d/%d; axes set wrong: %d\n", cleanRight, clean, degradedRight,
                degraded, wrongAxes);
    std::printf("targets: clean %s (90 %%), degraded %s (75 %%)\n", cleanRight * 10 >= clean * 9 ? "met" : "not met",
                degradedRight * 4 >= degraded * 3 ? "met" : "not met");
    return wrongAxes == 0 ? 0 : 1;
}
