// SPDX-License-Identifier: MIT
#include "batch/CommandLineHelp.h"

namespace
{

// Answers a command line that asks for help or the version with a text, and any other with an
// empty string. The usage text repeats the exit statuses 255 and 3 in words, so it has to change
// along with STARTUP_FAILURE_STATUS and FATAL_EXIT_STATUS.
const char* const USAGE_TEXT =
    "Usage: lumbrake [PICTURE]\n"
    "Turns a picture into a 48 x 56 player portrait (a .mug file) for the game.\n"
    "\n"
    "  lumbrake           pick a picture in a window, move the 48 x 56 box over it\n"
    "                     and click, or press Enter or Space, to save that area as\n"
    "                     a player's portrait in the game's users folder; two or\n"
    "                     more arguments do the same\n"
    "  lumbrake PICTURE   save the picture's top-left 48 x 56 pixels beside it as\n"
    "                     NAME.mug, without a window\n"
    "  lumbrake --help    show this text (also -h)\n"
    "  lumbrake --version show the version\n"
    "\n"
    "A picture named like an option is converted when named as a path:\n"
    "lumbrake ./--help\n"
    "\n"
    "A conversion writes its errors to error.log in the working folder, empty when\n"
    "it worked, and always ends with status 255. The window ends with status 0\n"
    "after saving or when closed without saving; cancelled before it opens (the\n"
    "file selector, or the question for the game folder), with 255; after an\n"
    "error it has shown, with 3 (on Windows, 1).\n";

} // namespace

std::string CommandLineHelpText(const std::vector<std::string>& arguments)
{
    // The program path counts, so "lumbrake --help" has two entries; "lumbrake --help x" has three
    // and gets no answer.
    if (arguments.size() != 2)
        return "";
    const std::string& option = arguments[1];
    // The whole argument must match, which is why "./--help" falls through to the empty result.
    if (option == "--help" || option == "-h")
        return USAGE_TEXT;
    // The std::string comes first because + cannot join two C strings.
    if (option == "--version")
        return std::string("lumbrake ") + LUMBRAKE_VERSION + "\n";
    return "";
}
