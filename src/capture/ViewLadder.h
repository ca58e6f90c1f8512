// SPDX-License-Identifier: MIT
// The scales at which the capture window shows a picture, and which of them
// a picture is offered: every scale at which the whole picture fits on the
// screen and still holds the box, down to the last rung.
#ifndef LUMBRAKE_CAPTURE_VIEWLADDER_H
#define LUMBRAKE_CAPTURE_VIEWLADDER_H

#include "formats/AreaAverage.h"

// Largest first, from 1 to 1/64, no two neighbours more than 1.2 times
// apart, so that a face can be framed snugly at some rung. Each halving
// takes five steps (x 5/6, 9/10, 8/9, 9/10, 5/6), which keep the plain
// fractions (1/2, 1/3, 1/4, 1/6, 1/8, ...) among the rungs.
const ViewScale VIEW_LADDER[] = {
    {1, 1},   {5, 6},    {3, 4},   {2, 3},   {3, 5},   {1, 2},    {5, 12},  {3, 8},
    {1, 3},   {3, 10},   {1, 4},   {5, 24},  {3, 16},  {1, 6},    {3, 20},  {1, 8},
    {5, 48},  {3, 32},   {1, 12},  {3, 40},  {1, 16},  {5, 96},   {3, 64},  {1, 24},
    {3, 80},  {1, 32},   {5, 192}, {3, 128}, {1, 48},  {3, 160},  {1, 64}};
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
