// Converting one picture's top-left corner without any window.
#ifndef LUMBRAKE_APP_BATCHCONVERSION_H
#define LUMBRAKE_APP_BATCHCONVERSION_H

#include <string>

// "{folder}/{base name}.mug" beside the picture: the folder is "." when the
// input names none, and only the file name's last "." ends the base name.
// Works on the name's bytes, so any name the file system holds gives the
// name it would hold beside it.
std::string BatchOutputPath(const std::string& input);

#endif
