// SPDX-License-Identifier: MIT
#include "host/RegistryValue.h"

// On failure text keeps the characters decoded before the bad unit, so callers must heed the
// result.
bool TextFromUtf16(const std::u16string& units, wxString& text)
{
    text.clear();
    for (size_t i = 0; i < units.size(); ++i)
    {
        const char32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() &&
            units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
        {
            // Joins a pair and steps past its second half: D83D DE00 gives 0x10000 + (0x3D << 10)
            // + 0x200 = 0x1F600.
            text += wxUniChar(0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00));
        }
        else if (unit >= 0xD800 && unit <= 0xDFFF)
        {
            // Also reached when maxUnits has cut a pair in two: its first half is then the last
            // unit.
            return false;
        }
        else
        {
            text += wxUniChar(unit);
        }
    }
    return true;
}

bool DecodeUtf16LE(const std::vector<unsigned char>& data, size_t maxUnits, wxString& text)
{
    std::u16string units;
    // Needs both bytes of a unit; empty data gives empty text and true.
    for (size_t i = 0; i + 1 < data.size() && units.size() < maxUnits; i += 2)
    {
        const char16_t unit = char16_t(data[i] | (data[i + 1] << 8));
        if (unit == 0)
            break;
        units += unit;
    }
    return TextFromUtf16(units, text);
}

std::vector<unsigned char> Utf16LEWithNul(const std::u16string& units)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(units.size() * 2 + 2);
    for (char16_t unit : units)
    {
        bytes.push_back(unit & 0xFF);
        bytes.push_back(unit >> 8);
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}
