// SPDX-License-Identifier: MIT
#include "batch/ErrorTexts.h"

// Marks a text for the catalog without translating it.
#define N_(text) text

// Only a batch run reports it, so it is never translated.
const char* const LOAD_FAILED_TEXT = "Couldn't load image";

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
