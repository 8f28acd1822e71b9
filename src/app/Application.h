#pragma once
// The process from its entry to its end: the registration switch, the
// hand-off to a running instance, the main window (which makes its tray
// icon and, last, the About box shown as the splash) and the message loop.

inline constexpr const char* kRegisterSwitch = "-updateRegister";

// The whole run of the process; returns its exit code.
int runVelmora();
