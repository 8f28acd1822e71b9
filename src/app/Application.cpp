#include "app/Application.h"

#include <memory>

#include "app/VelmoraRegister.h"
#include "io/Handoff.h"
#include "platform/File.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "ui/EventEdge.h"
#include "ui/MainWindow.h"

int runVelmora() {
    const std::vector<std::string> args = platform::commandLineArguments();
    if (!args.empty() && args.front() == kRegisterSwitch) {
        updateRegister();
        return 0;
    }
    if (const auto running = platform::findWindowByClass(ui::kMainWindowClass)) {
        // The running instance has a current folder of its own. This start
        // ends either way: a first instance that does not answer in time is
        // busy or hung, and waiting on would only pile up starts behind it.
        if (!args.empty()) platform::sendCopyData(*running, io::handoffPayload(platform::fullPath(args.front())));
        return 0;
    }
    std::unique_ptr<ui::MainWindow> mainWindow;
    ui::runShowingFailures([&] { mainWindow = std::make_unique<ui::MainWindow>(); });
    if (!mainWindow) return 1;
    platform::runMessageLoop();
    ui::runShowingFailures([&] { mainWindow.reset(); });
    return 0;
}
