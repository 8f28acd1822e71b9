#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "model/extended.h"
#include "platform/Geometry.h"

struct RealPoint {
    Extended x = 0;
    Extended y = 0;
};

struct AxisEnd {
    RealPoint coordinates;
    Extended value = 0;
    bool isSet = false;
};

inline constexpr const char* kLogValueMessage = "Logarythmics axis value cannot be zero or negative.";
inline constexpr const char* kEqualValuesMessage = "Axis should have two different values.";

// What an operation that the axis's rules forbid returns instead of acting:
// the axis is left as it was, and message says why in the words the user is
// shown. Showing it is the caller's part.
struct [[nodiscard]] AxisRefusal {
    const char* message = nullptr;  // null: the operation was carried out
    explicit operator bool() const { return message != nullptr; }
};

// One calibration axis. Its invariants (distinct ends obeying the direction
// rule, different values, positive values on a log scale) are kept by the
// operations below; only a chart file can bypass them.
class CalibrationAxis {
public:
    std::array<AxisEnd, 2> point{};
    bool logarithmic = false;
    bool axisDefined = false;
    bool horizontalAxis = false;
    // Where the value labels were shown when the chart was saved, as the
    // file keeps them; the view finds its labels in its own LabelAreas.
    std::array<platform::Rect, 2> textBounds{};
    std::string axisSymbol;  // 8-bit, system ANSI code page
    std::string axisUnit;    // 8-bit, system ANSI code page

    explicit CalibrationAxis(bool aHorizontal);

    void ResetAxis();

    bool isLogarithmic() const { return logarithmic; }
    void changeToLinAxis();
    // Refused on a defined axis whose values are not both positive.
    AxisRefusal changeToLogAxis();
    AxisRefusal switchLogLin();

    void setBothPoints(RealPoint aCoordinates);
    void setPoint(uint8_t pointNr, RealPoint aCoordinates);
    void moveAxis(int32_t x, int32_t y);

    // Ignored on an undefined axis; refused for a value that is not positive
    // on a log scale or that equals the other end's.
    AxisRefusal setValue(uint8_t pointNr, Extended aValue);

    void defineAxis() { axisDefined = true; }
    void undefineAxis() { axisDefined = false; }

    // The direction rule: would end pointNr be accepted at aCoordinates?
    bool acceptsPosition(uint8_t pointNr, RealPoint aCoordinates) const;
};
