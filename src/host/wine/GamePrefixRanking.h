// SPDX-License-Identifier: MIT
// Which of the player's Wine prefixes is the game's: the one whose
// registry holds the game's key, the likeliest first where several do.
#ifndef LUMBRAKE_HOST_WINE_GAMEPREFIXRANKING_H
#define LUMBRAKE_HOST_WINE_GAMEPREFIXRANKING_H

#include "host/RegistryValue.h"
#include "host/wine/PrefixWalker.h"

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The game's key as one prefix holds it.
struct GamePrefix
{
    std::string prefix;
    std::map<wxString, RegistryValue> values; // by lower-cased value name
    bool locationExists = false;              // "Location" names a folder inside the prefix
    int64_t written = 0;                      // when user.reg was last written, for comparing
};

// Of the prefixes, the one whose user.reg holds the game's key: a prefix
// whose Location folder exists before one whose does not, then the one
// written last (the game writes the last login there at every login).
// False when none holds it.
bool FindGamePrefix(const std::vector<std::string>& prefixes, GamePrefix& found,
                    const PrefixSearchLimits& limits = {});

#endif
