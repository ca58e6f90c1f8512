// SPDX-License-Identifier: MIT
// The window's half of saving a portrait: asking which player it is for,
// with the portrait shown as it will be saved, then writing it where the
// game reads it and saying where, with the portrait read back from there.
#ifndef LUMBRAKE_CAPTURE_SAVEPORTRAIT_H
#define LUMBRAKE_CAPTURE_SAVEPORTRAIT_H

#include "formats/RgbPixels.h"
#include "errors/ErrorReporter.h"
#include "saving/UsersFolders.h"

#include <wx/image.h>
#include <wx/string.h>

class wxWindow;

// The portrait as the game will show it: encoded as it will be written,
// and decoded again, the JPEG's loss with it.
wxImage PortraitAsSaved(RgbView portrait);

// The player's ID: typed where the game has no user files (lastLogin
// offered), the only one, or chosen among several, the dialogs showing
// preview. Empty when the player cancelled, when the typed ID would leave
// the users folder (the player is told, and the window stays), or when
// the folders cannot be listed (then reported). Dialogs open on the
// display that window is on.
wxString AskForPlayer(const UsersFolders& folders, const wxString& lastLogin, const wxImage& preview,
                      const wxWindow* window, const ErrorReporter& reporter);

// Writes id's portrait into the folder the game reads it from, creating
// the folder where needed, and confirms with the path and the portrait as
// the file holds it. False, with the failure reported, when it was not
// written.
bool SavePlayerPortrait(RgbView portrait, const UsersFolders& folders, const wxString& id, const wxWindow* window,
                        const ErrorReporter& reporter);

#endif
