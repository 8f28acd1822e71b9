// Runs the axis finder over the rendered test set (make_charts.py) and
// compares every found axis with the truth of its ticks: an axis is right
// when both ends carry a labelled tick's exact value and lie within 0.25 px
// of that tick's centre line. Prints the tally by tool, clean and degraded;
// fails when an axis is ever set wrong or the share of charts with both
// axes right falls below 90 % clean or 75 % degraded.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "axes/AxisFinder.h"
#include "unit/support/PngFile.h"

namespace {

struct Tick {
    double x, y;
    long double value;
};
struct TruthAxis {
    bool log = false;
    std::vector<Tick> ticks;
};
struct Chart {
    std::string file, kind, tool;
    double pointX = -1, pointY = -1, angle = 0;
    TruthAxis x, y;
};

std::vector<Chart> readManifest(const std::string& path) {
    std::ifstream in(path);
    std::vector<Chart> charts;
    std::string line;
    TruthAxis* axis = nullptr;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string word;
        s >> word;
        if (word == "chart") {
            charts.emplace_back();
            Chart& c = charts.back();
            s >> c.file >> c.kind >> c.tool >> c.pointX >> c.pointY >> c.angle;
        } else if (word == "axis") {
            std::string key, scale;
            s >> key >> scale;
            axis = key == "x" ? &charts.back().x : &charts.back().y;
            axis->log = scale == "log";
        } else if (word == "tick" && axis) {
            Tick t{};
            std::string value;
            s >> t.x >> t.y >> value;
            t.value = std::strtold(value.c_str(), nullptr);
            axis->ticks.push_back(t);
        }
    }
    return charts;
}

enum class Outcome { Right, Declined, WrongValue, OffPosition };

Outcome judge(const axes::FoundAxis& found, const TruthAxis& truth, bool horizontal, double angle, std::string& why) {
    if (!found.found) {
        why = found.declined ? found.declined : "?";
        return Outcome::Declined;
    }
    const double a = angle * 3.14159265358979323846 / 180;
    // The direction in which a tick's centre line is measured: along the axis.
    const double ux = horizontal ? std::cos(a) : -std::sin(a), uy = horizontal ? std::sin(a) : std::cos(a);
    Outcome outcome = Outcome::Right;
    for (const axes::FoundEnd& e : found.ends) {
        const Tick* match = nullptr;
        for (const Tick& t : truth.ticks) {
            const long double tolerance = 1e-12L * std::max(1.0L, std::fabs(t.value));
            if (std::fabs(t.value - e.value) <= tolerance) match = &t;
        }
        char text[160];
        if (!match) {
            std::snprintf(text, sizeof text, "value %Lg ('%s') is no tick's", e.value, e.text.c_str());
            why += text;
            return Outcome::WrongValue;
        }
        const double d = std::fabs((double(e.coordinates.x) - match->x) * ux + (double(e.coordinates.y) - match->y) * uy);
        if (d > 0.25) {
            std::snprintf(text, sizeof text, "end of %Lg off by %.2f px; ", e.value, d);
            why += text;
            outcome = Outcome::OffPosition;
        }
    }
    if (found.logarithmic != truth.log) {
        why += "log flag wrong";
        return Outcome::WrongValue;
    }
    return outcome;
}

}  // namespace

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
    const bool ok = wrongAxes == 0 && cleanRight * 10 >= clean * 9 && degradedRight * 4 >= degraded * 3;
    return ok ? 0 : 1;
}
