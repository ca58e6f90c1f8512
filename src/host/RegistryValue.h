// SPDX-License-Identifier: MIT
// A registry value as the host's registry hands it out: its type and bytes.
#ifndef LUMBRAKE_HOST_REGISTRYVALUE_H
#define LUMBRAKE_HOST_REGISTRYVALUE_H

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

// The registry's own type numbers.
enum RegistryType : uint32_t
{
    REGISTRY_NONE = 0,
    REGISTRY_SZ = 1,        // UTF-16LE text, normally with its NUL unit
    REGISTRY_EXPAND_SZ = 2,
    REGISTRY_BINARY = 3,
    REGISTRY_DWORD = 4,
    REGISTRY_MULTI_SZ = 7,
};

struct RegistryValue
{
    uint32_t type = REGISTRY_NONE;
    std::vector<unsigned char> data;
};

// The text of little-endian UTF-16 bytes: up to the first NUL unit, the
// last whole unit or maxUnits, whichever comes first; an odd last byte is
// ignored. False when the units are not valid UTF-16.
bool DecodeUtf16LE(const std::vector<unsigned char>& data, size_t maxUnits, wxString& text);

// UTF-16 code units to text; false for an unpaired surrogate.
bool TextFromUtf16(const std::u16string& units, wxString& text);

// The bytes the registry stores for a string: UTF-16LE and a NUL unit.
std::vector<unsigned char> Utf16LEWithNul(const std::u16string& units);

#endif
