// SPDX-License-Identifier: MIT
// The program's entry: a batch run of a JPEG or PNG picture without the
// toolkit, everything else through the toolkit's part.
#include "batch/BatchRun.h"
#include "batch/CommandLineHelp.h"
#include "errors/ErrorLog.h"
#include "errors/ErrorTexts.h"
#include "host/Console.h"
#include "host/Files.h"
#include "program/ToolkitPart.h"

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
    // Until the toolkit's part runs, nobody sees a window.
    const ErrorLog log(batch ? LogStyle::ERROR_LOG : LogStyle::TERMINAL);
    if (batch)
    {
        OpenErrorLog();
        if (ConvertPictureCorner(arguments[1], log) == CornerConversion::DONE)
            return STARTUP_FAILURE_STATUS;
    }

    std::string why;
    if (const ToolkitMainFunction toolkitMain = FindToolkitPart(why))
        return toolkitMain(argc, argv);
    log.ReportError(Failure(TOOLKIT_PART_MISSING_TEXT, why));
    return STARTUP_FAILURE_STATUS;
}
