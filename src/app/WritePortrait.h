// SPDX-License-Identifier: MIT
#ifndef LUMBRAKE_APP_WRITEPORTRAIT_H
#define LUMBRAKE_APP_WRITEPORTRAIT_H

#include "formats/RgbPixels.h"

#include <string>

// Saves the portrait of the box at (x, y) in source to path (a name as
// host/Files.h describes it), and reports a failure through the
// application's error path.
void WritePortrait(RgbView source, int x, int y, const std::string& path);

#endif
