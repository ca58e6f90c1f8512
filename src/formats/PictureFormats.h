// SPDX-License-Identifier: MIT
// Every picture format the program reads, one row each, in the order the
// readers are asked: the order the toolkit part registers its image
// handlers, the one recogniser of a picture's format (the batch run's and
// the window's), which decoder library reads each format, the file
// selector's patterns and the README's list all come from this table.
#ifndef LUMBRAKE_FORMATS_PICTUREFORMATS_H
#define LUMBRAKE_FORMATS_PICTUREFORMATS_H

#include <cstddef>
#include <cstdio>
#include <string>

// The toolkit part's reader of each format (handlers/ImageHandlers.h).
enum class PictureReader
{
    BMP,
    PNG,
    JPEG,
    TIFF,
    GIF,
    PNM,
    PCX,
    XPM,
    DECODER, // the row's decoder library, through handlers/LibraryImageHandler
    SPRITE
};

struct PictureFormat
{
    PictureReader reader;
    // The decoder library that reads it without the toolkit: <name> of
    // decoders/, part liblumbrake-<name>.so on Linux, its descriptor
    // (formats/DecodedPicture.h) from lumbrake_<name>_decoder. Null where
    // the toolkit alone reads it, and for JPEG, which the program reads
    // itself with libjpeg (formats/CornerDecoder, formats/JpegPicture).
    const char* decoder;
    const char* name;        // as the README lists it
    const char* extensions;  // lower case, ";" between them, first the usual one
    const char* recognition; // what its first bytes hold, in words
    // Whether a file that begins with head[0..size) is one; size is at most
    // PICTURE_HEAD_BYTES.
    bool (*recognise)(const unsigned char* head, size_t size);
};

extern const PictureFormat PICTURE_FORMATS[];
extern const size_t PICTURE_FORMAT_COUNT;

// How many of a file's first bytes recognising a format looks at, at most.
const size_t PICTURE_HEAD_BYTES = 256;

// The first format, in the table's order, whose recognition takes the file
// that begins with head[0..size); null for none.
const PictureFormat* RecognisePictureFormat(const unsigned char* head, size_t size);

// The same for the open file, from its start; the file is left at its
// start.
const PictureFormat* RecognisePictureFile(FILE* file);

// The file selector's pattern for every format: "*.bmp;*.png;...".
std::string PictureFilePatterns();

#endif
