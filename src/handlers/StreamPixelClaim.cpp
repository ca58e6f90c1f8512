// SPDX-License-Identifier: MIT
#include "handlers/StreamPixelClaim.h"

#include <limits>

// Measures the bytes left between the stream's position and its end, and lets the overload that
// takes a number decide.
bool IsPlausibleClaim(unsigned long long width, unsigned long long height, wxInputStream& stream)
{
    const wxFileOffset length = stream.GetLength();
    const wxFileOffset position = stream.TellI();
    if (length == wxInvalidOffset || position == wxInvalidOffset || position > length)
        return IsPlausibleClaim(width, height, std::numeric_limits<unsigned long long>::max());
    // Never negative here, so the cast cannot wrap: length 100 at position 12 gives 88.
    return IsPlausibleClaim(width, height, static_cast<unsigned long long>(length - position));
}
