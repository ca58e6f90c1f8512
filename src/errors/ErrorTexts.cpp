// SPDX-License-Identifier: MIT
#include "errors/ErrorTexts.h"

// Marks a text for the catalog without translating it.
#define N_(text) text

const char* const LOAD_FAILED_TEXT = "Couldn't load image";
const char* const OPEN_IMAGE_FAILED_TEXT = N_("Unable to open image file");
const char* const CREATE_FOLDER_FAILED_TEXT = N_("Couldn't create directory");
const char* const OPEN_FOLDER_FAILED_TEXT = N_("Couldn't open directory");
// TRANSLATORS: after the game's users folder and its VirtualStore copy
// under the player's own folder, neither of which can be written.
const char* const NEITHER_USERS_FOLDER_ADVICE =
    N_("Portraits can be saved when the game is installed outside the Program Files folders, or when the "
       "game and this tool run as the same user.");
// TRANSLATORS: shown when the typed player ID would name a file
// outside the game's users folder; the window stays open.
const char* const UNSAFE_PLAYER_ID_TEXT = N_("A player ID can't contain \"/\" or \"\\\", and can't be \".\" or \"..\".");
const char* const TOOLKIT_PART_MISSING_TEXT = "Couldn't load the program's window and picture readers";

const char* WriteFailureText(PortraitWriteResult result)
{
    switch (result)
    {
    case PortraitWriteResult::OK:
        break;
    case PortraitWriteResult::OPEN_FAILED:
        return N_("Couldn't open output file");
    case PortraitWriteResult::WRITE_FAILED:
        // TRANSLATORS: the portrait file was created but could not be
        // written completely (a full disk, for example); any older portrait
        // of that player is kept.
        return N_("Couldn't write output file");
    }
    return nullptr;
}
