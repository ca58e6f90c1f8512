// SPDX-License-Identifier: MIT
#include "program/ToolkitPart.h"

#include "app/ToolkitMain.h"

// Hands back the entry linked into the program, leaving why untouched.
ToolkitMainFunction FindToolkitPart(std::string&)
{
    return LumbrakeToolkitMain;
}
