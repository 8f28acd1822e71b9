#pragma once
// The process from its entry to its end: the registration switch, the
// hand-off to a running instance, the windows in their creation order and
// the message loop.
#include <memory>

class TForm1;
class TForm2;
class TForm3;
class TForm5;

inline constexpr const char* kRegisterSwitch = "-updateRegister";

// The windows of a running instance, created in the order main window, value
// editor, About box (shown as the splash), axis properties.
class VelmoraApplication {
public:
    VelmoraApplication();
    ~VelmoraApplication();
    TForm1& mainForm() { return *form1_; }
    TForm2& valueEditor() { return *form2_; }
    TForm3& aboutBox() { return *form3_; }
    TForm5& axisProperties() { return *form5_; }

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm5> form5_;
};

// The whole run of the process; returns its exit code.
int runVelmora();
