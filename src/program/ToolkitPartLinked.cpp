// SPDX-License-Identifier: MIT
// The toolkit's part where it is linked into the program (Windows): its
// entry point as it is.
#include "program/ToolkitPart.h"

#include "app/ToolkitMain.h"

// Hands back the entry linked into the program, leaving why untouched.
ToolkitMainFunction FindToolkitPart(std::string&)
{
    return LumbrakeToolkitMain;
}
