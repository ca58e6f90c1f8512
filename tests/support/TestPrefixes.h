// SPDX-License-Identifier: MIT
// Wine prefixes made for the prefix search's tests.
#ifndef LUMBRAKE_TESTS_TESTPREFIXES_H
#define LUMBRAKE_TESTS_TESTPREFIXES_H

#include <string>

// Writes text to path, making its folders.
void WriteText(const std::string& path, const std::string& text);

// A prefix whose user.reg holds the game's key with a Location on its C:
// drive (withKey), among other keys, and whose game folder is there when
// gameFolderMade.
void MakePrefix(const std::string& prefix, bool withKey = true, bool gameFolderMade = true);

#endif
