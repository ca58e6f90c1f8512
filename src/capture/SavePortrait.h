// SPDX-License-Identifier: MIT
// The window's half of saving a portrait: asking which player it is for,
// then writing it where the game reads it and saying where.
#ifndef LUMBRAKE_CAPTURE_SAVEPORTRAIT_H
#define LUMBRAKE_CAPTURE_SAVEPORTRAIT_H

#include "formats/RgbPixels.h"
#include "saving/ErrorReporter.h"
#include "saving/UsersFolders.h"

#include <wx/string.h>

// The player's ID: typed where the game has no user files (lastLogin
// offered), the only one, or chosen among several. Empty when the player
// cancelled, when the typed ID would leave the users folder (the player is
// told, and the window stays), or when the folders cannot be listed (then
// reported).
wxString AskForPlayer(const UsersFolders& folders, const wxString& lastLogin, const ErrorReporter& reporter);

// Writes id's portrait into the folder the game reads it from, creating
// the folder where needed, and confirms with the path. False, with the
// failure reported, when it was not written.
bool SavePlayerPortrait(RgbView portrait, const UsersFolders& folders, const wxString& id,
                        const ErrorReporter& reporter);

#endif
