// Dropped files, the clipboard's pictures, the global hotkey, the Settings
// dialog and the user's Run list, on the real system.
#include "io/BmpCodec.h"
#include "io/ClipboardPicture.h"
#include "io/PngEncoder.h"
#include "platform/ClipboardImage.h"
#include "platform/DropTarget.h"
#include "platform/Hotkey.h"
#include "platform/ImageDecoder.h"
#include "platform/StartWithWindows.h"
#include "platform/System.h"
#include "platform/Timer.h"
#include "platform/Window.h"  // before <windows.h> (DEFAULT_CHARSET)

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>

#include "backend_support.h"

using namespace platform;

namespace {

// The first two channels wrap at 8 bits: column 28 gives 252 and column 29 gives 261, stored as 5.
// The third channel, x + y, changes with both coordinates, so a shifted, mirrored or flipped
// picture does not compare equal.
Bitmap pattern(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.at(x, y) = rgb(uint8_t(x * 9), uint8_t(y * 13), uint8_t(x + y));
    return b;
}

// Compares the lower 24 bits alone, as the top byte may differ between a picture built here and
// one that came back through the clipboard. Sizes are compared first, which keeps the loops inside
// both pictures.
bool samePixels(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.at(x, y) & 0xFFFFFF) != (b.at(x, y) & 0xFFFFFF)) return false;
    return true;
}

// The clipboard holds exactly this block in this format afterwards.
void putOnClipboard(UINT format, const void* data, size_t size) {
    // SetClipboardData asks for movable memory. Once it succeeds the block belongs to the system,
    // so it is not freed here.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    ASSERT_TRUE(block);
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The result is kept and checked after CloseClipboard: a failed assertion returns at once and
    // would leave the clipboard open, so that later opens fail.
    const bool set = SetClipboardData(format, block) != nullptr;
    CloseClipboard();
    ASSERT_TRUE(set);
}

// A packed 32-bit DIB of the picture, bottom-up; alpha as given.
std::vector<uint8_t> packedDib(const Bitmap& b, uint8_t alpha) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = b.width();
    // A positive height marks the rows as bottom-up.
    h.biHeight = b.height();
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    // Rows of 32-bit pixels are multiples of four bytes already, so no padding is counted, and
    // BI_RGB at this depth needs no colour table between header and pixels.
    std::vector<uint8_t> dib(sizeof h + size_t(b.width()) * b.height() * 4);
    std::memcpy(dib.data(), &h, sizeof h);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const uint32_t v = (b.at(x, y) & 0xFFFFFF) | uint32_t(alpha) << 24;
            // Row y is stored at height - 1 - y. In a picture of 37 by 23 the top left pixel goes
            // to byte 40 + 22 * 37 * 4 = 3296.
            std::memcpy(dib.data() + sizeof h + (size_t(b.height() - 1 - y) * b.width() + x) * 4, &v, 4);
        }
    return dib;
}

// Asks for the list anew at each call, so the answer follows whatever was placed on the clipboard
// last.
bool offered(ClipboardImageFormat f) {
    const auto formats = clipboardImageFormats();
    return std::find(formats.begin(), formats.end(), f) != formats.end();
}

}  // namespace

// Each placement replaces the one before, so every step reads from a clipboard that the step
// itself has filled. The order matters for the checks on what is no longer offered.
TEST(ClipboardPictures, EachFormatReadsBackPixelForPixel) {
    const Bitmap picture = pattern(37, 23);
    const std::vector<uint8_t> png = io::encodePng(picture);
    putOnClipboard(RegisterClipboardFormatW(L"PNG"), png.data(), png.size());
    EXPECT_EQ(preferredClipboardImageFormat(clipboardImageFormats()), ClipboardImageFormat::Png);
    EXPECT_TRUE(samePixels(readClipboardImage(ClipboardImageFormat::Png), picture));

    // A DIB whose alpha bytes nobody filled in is opaque, not all white.
    const std::vector<uint8_t> dib = packedDib(picture, 0);
    putOnClipboard(CF_DIB, dib.data(), dib.size());
    ASSERT_TRUE(offered(ClipboardImageFormat::Dib));
    // The PNG placed earlier must be gone, otherwise the DIB would not be what a paste picks up.
    EXPECT_FALSE(offered(ClipboardImageFormat::Png));
    EXPECT_TRUE(samePixels(io::decodePackedDib(readClipboardDib(ClipboardImageFormat::Dib)), picture));

    copyBitmapToClipboard(picture);  // CF_BITMAP, as the view's "Copy image" puts it there
    ASSERT_TRUE(offered(ClipboardImageFormat::Bitmap));
    EXPECT_TRUE(samePixels(readClipboardImage(ClipboardImageFormat::Bitmap), picture));
    ASSERT_TRUE(preferredClipboardImageFormat(clipboardImageFormats()));
    EXPECT_TRUE(samePixels(io::readClipboardPicture(), picture)) << "also in the forms the system makes of it";

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    // An empty clipboard has no preferred format, and asking for one all the same throws instead
    // of giving an empty picture.
    EXPECT_FALSE(preferredClipboardImageFormat(clipboardImageFormats()));
    EXPECT_THROW(readClipboardImage(ClipboardImageFormat::Png), ImageDecodeError);
}

