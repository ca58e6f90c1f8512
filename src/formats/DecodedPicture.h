// SPDX-License-Identifier: MIT
// What a picture library's decoder (WebpDecoder.cpp, HeifDecoder.cpp)
// gives the program. On Linux each decoder is a shared library of its own,
// loaded only when a picture needs it (formats/DecoderPart.h), so the
// interface is plain C: nothing of the C++ runtime crosses it.
#ifndef LUMBRAKE_FORMATS_DECODEDPICTURE_H
#define LUMBRAKE_FORMATS_DECODEDPICTURE_H

#include <cstddef>

extern "C" {

// A decoded picture, upright, 8 bits a sample. Both buffers come from
// malloc and belong to the caller.
struct DecodedPicture
{
    int width;
    int height;
    unsigned char* rgb;   // width * height * 3: red, green, blue, row after row
    unsigned char* alpha; // width * height, or null for a picture without alpha
};

// Whether a file of fileBytes bytes may claim a picture of width x height
// pixels (formats/PixelClaim.h); asked before anything of that size is
// allocated.
typedef int (*PlausibleClaimFunction)(unsigned long long width, unsigned long long height,
                                      unsigned long long fileBytes);

enum
{
    PICTURE_DECODED = 0,
    PICTURE_NOT_DECODED = 1 // damaged, unsupported or implausible; picture is left empty
};

// Decodes the picture held in data[0..size). With cornerWidth and
// cornerHeight above zero, only the top-left corner of that size (less in a
// smaller picture) is wanted and given; otherwise the whole picture.
typedef int (*PictureDecoderFunction)(const unsigned char* data, size_t size, int cornerWidth, int cornerHeight,
                                      PlausibleClaimFunction plausible, struct DecodedPicture* picture);

// The decoders' entries, by these names in their shared libraries.
int LumbrakeDecodeWebp(const unsigned char* data, size_t size, int cornerWidth, int cornerHeight,
                       PlausibleClaimFunction plausible, struct DecodedPicture* picture);
int LumbrakeDecodeHeif(const unsigned char* data, size_t size, int cornerWidth, int cornerHeight,
                       PlausibleClaimFunction plausible, struct DecodedPicture* picture);
}

#endif
