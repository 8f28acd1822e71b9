#include "axes/ProgressionFit.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "axes/LabelValue.h"

namespace axes {

namespace {

// 1, 2, 2.5 or 5 times a power of ten.
bool evenStep(Extended step) {
    if (!(step > 0)) return false;
    const Extended e = std::floor(std::log10(step));
    const Extended m = step / std::pow(Extended(10), e);
    for (Extended nice : {1.0L, 2.0L, 2.5L, 5.0L, 10.0L})
        if (std::fabs(m - nice) < 1e-9L * nice) return true;
    return false;
}

bool nearInteger(Extended v) { return std::fabs(v - std::round(v)) < 1e-6L; }

struct Scale {
    // position = origin + (u(value) - u0) * pixelsPerUnit
    Extended u0 = 0, origin = 0, pixelsPerUnit = 0;
    bool log = false;
    Extended u(Extended v) const { return log ? std::log10(v) : v; }
    bool agrees(Extended v, double position) const {
        if (log && !(v > 0)) return false;
        if (log && !nearInteger(u(v))) return false;
        return std::fabs(double(origin + (u(v) - u0) * pixelsPerUnit) - position) <= kAgreementPixels;
    }
};

ProgressionFit fitWith(const std::vector<LabelCandidate>& labels, bool log) {
    ProgressionFit best;
    bool tied = false;  // another scale, with other values, as good
    ProgressionFit other;
    const size_t n = labels.size();
    // Every pair of trusted readings proposes a scale; the one most labels agree with wins.
    for (size_t i = 0; i < n; ++i) {
        if (!labels[i].trusted) continue;
        for (size_t j = i + 1; j < n; ++j) {
            if (!labels[j].trusted) continue;
            for (Extended vi : labels[i].values)
                for (Extended vj : labels[j].values) {
                    Scale s;
                    s.log = log;
                    if (log && (!(vi > 0) || !(vj > 0))) continue;
                    const Extended ui = s.u(vi), uj = s.u(vj);
                    if (ui == uj || std::fabs(labels[j].position - labels[i].position) < 3) continue;
                    s.u0 = ui;
                    s.origin = labels[i].position;
                    s.pixelsPerUnit = (labels[j].position - labels[i].position) / (uj - ui);
                    ProgressionFit f;
                    f.logarithmic = log;
                    f.agrees.assign(n, false);
                    f.value.assign(n, 0);
                    f.repaired.assign(n, false);
                    for (size_t k = 0; k < n; ++k) {
                        if (!labels[k].trusted) continue;
                        for (Extended v : labels[k].values)
                            if (s.agrees(v, labels[k].position)) {
                                f.agrees[k] = true;
                                f.value[k] = v;
                                ++f.agreeing;
                                break;
                            }
                    }
                    if (f.agreeing > best.agreeing) {
                        best = f;
                        tied = false;
                    } else if (f.agreeing == best.agreeing && f.agrees == best.agrees) {
                        for (size_t k = 0; k < n; ++k)
                            if (f.agrees[k] && f.value[k] != best.value[k]) tied = true;
                        if (tied) other = f;
                    }
                }
        }
    }
    // Two readings of the marks that fit equally well are no answer, but
    // for one: 1,000 2,000 as thousands or as ones with three needless
    // zeros each. No tick format writes the zeros; the thousands stand.
    if (tied) {
        bool thousandfold = true, larger = true;
        for (size_t k = 0; k < n; ++k) {
            if (!best.agrees[k]) continue;
            if (best.value[k] * 1000 == other.value[k]) larger = false;
            else if (other.value[k] * 1000 != best.value[k]) thousandfold = false;
        }
        if (!thousandfold || log) return ProgressionFit{};
        if (!larger) best = other;
    }
    if (best.agreeing < kMinAgreeing) return ProgressionFit{};
    // An even step between neighbours, and values on multiples of it.
    std::vector<std::pair<double, Extended>> agreed;
    for (size_t k = 0; k < n; ++k)
        if (best.agrees[k]) agreed.push_back({labels[k].position, log ? std::log10(best.value[k]) : best.value[k]});
    std::sort(agreed.begin(), agreed.end());
    Extended step = 0;
    for (size_t k = 1; k < agreed.size(); ++k) {
        const Extended d = std::fabs(agreed[k].second - agreed[k - 1].second);
        if (d > 0 && (step == 0 || d < step)) step = d;
    }
    if (!(step > 0)) return ProgressionFit{};
    if (!log && !evenStep(step)) return ProgressionFit{};
    if (log && !nearInteger(step)) return ProgressionFit{};
    for (const auto& [p, u] : agreed) {
        (void)p;
        if (!nearInteger(u / step)) return ProgressionFit{};
    }
    for (size_t k = 1; k < agreed.size(); ++k)
        if (!nearInteger((agreed[k].second - agreed[k - 1].second) / step)) return ProgressionFit{};
    // The scale from the two agreeing labels farthest apart, for the repairs.
    Scale s;
    s.log = log;
    s.u0 = agreed.front().second;
    s.origin = agreed.front().first;
    s.pixelsPerUnit = (agreed.back().first - agreed.front().first) / (agreed.back().second - agreed.front().second);
    for (size_t k = 0; k < n; ++k) {
        if (best.agrees[k] || !labels[k].trusted || !labels[k].plainDecimal) continue;
        for (Extended v : labels[k].values) {
            // A lost minus, or a lost decimal point 1 to 3 places from the end.
            const Extended tries[] = {-v, v / 10, v / 100, v / 1000, -v / 10, -v / 100, -v / 1000};
            for (Extended t : tries)
                if (s.agrees(t, labels[k].position) && nearInteger(s.u(t) / step)) {
                    best.agrees[k] = true;
                    best.repaired[k] = true;
                    best.value[k] = t;
                    break;
                }
            if (best.agrees[k]) break;
        }
    }
    // A number read completely that still disagrees says the readings
    // share a fault: the labels that agree may all be misread the same way
    // (1.0, 1.5, 2.0 read as 10, 15, 20).
    for (size_t k = 0; k < n; ++k)
        if (labels[k].trusted && labels[k].vetoes && !labels[k].values.empty() && !best.agrees[k]) return ProgressionFit{};
    best.found = true;
    best.step = step;
    return best;
}

}  // namespace

// A label read as 05 or -00 lost its decimal point (0.5, -0.0). When the
// scale shrunk ten, a hundred or a thousand times puts that very value at
// its tick, the labels that agree may all have lost theirs the same way
// (0.0 0.5 1.0 1.5 read as 00 05 10 15): the fit is no answer.
bool lostMarksFitSmallerScale(const ProgressionFit& fit, const std::vector<LabelCandidate>& labels,
                              const std::vector<std::string>& texts) {
    if (fit.logarithmic) return false;
    int a = -1, b = -1;
    for (size_t i = 0; i < labels.size(); ++i)
        if (fit.agrees[i]) {
            if (a < 0) a = int(i);
            b = int(i);
        }
    const Extended va = fit.value[size_t(a)], vb = fit.value[size_t(b)];
    const double pa = labels[size_t(a)].position, pb = labels[size_t(b)].position;
    for (size_t i = 0; i < labels.size(); ++i) {
        const std::string& text = texts[i];
        const size_t at = text.rfind('-', 0) == 0 ? 1 : 0;
        if (text.size() <= at + 1 || text[at] != '0' || !std::isdigit(static_cast<unsigned char>(text[at + 1]))) continue;
        const std::vector<LabelValue> marked = labelValues(text.substr(0, at + 1) + "." + text.substr(at + 1));
        if (marked.empty()) continue;
        const Extended predicted = va + (labels[i].position - pa) * (vb - va) / (pb - pa);
        // A zero at its place is there on any scale. Its lost point says
        // the labels have decimals: one that agrees read as a whole number
        // lost its mark as well.
        if (marked[0].value == 0) {
            if (std::fabs(predicted) >= 0.05L * fit.step) continue;
            for (size_t k = 0; k < labels.size(); ++k) {
                const std::string& t = texts[k];
                const size_t from = t.rfind('-', 0) == 0 ? 1 : 0;
                const bool whole = t.size() > from && t[from] != '0' && t.find_first_not_of("0123456789", from) == std::string::npos;
                if (fit.agrees[k] && !fit.repaired[k] && whole) return true;
            }
            continue;
        }
        for (Extended shrink : {10.0L, 100.0L, 1000.0L})
            if (std::fabs(predicted / shrink - marked[0].value) < 0.05L * fit.step / shrink) return true;
    }
    return false;
}

ProgressionFit fitProgression(const std::vector<LabelCandidate>& labels) {
    const ProgressionFit linear = fitWith(labels, false);
    const ProgressionFit log = fitWith(labels, true);
    if (log.found && (!linear.found || log.agreeing > linear.agreeing)) return log;
    return linear;
}

}  // namespace axes
