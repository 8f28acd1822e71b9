#include "app/Application.h"

#include "app/Handoff.h"
#include "app/VelmoraRegister.h"
#include "platform/File.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "ui/EventEdge.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit5.h"

VelmoraApplication::VelmoraApplication() {
    form1_ = std::make_unique<TForm1>();
    form2_ = std::make_unique<TForm2>(*form1_);
    form3_ = std::make_unique<TForm3>();
    form5_ = std::make_unique<TForm5>();
    form1_->attachDialogs(form2_.get(), form3_.get(), form5_.get());
}

// The dialogs go first, the main window last, as the form library frees
// its forms; the main window's destruction writes the recent-files list.
VelmoraApplication::~VelmoraApplication() {
    form1_->attachDialogs(nullptr, nullptr, nullptr);
    form5_.reset();
    form3_.reset();
    form2_.reset();
    form1_.reset();
}

int runVelmora() {
    const std::vector<std::string> args = platform::commandLineArguments();
    if (!args.empty() && args.front() == kRegisterSwitch) {
        updateRegister();
        return 0;
    }
    if (const auto running = platform::findWindowByClass(kMainWindowClass)) {
        // The running instance has a current folder of its own.
        if (!args.empty()) platform::sendCopyData(*running, handoffPayload(platform::fullPath(args.front())));
        return 0;
    }
    std::unique_ptr<VelmoraApplication> app;
    guarded([&] { app = std::make_unique<VelmoraApplication>(); });
    if (!app) return 1;
    platform::runMessageLoop();
    guarded([&] { app.reset(); });
    return 0;
}