// A palette DIB placed as CF_DIB: the system lists the CF_DIBV5 it makes of
// it (without the colour table under Wine) after it, and the paste reads
// the one placed. Each depth a program may place.
TEST(ClipboardPictures, APaletteDibPlacedAsCfDibPastesWithItsColours) {
    for (const uint16_t bits : {1, 4, 8}) {
        io::BmpFormat format;
        format.bitsPerPixel = bits;
        // The steps give distinct colours: entry 0 is 0x102030 and entry 1 is 0x4B3F37. A wrong or
        // missing colour table therefore shows in the pixels.
        for (uint32_t i = 0; i < (1u << bits); ++i) format.palette.push_back((i * 0x3B1F07u + 0x102030u) & 0xFFFFFF);
        // A width of 13 needs row padding at each depth: 2, 7 and 13 bytes of pixels are stored in
        // rows of 4, 8 and 16.
        Bitmap picture(13, 7);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) picture.at(x, y) = format.palette[size_t(x * 7 + y * 3) % format.palette.size()];
        std::vector<uint8_t> file;
        io::VectorSink sink(file);
        io::encodeBmpImage(picture, format, sink);
        // A BMP file starts with a file header of 14 bytes. What follows it, from the info header
        // on, is the packed DIB that CF_DIB holds.
        putOnClipboard(CF_DIB, file.data() + 14, file.size() - 14);
        const std::vector<ClipboardImageFormat> formats = clipboardImageFormats();
        ASSERT_FALSE(formats.empty()) << bits;
        EXPECT_EQ(clipboardFormatsToTry(formats).front(), ClipboardImageFormat::Dib) << bits;
        EXPECT_TRUE(samePixels(io::readClipboardPicture(), picture)) << bits;
    }
}

TEST(DroppedFiles, AllPathsOfADropArriveInOrder) {
    backend_test::RecordingEvents events;
    auto window = createNativeWindow("VelmoraDropTest", "drop", events);
    std::vector<std::vector<std::string>> drops;
    // The returned object keeps the window accepting drops, so it has to stay alive until the drop
    // has arrived.
    auto target = acceptDroppedFiles(*window, [&](const std::vector<std::string>& paths) { drops.push_back(paths); });
    const HWND hwnd = reinterpret_cast<HWND>(window->nativeHandle());
    EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);

    // Each path ends in a null and one more null ends the list. The nulls are appended as single
    // characters, because a literal with a null inside would be cut there on conversion to a
    // string.
    const std::wstring list = std::wstring(L"C:\\charts\\a b.chart") + L'\0' + L"C:\\pictures\\\u00e9t\u00e9.png" + L'\0' + L'\0';
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
    // The offset of the list from the start of the block: the names follow the structure directly.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<uint8_t*>(drop) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(block);
    // The message is posted, so the callback runs only when pumpUntil handles the queue. The block
    // goes along with it and is not freed here.
    PostMessageW(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
    ASSERT_TRUE(backend_test::pumpUntil([&] { return !drops.empty(); }));
    EXPECT_EQ(drops[0], (std::vector<std::string>{"C:\\charts\\a b.chart", "C:\\pictures\\\u00e9t\u00e9.png"}));

    // Letting go of the target ends the acceptance while the window itself lives on.
    target.reset();
    EXPECT_FALSE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

TEST(GlobalHotkeys, AKeyHeldElsewhereIsRefusedAndFreedWithItsOwner) {
    const Hotkey hotkey{true, true, true, false, 0x7A};  // Ctrl+Alt+Shift+F11
    auto first = registerGlobalHotkey(hotkey, [] {});
    ASSERT_TRUE(first);
    EXPECT_FALSE(registerGlobalHotkey(hotkey, [] {})) << "a hotkey that is held is refused";
    first.reset();
    // The result is a temporary, so this registration is given up again at the end of the
    // statement.
    EXPECT_TRUE(registerGlobalHotkey(hotkey, [] {})) << "and free again once its owner lets go";
}

TEST(GlobalHotkeys, SettingsDialogGivesTheHotkeyOnOkAndNothingOnCancel) {
    const Hotkey current{true, true, true, false, 'V'};
    for (const bool ok : {true, false}) {
        // The timer has to exist before runSettingsDialog, which returns only after the dialog has
        // closed; its callback plays the user meanwhile.
        auto user = createTimer(50, [ok] {
            // #32770 is the system's window class for dialogs, so the title is needed to tell this
            // one from others.
            const HWND dialog = FindWindowW(L"#32770", L"Settings");
            // A tick that comes before the dialog is visible does nothing.
            if (dialog && IsWindowVisible(dialog)) PostMessageW(dialog, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
        });
        const auto chosen = runSettingsDialog(current);
        if (ok)
            EXPECT_EQ(chosen, current) << "the control shows the current hotkey";
        else
            EXPECT_FALSE(chosen);
    }
}

TEST(StartWithWindows, RunValueRoundTripWithBlanksInThePath) {
    const std::string name = "VelmoraBackendTest";
    // The quotes are part of the stored value. Without them the blanks in the path would leave it
    // open where the program name ends.
    const std::string command = "\"C:\\Program Files\\My Tools\\Velmora.exe\"";
    // A run that was broken off may have left the value behind, and the next check expects none.
    deleteUserRunValue(name);
    EXPECT_FALSE(readUserRunValue(name));
    writeUserRunValue(name, command);
    EXPECT_EQ(readUserRunValue(name), command);
    wchar_t buffer[256] = {};
    DWORD bytes = sizeof buffer, type = 0;
    // Reads the value past the platform functions, so an error that writing and reading share
    // would still show. The flag accepts a plain string value and no other type.
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                           L"VelmoraBackendTest", RRF_RT_REG_SZ, &type, buffer, &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(buffer), L"\"C:\\Program Files\\My Tools\\Velmora.exe\"");
    deleteUserRunValue(name);
    EXPECT_FALSE(readUserRunValue(name));
    deleteUserRunValue(name);  // a missing value is no failure
}
