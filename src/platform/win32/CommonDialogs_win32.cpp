// win32 backend: runFontDialog, runOpenDialog, runSaveDialog (the system's
// common dialogs, modal by themselves).
#include "platform/Forms.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "platform/win32/Common_win32.h"
#include "platform/win32/Font_win32.h"
#include "platform/win32/Handles_win32.h"
#include "platform/win32/Modal_win32.h"
#include "platform/win32/Text_win32.h"

namespace platform {

namespace {

// Shows the system's open, save and font dialogs and hands back the choice, or an empty optional
// when the user cancels or the dialog fails. Opening and saving share one routine that differs
// only in its flag and the final call. Each dialog is owned by this thread's active window, or by
// the main window when none is active. The owner is looked up before the modal scope begins.
HWND dialogOwner() {
    const HWND active = GetActiveWindow();
    return active ? active : win32::mainWindowHandle();
}

// "Text|pattern|Text|pattern" as the list of NUL-terminated strings that
// ends with an empty one.
std::wstring filterList(const std::string& filter) {
    std::wstring list = win32::widen(filter);
    std::replace(list.begin(), list.end(), L'|', L'\0');
    // The first NUL ends the last pattern, the second is the empty string that ends the list:
    // "Text|*.txt" becomes Text, NUL, *.txt, NUL, NUL.
    list.push_back(L'\0');
    list.push_back(L'\0');
    return list;
}

std::optional<std::string> runFileDialog(const FileDialogOptions& options, bool save) {
    const std::wstring filter = filterList(options.filter);
    const std::wstring extension = win32::widen(options.defaultExtension);
    // The buffer goes both ways: it brings in the suggested name and receives the chosen path.
    std::vector<wchar_t> file(32768, L'\0');
    const std::wstring initial = win32::widen(options.fileName);
    // At most 32767 characters are copied, so the last element stays NUL however long the name is.
    std::copy_n(initial.begin(), std::min(initial.size(), file.size() - 1), file.begin());

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dialogOwner();
    ofn.lpstrFilter = options.filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING |
                (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    BOOL chosen = FALSE;
    {
        win32::ModalScope modal;
        chosen = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    }
    if (!chosen) return std::nullopt;
    // Building the string from the pointer stops at the first NUL and so drops the unused rest of
    // the buffer.
    return win32::narrow(std::wstring(file.data()));
}

// The dialog opens on the face it lists under lfFaceName; a face it does
// not list (none named, or one the system substitutes) would show as some
// other. The face GDI really draws the labels with is listed.
void nameTheDrawnFace(LOGFONTW& logFont) {
    win32::UniqueFont font(CreateFontIndirectW(&logFont));
    win32::WindowDC screen(nullptr);
    if (!font || !screen) return;
    win32::Selection selected(screen.get(), font.get());
    wchar_t face[LF_FACESIZE] = {};
    if (GetTextFaceW(screen.get(), LF_FACESIZE, face) > 0) wcsncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
}

}  // namespace

std::optional<Font> runFontDialog(const Font& font) {
    LOGFONTW logFont = win32::logFontOf(font);
    nameTheDrawnFace(logFont);
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = dialogOwner();
    cf.lpLogFont = &logFont;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    cf.rgbColors = win32::colorRefOf(font.Color);
    BOOL chosen = FALSE;
    {
        win32::ModalScope modal;
        chosen = ChooseFontW(&cf);
    }
    if (!chosen) return std::nullopt;
    return win32::fontOf(logFont, cf.rgbColors);
}

std::optional<std::string> runOpenDialog(const FileDialogOptions& options) { return runFileDialog(options, false); }

std::optional<std::string> runSaveDialog(const FileDialogOptions& options) { return runFileDialog(options, true); }

}  // namespace platform
