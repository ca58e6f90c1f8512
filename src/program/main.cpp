// SPDX-License-Identifier: MIT
#include "batch/BatchRun.h"
#include "batch/CommandLineHelp.h"
#include "host/Console.h"
#include "host/Files.h"
#include "program/ToolkitPart.h"

#include <cstdio>
#include <string>
#include <vector>

// Starts without the window toolkit: a batch run of a JPEG or PNG picture
// is done before the toolkit's libraries would even be loaded. Everything
// else goes on to the toolkit's part.
int main(int argc, char** argv)
{
    const std::vector<std::string> arguments = CommandLineNames(argc, argv);
    const std::string help = CommandLineHelpText(arguments);
    if (!help.empty())
        return ShowCommandLineText(help) ? 0 : 1;
    const bool batch = IsBatchCommandLine(int(arguments.size()));
    if (batch)
    {
        OpenErrorLog();
        if (ConvertPictureCorner(arguments[1]) == CornerConversion::DONE)
            return STARTUP_FAILURE_STATUS;
    }

    std::string why;
    if (const ToolkitMainFunction toolkitMain = FindToolkitPart(why))
        return toolkitMain(argc, argv);
    const std::string message = "Couldn't load the program's window and picture readers: " + why;
    if (batch)
        ReportBatchError(message.c_str());
    else
        std::fprintf(stderr, "lumbrake: %s\n", message.c_str());
    return STARTUP_FAILURE_STATUS;
}
