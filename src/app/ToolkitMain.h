// SPDX-License-Identifier: MIT
// The entry to the part of the program that uses the window toolkit: the
// window, and the batch run of pictures only the toolkit's readers load.
// Where the toolkit's libraries are shared and heavy this part is a shared
// library of its own, loaded only when needed (program/ToolkitPart.h).
#ifndef LUMBRAKE_APP_TOOLKITMAIN_H
#define LUMBRAKE_APP_TOOLKITMAIN_H

// Named without C++ decoration, so that the loader can find it by name.
extern "C" int LumbrakeToolkitMain(int argc, char** argv);

#endif
