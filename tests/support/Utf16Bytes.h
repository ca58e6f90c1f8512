// SPDX-License-Identifier: MIT
#ifndef LUMBRAKE_TESTS_UTF16BYTES_H
#define LUMBRAKE_TESTS_UTF16BYTES_H

#include <string>
#include <vector>

// Text as the registry stores it: UTF-16 little-endian, with or without the
// terminating NUL unit.
inline std::vector<unsigned char> Utf16(const std::u16string& text, bool withNul = true)
{
    std::vector<unsigned char> bytes;
    for (char16_t unit : text)
    {
        bytes.push_back(unit & 0xFF);
        bytes.push_back(unit >> 8);
    }
    if (withNul)
        bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

#endif
