// SPDX-License-Identifier: MIT
#include "capture/DialogPlacement.h"

#include <algorithm>

namespace
{

// start, moved as little as it takes for length to lie within [from, from + room).
int Within(int start, int length, int from, int room)
{
    return std::max(from, std::min(start, from + room - length));
}

} // namespace

wxPoint DialogPosition(const wxRect& area, const wxRect& window, const wxSize& dialog, int gap)
{
    // Level with the window's top (or its left) where it can be, moved in
    // along the side it lies beside.
    const int besideY = Within(window.y, dialog.y, area.y, area.height);
    const int besideX = Within(window.x, dialog.x, area.x, area.width);
    const wxPoint sides[] = {
        {window.GetRight() + 1 + gap, besideY},
        {window.x - gap - dialog.x, besideY},
        {besideX, window.GetBottom() + 1 + gap},
        {besideX, window.y - gap - dialog.y},
    };
    for (const wxPoint& side : sides)
        if (area.Contains(wxRect(side, dialog)))
            return side;
    return wxPoint(Within(window.x + (window.width - dialog.x) / 2, dialog.x, area.x, area.width),
                   Within(window.y + (window.height - dialog.y) / 2, dialog.y, area.y, area.height));
}
