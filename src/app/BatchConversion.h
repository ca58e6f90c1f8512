// Converting one picture's top-left corner without any window.
#ifndef LUMBRAKE_APP_BATCHCONVERSION_H
#define LUMBRAKE_APP_BATCHCONVERSION_H

#include "host/Files.h"

#include <wx/image.h>

#include <cstdio>
#include <string>

// "{folder}/{base name}.mug" beside the picture: the folder is "." when the
// input names none, and only the file name's last "." ends the base name.
// Works on the name's bytes, so any name the file system holds gives the
// name it would hold beside it. A name after a drive alone ("C:pic.png")
// is in that drive's current folder ("C:./pic.mug").
std::string BatchOutputPath(const std::string& input, const PathRules& rules = HOST_PATHS);

// The picture as a batch run reads it, from an open file that this takes
// over and closes: only the corner of a JPEG or PNG picture, anything else
// whole through the toolkit's handlers in their order. False when it cannot
// be read; the loaders' own messages are dropped.
bool ReadBatchPicture(FILE* file, wxImage& image);

#endif
