// SPDX-License-Identifier: MIT
#include "TestPrefixes.h"

#include "TempDir.h"

#include <unistd.h>

namespace
{

// Writes a small Wine prefix to disk: a user.reg, a drive_c folder and the dosdevices link to it,
// with the game's key and folder each left out on request.
const std::string GAME_KEY_LINE = "[Software\\\\Brelund\\\\Caldrith] 1700000000\n";

} // namespace

void WriteText(const std::string& path, const std::string& text)
{
    MakeFolders(path.substr(0, path.rfind('/')));
    WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

void MakePrefix(const std::string& prefix, bool withKey, bool gameFolderMade)
{
    std::string reg = "WINE REGISTRY Version 2\n\n[Software\\\\Other] 1\n\"A\"=\"b\"\n\n";
    if (withKey)
        reg += GAME_KEY_LINE + "\"Location\"=\"C:\\\\Games\\\\Caldrith\"\n";
    reg += "\n[Software\\\\Zed] 1\n\"A\"=\"b\"\n";
    WriteText(prefix + "/user.reg", reg);
    MakeFolders(prefix + "/drive_c");
    MakeFolders(prefix + "/dosdevices");
    // The target is relative to dosdevices, so c: leads to this prefix's own drive_c wherever the
    // prefix lies.
    symlink("../drive_c", (prefix + "/dosdevices/c:").c_str());
    if (gameFolderMade)
        MakeFolders(prefix + "/drive_c/Games/Caldrith");
}
