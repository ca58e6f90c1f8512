// SPDX-License-Identifier: MIT
// Every error text the program reports, in English. Those the window shows
// are marked for the catalog here and translated by the window's reporter
// (saving/FatalErrorBox.h); the batch run's log keeps them as they are.
#ifndef LUMBRAKE_ERRORS_ERRORTEXTS_H
#define LUMBRAKE_ERRORS_ERRORTEXTS_H

#include "formats/PortraitFile.h"

// Only a batch run reports it, so it is never translated.
extern const char* const LOAD_FAILED_TEXT;
// The window's picture cannot be read, or its view cannot be made.
extern const char* const OPEN_IMAGE_FAILED_TEXT;
extern const char* const CREATE_FOLDER_FAILED_TEXT;
extern const char* const OPEN_FOLDER_FAILED_TEXT;
// After both the game's users folder and its VirtualStore copy.
extern const char* const NEITHER_USERS_FOLDER_ADVICE;
// A typed player ID that would name a file outside the users folder.
extern const char* const UNSAFE_PLAYER_ID_TEXT;
// Before any catalog exists: never translated.
extern const char* const TOOLKIT_PART_MISSING_TEXT;

// The text for a failed write; null for PortraitWriteResult::OK.
const char* WriteFailureText(PortraitWriteResult result);

#endif
