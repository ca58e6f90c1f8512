// SPDX-License-Identifier: MIT
// The scales at which the capture window shows a picture, and which of them
// a picture is offered: every scale at which the whole picture fits on the
// screen and still holds the box, down to the last rung.
#ifndef LUMBRAKE_CAPTURE_VIEWLADDER_H
#define LUMBRAKE_CAPTURE_VIEWLADDER_H

#include "formats/AreaAverage.h"

// Largest first. Steps of a half or a third, a quarter at the top, so that
// one step never loses the face that was framed.
const ViewScale VIEW_LADDER[] = {{1, 1}, {3, 4},  {1, 2},  {1, 3},  {1, 4},  {1, 6}, {1, 8},
                                 {1, 12}, {1, 16}, {1, 24}, {1, 32}, {1, 48}, {1, 64}};
const int VIEW_LADDER_RUNGS = int(sizeof VIEW_LADDER / sizeof VIEW_LADDER[0]);

// Indexes into VIEW_LADDER; first is where a picture opens.
struct OfferedRungs
{
    int first = 0; // the largest scale at which the picture fits the area
    int last = 0;  // the smallest at which it still holds the box
};

// For a picture of the given size (as shown, upright) and the area a
// window's inside may take on the screen. A picture that holds the box at
// no scale is shown at scale 1 only; one that fits nowhere while holding
// the box opens at the smallest scale that holds it.
OfferedRungs RungsFor(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

#endif
