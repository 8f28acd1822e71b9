#pragma once
// What a long computation on the window's thread needs of the platform: to
// see the Escape key go down although no key message is read meanwhile, and
// to keep the window painted without taking the user's input.
namespace platform {

// Whether Escape is held down now (not whether a key message waits).
bool escapeKeyDown();

// Paints what waits to be painted, and drops the keyboard and mouse input
// that came in meanwhile: a key that stopped the work must not act again
// once the work is over, nor a click start another.
void keepWindowsPainted();

}  // namespace platform
