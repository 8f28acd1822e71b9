#pragma once
// Clipboard, registry and shell.
#include <string>

#include "platform/Bitmap.h"

namespace platform {

// Replaces the clipboard's contents with a copy of bitmap as CF_BITMAP.
void copyBitmapToClipboard(const Bitmap& bitmap);

// Opens (creating) key under HKEY_LOCAL_MACHINE with KEY_WRITE and writes a
// REG_SZ value; name "" is the default value. False when the key could not
// be opened or created.
bool writeMachineRegistryString(const std::string& key, const std::string& name, const std::string& value);

// ShellExecute with the "open" verb and an empty working folder.
void shellOpen(const std::string& file, const std::string& parameters, bool hidden);

// The Windows system folder (GetSystemDirectory), with no trailing delimiter.
std::string systemFolder();

}  // namespace platform
