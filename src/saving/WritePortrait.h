// SPDX-License-Identifier: MIT
#ifndef LUMBRAKE_SAVING_WRITEPORTRAIT_H
#define LUMBRAKE_SAVING_WRITEPORTRAIT_H

#include "formats/RgbPixels.h"
#include "errors/ErrorReporter.h"

#include <string>

// Saves the portrait of the box at (x, y) in source to path (a name as
// host/Files.h describes it); a failure goes to reporter. True when the portrait was written.
bool WritePortrait(RgbView source, int x, int y, const std::string& path, const ErrorReporter& reporter);

#endif
