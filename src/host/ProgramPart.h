// SPDX-License-Identifier: MIT
// The parts of the program kept in shared libraries of their own, loaded
// when needed (Linux): beside the executable, as built, or where the
// installed program keeps them (lib/lumbrake, from the executable's
// folder).
#ifndef LUMBRAKE_HOST_PROGRAMPART_H
#define LUMBRAKE_HOST_PROGRAMPART_H

#include <string>

enum class Binding
{
    AT_LOAD,  // every symbol resolved as the part is loaded: a part that
              // cannot run fails at once
    WHEN_USED // resolved on first use: a part of which a run uses little
              // loads in less time
};

// The address of entry in the part named library, loading it once; null,
// with the reason in why, when the part is missing or cannot be loaded.
void* FindProgramPartEntry(const char* library, const char* entry, Binding binding, std::string& why);

#endif
