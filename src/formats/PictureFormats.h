// SPDX-License-Identifier: MIT
// Every picture format the program reads, one row each, in the order the
// readers are asked: the order the toolkit part registers its image
// handlers, the order a batch run recognises a picture in, the file
// selector's patterns and the README's list all come from this table.
#ifndef LUMBRAKE_FORMATS_PICTUREFORMATS_H
#define LUMBRAKE_FORMATS_PICTUREFORMATS_H

#include <cstddef>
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
    WEBP,
    HEIF,
    SPRITE
};

struct PictureFormat
{
    PictureReader reader;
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

// The file selector's pattern for every format: "*.bmp;*.png;...".
std::string PictureFilePatterns();

#endif
