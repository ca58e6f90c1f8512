// SPDX-License-Identifier: MIT
// Where a batch run puts the portrait of a picture.
#ifndef LUMBRAKE_BATCH_BATCHOUTPUTPATH_H
#define LUMBRAKE_BATCH_BATCHOUTPUTPATH_H

#include "host/Files.h"

#include <string>

// "{folder}/{base name}.mug" beside the picture: the folder is "." when the
// input names none, and only the file name's last "." ends the base name.
// Works on the name's bytes, so any name the file system holds gives the
// name it would hold beside it. A name after a drive alone ("C:pic.png")
// is in that drive's current folder ("C:./pic.mug").
std::string BatchOutputPath(const std::string& input, const PathRules& rules = HOST_PATHS);

#endif
