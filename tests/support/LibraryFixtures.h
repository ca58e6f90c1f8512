// SPDX-License-Identifier: MIT
// The WebP, HEIC and AVIF pictures in tests/fixtures/pictures (made by
// scripts/make-picture-fixtures.py), and what the formats' own decoders
// (dwebp, heif-convert) make of them.
#ifndef LUMBRAKE_TESTS_LIBRARYFIXTURES_H
#define LUMBRAKE_TESTS_LIBRARYFIXTURES_H

#include "formats/DecodedPicture.h"

#include <wx/image.h>

#include <string>

struct LibraryFixture
{
    const char* file;
    int width; // upright
    int height;
    bool alpha;
    // Largest difference allowed per sample: pictures of more than 8 bits
    // are brought to 8 by libheif, and by the reference through 16 bits.
    int tolerance;
};

extern const LibraryFixture LIBRARY_FIXTURES[];
extern const size_t LIBRARY_FIXTURE_COUNT;

void PrintTo(const LibraryFixture& fixture, std::ostream* out);

// The descriptor of the decoder library of that name (as the format table
// names it), linked into the tests; one of no entries, with the test's
// failure, where there is none.
const PictureDecoder& DecoderLibrary(const char* name);

// The fixture's path.
std::string PictureFixture(const std::string& file);

// The picture as dwebp or heif-convert decodes it (an animation's first
// frame through webpmux), with its alpha; not IsOk() when the tool fails.
wxImage DecodeWithFormatTool(const std::string& path);

// The largest difference between two pictures' samples, alpha included;
// -1 when their sizes or alpha differ.
int LargestDifference(const wxImage& a, const wxImage& b);

#endif
