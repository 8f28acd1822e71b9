#include "ui/ValueEditor.h"

#include "platform/Forms.h"
#include "platform/Locale.h"
#include "platform/Screen.h"
#include "ui/NumberParsing.h"
#include "view/formatValue.h"

namespace ui {

platform::Point valueEditorPlace(platform::Point wanted) {
    const platform::Rect editor = platform::Rect::withSize(wanted.x, wanted.y, platform::kValueEditorSize.width,
                                                           platform::kValueEditorSize.height);
    const platform::Rect placed = platform::keptInside(editor, platform::workAreaAt(wanted));
    return {placed.left, placed.top};
}

Extended inputValue(const platform::NativeWindow& window, int x, int y, Extended defaultValue) {
    const platform::Point topLeft = valueEditorPlace(window.clientToScreen({x, y}));
    const auto text = platform::runValueEditor(topLeft, formatValue(defaultValue));
    if (!text) return defaultValue;
    return parseLocaleNumber(*text, platform::decimalSeparator()).value_or(defaultValue);
}

}  // namespace ui
