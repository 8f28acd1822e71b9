#include "platform/Screen.h"

namespace platform {

Bitmap copyOfScreen(const Rect& source) {
    Bitmap copy;
    copy.setSize(source.width(), source.height(), NewPixels::Undefined);
    copyScreen(source, copy);
    return copy;
}

}  // namespace platform
