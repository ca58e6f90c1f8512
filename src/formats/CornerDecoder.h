// SPDX-License-Identifier: MIT
// Decodes only a picture's top-left corner, for the batch conversion: the
// first rows of a JPEG, with libjpeg, and no more; a picture of a format
// the table gives a decoder library (formats/PictureFormats.h), through
// that library, loaded only for it (formats/DecoderPart.h), as the
// program's image handlers would. The pixels are exactly those the
// toolkit's loader would put there; everything the toolkit would load
// differently, or that this code does not handle, is left to the toolkit.
#ifndef LUMBRAKE_FORMATS_CORNERDECODER_H
#define LUMBRAKE_FORMATS_CORNERDECODER_H

#include "formats/RgbPixels.h"

#include <cstdio>
#include <string>

// libpng's own limit on a chunk it keeps in memory: the corner decoder sets
// it, and the toolkit reader's check uses it where the length of the input
// is not known.
const unsigned long MAX_PNG_CHUNK_BYTES = 8000000;

enum class CornerResult
{
    DECODED,     // corner holds the picture's top-left pixels
    NOT_HANDLED, // load the whole picture with the toolkit instead
    FAILED       // the picture is damaged within the corner
};

// The top-left width x height pixels of the picture at path (fewer for a
// smaller picture) into corner. The format is recognised by content, in
// the order the image handlers are asked (formats/PictureFormats.h).
// path is a name as host/Files.h describes it.
CornerResult DecodePictureCorner(const std::string& path, int width, int height, RgbPixels& corner);

// The same, from an open file read from its start.
CornerResult DecodePictureCorner(FILE* file, int width, int height, RgbPixels& corner);

#endif
