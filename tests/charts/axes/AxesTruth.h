#pragma once
// The truth of the rendered axis test charts (make_charts.py's manifest)
// and the judgement of a found axis against it: right when both ends carry
// a labelled tick's exact value and lie within 0.25 px of that tick's
// centre line, and the log flag matches.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "axes/AxisFinder.h"

namespace axestruth {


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

inline std::vector<Chart> readManifest(const std::string& path) {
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

inline Outcome judge(const axes::FoundAxis& found, const TruthAxis& truth, bool horizontal, double angle, std::string& why) {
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


}  // namespace axestruth
