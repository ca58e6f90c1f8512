// SPDX-License-Identifier: MIT
// The pixel-claim rule (PixelClaim.h) for a picture read from a stream.
#ifndef LUMBRAKE_HANDLERS_STREAMPIXELCLAIM_H
#define LUMBRAKE_HANDLERS_STREAMPIXELCLAIM_H

#include "formats/PixelClaim.h"

#include <wx/stream.h>

// Whether the picture that starts at the stream's position may claim
// width x height pixels; a stream of unknown length may claim anything
// within the limit.
bool IsPlausibleClaim(unsigned long long width, unsigned long long height, wxInputStream& stream);

#endif
