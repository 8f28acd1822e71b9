/*
 * Counts the live ModalRun objects, so nested runs read as open until the last ends.
 */
#include "platform/ModalRun.h"

namespace platform {

namespace {
int& openRuns() {
    static int runs = 0;
    return runs;
}
}  // namespace

ModalRun::ModalRun() { ++openRuns(); }
ModalRun::~ModalRun() { --openRuns(); }

bool modalRunOpen() { return openRuns() > 0; }

}  // namespace platform
