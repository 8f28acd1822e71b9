/*
 * Finds the command for a key by walking a fixed table and returning the first row that fits. A
 * row says of Shift and of Ctrl whether it must be up, must be down or does not matter, so one key
 * can carry several commands.
 */
#include "ui/Commands.h"

#include "ui/VirtualKeys.h"

namespace ui {

namespace {

enum class Held : uint8_t { no, yes, either };

struct KeyBinding {
    int virtualKey;
    Held shift, ctrl;
    Command command;
};

constexpr Held no = Held::no, yes = Held::yes, either = Held::either;

// Rows that share a key exclude each other, as Z does by Shift and Escape by Ctrl, so their order
// does not matter. A row added with an overlap would get only the combinations that earlier rows
// leave over.
constexpr KeyBinding kKeyBindings[] = {
    {vk::kZ, no, yes, Command::undo},
    {vk::kZ, yes, yes, Command::redo},
    {vk::kY, either, yes, Command::redo},
    {vk::kC, yes, yes, Command::copyValues},
    {vk::kC, no, yes, Command::copyImage},
    {vk::kV, either, yes, Command::pasteImage},
    {vk::kEscape, either, no, Command::escape},
    {vk::kEscape, either, yes, Command::hideChart},
    {vk::kR, either, no, Command::traceCurve},
    {vk::kK, either, no, Command::traceMarkers},
    {vk::kA, either, no, Command::findAxes},
    {vk::kDelete, either, no, Command::deleteSelectedPoints},
    {vk::kT, either, no, Command::switchTable},
    {vk::kInsert, either, no, Command::addPointAtPointer},
    {vk::kS, either, either, Command::captureNextMonitor},
    {vk::kAdd, either, either, Command::zoomIn},
    {vk::kOemPlus, either, either, Command::zoomIn},
    {vk::kSubtract, either, either, Command::zoomOut},
    {vk::kOemMinus, either, either, Command::zoomOut},
    {vk::kM, either, either, Command::magnifier},
    {vk::kReturn, either, either, Command::markPointAtPointer},
    {vk::kLeft, either, either, Command::nudgeLeft},
    {vk::kRight, either, either, Command::nudgeRight},
    {vk::kUp, either, either, Command::nudgeUp},
    {vk::kDown, either, either, Command::nudgeDown},
};

// Held::no with the modifier down compares false with true and fails; with it up, false equals
// false and it matches.
bool matches(Held rule, bool held) { return rule == Held::either || (rule == Held::yes) == held; }

}  // namespace

std::optional<Command> commandForKey(int virtualKey, Modifiers held) {
    for (const KeyBinding& b : kKeyBindings)
        if (b.virtualKey == virtualKey && matches(b.shift, held.shift) && matches(b.ctrl, held.ctrl)) return b.command;
    // Ctrl+R ends here, for example, since the row for R wants Ctrl up.
    return std::nullopt;
}

}  // namespace ui
