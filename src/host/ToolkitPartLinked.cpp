// SPDX-License-Identifier: MIT
#include "host/ToolkitPart.h"

#include "app/ToolkitMain.h"

// The entry is linked in, so no reason is ever reported.
ToolkitMainFunction FindToolkitPart(std::string&)
{
    return LumbrakeToolkitMain;
}
