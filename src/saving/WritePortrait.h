// SPDX-License-Identifier: MIT
// Writing the portrait a window run or a batch conversion saves: the box's
// area encoded and written as a portrait file, its failure reported.
#ifndef LUMBRAKE_SAVING_WRITEPORTRAIT_H
#define LUMBRAKE_SAVING_WRITEPORTRAIT_H

#include "formats/RgbPixels.h"
#include "errors/ErrorReporter.h"

#include <string>

// Saves the portrait of the box at (x, y) in source to path (a name as
// host/Files.h describes it); a failure goes to reporter. True when the portrait was written.
bool WritePortrait(RgbView source, int x, int y, const std::string& path, const ErrorReporter& reporter);

#endif
