// SPDX-License-Identifier: MIT
// Filling a DecodedPicture from a library's decoded rows, for the
// decoders in WebpDecoder.cpp and HeifDecoder.cpp.
#ifndef LUMBRAKE_DECODERS_PICTUREBUFFERS_H
#define LUMBRAKE_DECODERS_PICTUREBUFFERS_H

#include "formats/DecodedPicture.h"

// The side of the part of a picture wanted: all of side when corner is not
// above zero, else no more than corner.
int WantedSide(int side, int corner);

// Allocates the picture's buffers for width x height pixels, with an alpha
// buffer when hasAlpha; false, with nothing held, when memory is short.
bool AllocatePicture(DecodedPicture& picture, int width, int height, bool hasAlpha);

// Frees the picture's buffers and empties it.
void FreePicture(DecodedPicture& picture);

// Fills a new picture with the top-left width x height pixels of rows
// stride bytes apart, each pixel channels bytes (3: RGB; 4: RGBA, whose
// alpha goes to the alpha buffer); false when memory is short.
bool CopyPixels(const unsigned char* rows, size_t stride, int channels, int width, int height,
                DecodedPicture& picture);

#endif
