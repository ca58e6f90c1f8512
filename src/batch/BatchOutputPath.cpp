// SPDX-License-Identifier: MIT
#include "batch/BatchOutputPath.h"

#include <cctype>

std::string BatchOutputPath(const std::string& input, const PathRules& rules)
{
    // Only the host's own separators split the path: on Linux a backslash is
    // an ordinary character of a file name.
    const size_t cut = input.find_last_of(rules.separators);
    const bool drive = rules.drives && input.size() >= 2 && std::isalpha(static_cast<unsigned char>(input[0])) &&
                       input[1] == ':';
    std::string dir = ".";
    std::string name = input;
    if (cut != std::string::npos)
    {
        // A picture in the root keeps the root as its folder.
        dir = input.substr(0, cut == 0 ? 1 : cut);
        name = input.substr(cut + 1);
    }
    else if (drive)
    {
        dir = input.substr(0, 2) + ".";
        name = input.substr(2);
    }

    const size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    return dir + "/" + base + ".mug";
}
