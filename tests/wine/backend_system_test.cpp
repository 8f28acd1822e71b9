// Clipboard, registry, the ANSI code page and the environment.
#include "platform/Process.h"
#include "platform/Strings.h"
#include "platform/System.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

using namespace platform;

namespace {

// Neighbouring pixels differ in both directions, so a swapped axis or a shifted row shows. In a 37
// by 23 picture the channels reach at most 36 * 7 = 252, 22 * 11 = 242 and 58 * 3 = 174, so none
// wraps.
uint32_t patternPixel(int x, int y) { return rgb(uint8_t(x * 7), uint8_t(y * 11), uint8_t((x + y) * 3)); }

// Failures come back as markers in angle brackets, so a failed comparison tells which step went
// wrong. A null name reads the key's default value. A value too long for the buffer counts as "<no
// value>".
std::wstring readMachineString(const wchar_t* key, const wchar_t* name) {
    wchar_t buffer[256] = {};
    // The registry counts in bytes, not characters: 512 for this buffer.
    DWORD bytes = sizeof buffer;
    DWORD type = 0;
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return L"<no key>";
    const LONG r = RegQueryValueExW(h, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
    RegCloseKey(h);
    if (r != ERROR_SUCCESS) return L"<no value>";
    if (type != REG_SZ) return L"<not REG_SZ>";
    return std::wstring(buffer);
}

}  // namespace

TEST(Clipboard, CopiedBitmapReadsBackPixelForPixel) {
    Bitmap picture(37, 23);  // odd sizes: no row padding hides a stride fault
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.at(x, y) = patternPixel(x, y);
    copyBitmapToClipboard(picture);

    ASSERT_TRUE(OpenClipboard(nullptr));
    // The clipboard keeps ownership of this bitmap. It must not be deleted here, and its pixels
    // have to be read before CloseClipboard.
    const auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    std::vector<uint32_t> pixels(37 * 23);
    BITMAP info{};
    int rows = 0;
    if (bitmap && GetObjectW(bitmap, sizeof info, &info)) {
        BITMAPINFO request{};
        request.bmiHeader.biSize = sizeof request.bmiHeader;
        request.bmiHeader.biWidth = 37;
        // A negative height asks for the rows from the top down, so that pixel x, y is found at y
        // * 37 + x. At 32 bits per pixel the rows need no padding.
        request.bmiHeader.biHeight = -23;
        request.bmiHeader.biPlanes = 1;
        request.bmiHeader.biBitCount = 32;
        request.bmiHeader.biCompression = BI_RGB;
        HDC screen = GetDC(nullptr);
        rows = GetDIBits(screen, bitmap, 0, 23, pixels.data(), &request, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
    }
    // Closed before the assertions, since a failed one leaves the test at once and would keep the
    // clipboard open for everybody.
    CloseClipboard();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(info.bmWidth, 37);
    EXPECT_EQ(info.bmHeight, 23);
    ASSERT_EQ(rows, 23);
    int wrong = 0;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) wrong += (pixels[y * 37 + x] & 0xFFFFFF) != patternPixel(x, y);
    EXPECT_EQ(wrong, 0);
}

TEST(Registry, MachineStringsAreWrittenAsRegSz) {
    const char* key = "Software\\VelmoraTest\\Shell\\Open\\Command";
    // The empty name stands for the key's default value, which is read back below with a null
    // name.
    EXPECT_TRUE(writeMachineRegistryString(key, "", "\"C:\\Program Files\\Velmora\\Velmora.exe\" %1"));
    // The literal is split before "e" because a hex escape takes in every hex digit that follows
    // it.
    EXPECT_TRUE(writeMachineRegistryString(key, "Name", "Gr\xC3\xBC\xC3\x9F" "e"));
    EXPECT_TRUE(writeMachineRegistryString(key, "Name", "again"));  // an existing key and value are reused

    const wchar_t* wkey = L"Software\\VelmoraTest\\Shell\\Open\\Command";
    EXPECT_EQ(readMachineString(wkey, nullptr), L"\"C:\\Program Files\\Velmora\\Velmora.exe\" %1");
    EXPECT_EQ(readMachineString(wkey, L"Name"), L"again");
    // Deletes the test's whole branch, subkeys included, so that no later run finds values from
    // this one.
    EXPECT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\VelmoraTest"), ERROR_SUCCESS);
}

TEST(AnsiCodePage, RoundTripAndReplacement) {
    // The expected bytes hold for this code page only; the euro sign, for example, is 0x80 there.
    if (GetACP() != 1252) GTEST_SKIP() << "expects the code page 1252 of the test prefix";
    const std::string utf8 = "\xC2\xB0" "C \xC2\xB5m \xE2\x82\xAC \xC3\x9F";  // °C µm € ß
    const std::string ansi = utf8ToAnsi(utf8);
    EXPECT_EQ(ansi, "\xB0" "C \xB5m \x80 \xDF");
    EXPECT_EQ(ansiToUtf8(ansi), utf8);
    // The character's three UTF-8 bytes give one question mark, not three.
    EXPECT_EQ(utf8ToAnsi("a\xE4\xB8\xAD" "b"), "a?b");  // a CJK character has no place in 1252
    EXPECT_EQ(ansiToUtf8(""), "");

    EXPECT_EQ(utf8ToAnsiExactly(utf8), std::optional<std::string>(ansi));
    EXPECT_EQ(utf8ToAnsiExactly(""), std::optional<std::string>(""));
    EXPECT_EQ(utf8ToAnsiExactly("a\xE4\xB8\xAD" "b"), std::nullopt);
    // Best fit would make these "O" and "?/?": no exact form either.
    EXPECT_EQ(utf8ToAnsiExactly("\xCE\xA9"), std::nullopt);                        // Ω
    EXPECT_EQ(utf8ToAnsiExactly("\xD0\xBC/\xD1\x81"), std::nullopt);             // м/с
    EXPECT_EQ(utf8ToAnsiExactly("?"), std::optional<std::string>("?"));  // the default character as itself
}

TEST(Environment, MissingEmptyAndNonAsciiValues) {
    SetEnvironmentVariableW(L"VELMORA_TEST_VALUE", L"Gr\u00FC\u00DFe");
    EXPECT_EQ(environmentVariable("VELMORA_TEST_VALUE"), std::optional<std::string>("Gr\xC3\xBC\xC3\x9F" "e"));
    // GetEnvironmentVariableW returns 0 both for an empty value and for a missing one, and only
    // the last error tells them apart. The result has to keep them distinct: an empty string here,
    // none after the removal.
    SetEnvironmentVariableW(L"VELMORA_TEST_VALUE", L"");
    EXPECT_EQ(environmentVariable("VELMORA_TEST_VALUE"), std::optional<std::string>(""));
    SetEnvironmentVariableW(L"VELMORA_TEST_VALUE", nullptr);
    EXPECT_EQ(environmentVariable("VELMORA_TEST_VALUE"), std::nullopt);

    // Far longer than a buffer of MAX_PATH characters, so a value cut to such a size would show.
    const std::wstring longValue(5000, L'x');
    SetEnvironmentVariableW(L"VELMORA_TEST_VALUE", longValue.c_str());
    EXPECT_EQ(environmentVariable("VELMORA_TEST_VALUE"), std::optional<std::string>(std::string(5000, 'x')));
    SetEnvironmentVariableW(L"VELMORA_TEST_VALUE", nullptr);
}

TEST(Process, ArgumentsLeaveOutTheProgram) {
    const std::string exe = executablePath();
    // Keeps exe.size() - 17 from wrapping below zero; 17 is the length of "backend_tests.exe".
    ASSERT_GE(exe.size(), 17u);
    EXPECT_EQ(exe.substr(exe.size() - 17), "backend_tests.exe");
    // Passes without a check when there are no arguments. An argument that itself contains the
    // program's name would fail it.
    for (const std::string& argument : commandLineArguments())
        EXPECT_EQ(argument.find("backend_tests"), std::string::npos) << argument;
    EXPECT_FALSE(systemFolder().empty());
    // Callers have to put the backslash before a file name themselves.
    EXPECT_NE(systemFolder().back(), '\\');
}
