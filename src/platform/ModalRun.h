#pragma once
// Modal runs: message boxes, questions, dialogs, menus, each a nested
// message loop on the one UI thread. The backends count them, so that work
// which must not happen inside one (a hand-off from a second start) can
// wait until none is open.
namespace platform {

class ModalRun {
public:
    ModalRun();
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;
};

bool modalRunOpen();

}  // namespace platform
