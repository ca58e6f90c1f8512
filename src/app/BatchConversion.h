// SPDX-License-Identifier: MIT
// Converting one picture's top-left corner without any window.
#ifndef LUMBRAKE_APP_BATCHCONVERSION_H
#define LUMBRAKE_APP_BATCHCONVERSION_H

#include "host/Files.h"

#include <wx/image.h>

#include <cstdio>
#include <string>

// The picture as a batch run reads it, from an open file that this takes
// over and closes: only the corner of a JPEG or PNG picture, anything else
// whole through the toolkit's handlers in their order. False when it cannot
// be read; the loaders' own messages are dropped.
bool ReadBatchPicture(FILE* file, wxImage& image);

#endif
