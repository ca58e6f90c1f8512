// SPDX-License-Identifier: MIT
// Finding the part of the program that uses the window toolkit
// (app/ToolkitMain.h). ToolkitPartLoaded.cpp loads it from a shared library
// beside the executable; ToolkitPartLinked.cpp, for a program built in one
// piece (Windows), has it linked in.
#ifndef LUMBRAKE_PROGRAM_TOOLKITPART_H
#define LUMBRAKE_PROGRAM_TOOLKITPART_H

#include <string>

using ToolkitMainFunction = int (*)(int argc, char** argv);

// The toolkit part's entry; null, with the reason in why, when the part is
// missing or cannot be loaded.
ToolkitMainFunction FindToolkitPart(std::string& why);

#endif
