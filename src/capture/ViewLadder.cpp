// SPDX-License-Identifier: MIT
#include "capture/ViewLadder.h"

#include "formats/PortraitFile.h"

// Finds the smallest rung that holds the box first, because it bounds the search for the opening
// rung.
OfferedRungs RungsFor(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight)
{
    OfferedRungs rungs;
    // Rung 0 is never tested, so last stays 0 for a picture too small for the box.
    while (rungs.last + 1 < VIEW_LADDER_RUNGS &&
           ScaledLength(pictureWidth, VIEW_LADDER[rungs.last + 1]) >= BOX_WIDTH &&
           ScaledLength(pictureHeight, VIEW_LADDER[rungs.last + 1]) >= BOX_HEIGHT)
        ++rungs.last;
    // A 4000 x 3000 picture in a 1920 x 1080 area stops at 1/3, index 8, unless last comes sooner.
    while (rungs.first < rungs.last &&
           (ScaledLength(pictureWidth, VIEW_LADDER[rungs.first]) > areaWidth ||
            ScaledLength(pictureHeight, VIEW_LADDER[rungs.first]) > areaHeight))
        ++rungs.first;
    return rungs;
}
