// SPDX-License-Identifier: MIT
// The program's own error texts for a picture that cannot be read and a
// portrait that cannot be written, reported by the batch run with or
// without the window toolkit and by the window. Those the window shows are
// marked for the catalog here and translated there; a batch run has no
// catalog.
#ifndef LUMBRAKE_BATCH_ERRORTEXTS_H
#define LUMBRAKE_BATCH_ERRORTEXTS_H

#include "formats/PortraitFile.h"

extern const char* const LOAD_FAILED_TEXT;

// The text for a failed write; null for PortraitWriteResult::OK.
const char* WriteFailureText(PortraitWriteResult result);

#endif
