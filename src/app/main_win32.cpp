// The Win32 entry point. Everything the program decides lies behind
// runVelmora(); this only enters it.
#include <windows.h>

#include "app/Application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return runVelmora(); }
