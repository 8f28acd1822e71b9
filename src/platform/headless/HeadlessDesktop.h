#pragma once
// The in-memory desktop that the headless backend runs against. Tests set it
// up (locale, scripted answers, monitors...) and read back what the program
// asked of the platform.
#include <string>
#include <vector>

namespace headless {

struct Desktop {
    char decimalSeparator = '.';
    std::vector<std::string> errorMessages;  // user-error boxes, in order
};

Desktop& desktop();
void resetDesktop();  // a fresh desktop for the next test

}  // namespace headless
