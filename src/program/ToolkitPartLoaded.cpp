// SPDX-License-Identifier: MIT
#include "program/ToolkitPart.h"

#include "host/ProgramPart.h"

// Finds the entry by its name, so no compiler checks that its signature matches the cast.
ToolkitMainFunction FindToolkitPart(std::string& why)
{
    return reinterpret_cast<ToolkitMainFunction>(
        FindProgramPartEntry("liblumbrake-toolkit.so", "LumbrakeToolkitMain", Binding::AT_LOAD, why));
}
