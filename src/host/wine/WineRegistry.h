// SPDX-License-Identifier: MIT
// Reading values from a Wine prefix's registry file ("user.reg").
//
// The file is text: a "WINE REGISTRY Version 2" line, ";" comments, "#"
// option lines, key lines "[path\\with\\escaped\\backslashes] <time>", and
// below each key its values:
//   "Name"="text"          string (also str:"text")
//   "Name"=str(2):"text"   expandable string; str(7): multi-string
//   "Name"=hex:aa,bb,\     binary, wrapped with a trailing backslash and an
//     cc,dd                indented continuation line
//   "Name"=hex(N):...      any other type N, as bytes
//   "Name"=dword:0000002a
// Strings escape \\ \" \n \t and the like, octal \0, and \x with up to four
// hex digits giving one UTF-16 code unit; raw non-ASCII bytes are UTF-8.
// Key and value names match without regard to case.
#ifndef LUMBRAKE_HOST_WINE_WINEREGISTRY_H
#define LUMBRAKE_HOST_WINE_WINEREGISTRY_H

#include "host/RegistryValue.h"

#include <wx/string.h>

#include <map>
#include <string>

// Real registry files are a few megabytes; a larger one is not read at all.
const size_t MAX_REGISTRY_FILE_BYTES = 64 * 1024 * 1024;
// Real lines are a few hundred bytes (binary data wraps at 80 columns); a
// longer line, or wrapped value, is skipped rather than held.
const size_t MAX_REGISTRY_LINE_BYTES = 64 * 1024;

// Values of the key keyPath (relative to the file's root, backslashes
// single), by lower-cased value name. Empty when the key is missing.
std::map<wxString, RegistryValue> ReadWineRegistryKey(const std::string& fileText,
                                                      const wxString& keyPath);

// The same, from a registry file on disk; empty when it cannot be read.
std::map<wxString, RegistryValue> ReadWineRegistryFileKey(const wxString& path,
                                                          const wxString& keyPath);

#endif
