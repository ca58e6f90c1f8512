// SPDX-License-Identifier: MIT
// The picture formats read through their own libraries (libwebp, libheif)
// rather than the toolkit's readers, and how a file is recognised as one:
// by its first bytes, never by its name.
//
//   WebP:  "RIFF" <size: u32 LE> "WEBP" ...
//   HEIF/AVIF (ISO base media file):
//          <box size: u32 BE> "ftyp" <major brand: 4 chars> <minor version: u32>
//          <compatible brands: 4 chars each, to the end of the box>
//
// An ISO file is a HEIF picture when its major brand or one of its
// compatible brands is one that marks a still picture libheif decodes.
#ifndef LUMBRAKE_FORMATS_LIBRARYFORMAT_H
#define LUMBRAKE_FORMATS_LIBRARYFORMAT_H

#include <cstddef>

enum class LibraryFormat
{
    NONE,
    WEBP,
    HEIF // HEIC and AVIF alike: libheif reads both
};

// How many of a file's first bytes RecogniseLibraryFormat looks at, at most.
const size_t LIBRARY_FORMAT_HEAD_BYTES = 256;

// The format of the file that begins with head[0..size).
LibraryFormat RecogniseLibraryFormat(const unsigned char* head, size_t size);

#endif
