#pragma once
// The value editor that opens over an axis value label.
#include "model/extended.h"

class TForm1;

class TForm2 {
public:
    explicit TForm2(TForm1& owner) : owner_(owner) {}

    // Shows the editor with its top-left corner at paint-box point (X, Y),
    // preset with defaultValue as the labels show it; the typed number on
    // Enter, defaultValue on Escape or for text that is no number.
    Extended inputValue(int X, int Y, Extended defaultValue);

private:
    TForm1& owner_;
};
