// SPDX-License-Identifier: MIT
// What a decoder library (decoders/*Decoder.cpp) gives the program: one
// descriptor of its entry points. On Linux each decoder library is a shared
// library of its own, loaded only when a picture needs it
// (formats/DecoderPart.h), so the interface is plain C: nothing of the C++
// runtime crosses it.
#ifndef LUMBRAKE_FORMATS_DECODEDPICTURE_H
#define LUMBRAKE_FORMATS_DECODEDPICTURE_H

#include <cstddef>
#include <cstdio>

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
    PICTURE_NOT_DECODED = 1, // damaged, unsupported or implausible; picture is left empty
    PICTURE_FOR_THE_TOOLKIT = 2 // a picture the toolkit's reader decodes differently (an interlaced PNG)
};

// Decodes the picture held in data[0..size). With cornerWidth and
// cornerHeight above zero, only the top-left corner of that size (less in a
// smaller picture) is wanted and given; otherwise the whole picture.
typedef int (*PictureDecoderFunction)(const unsigned char* data, size_t size, int cornerWidth, int cornerHeight,
                                      PlausibleClaimFunction plausible, struct DecodedPicture* picture);

// The window's pictures, which show no transparency, are decoded without
// alpha, and where a library can, into less than the whole picture.

// A whole picture left in the decoder library's own buffer, RGB rows stride
// bytes apart: no copy of a photo the window only averages. The caller
// frees it with release(owner).
struct HeldPicture
{
    int width;
    int height;
    size_t stride;
    const unsigned char* rgb;
    void* owner;
    void (*release)(void* owner);
};
typedef int (*HeldPictureDecoderFunction)(const unsigned char* data, size_t size, PlausibleClaimFunction plausible,
                                          struct HeldPicture* picture);

// The size of a still picture that can be decoded in parts (scaled, or an
// area); PICTURE_NOT_DECODED for an animation, or a picture that cannot be
// decoded or claims too much.
typedef int (*PictureSizeFunction)(const unsigned char* data, size_t size, PlausibleClaimFunction plausible,
                                   int* width, int* height);
// The whole picture scaled by the library to width x height.
typedef int (*ScaledPictureDecoderFunction)(const unsigned char* data, size_t size, int width, int height,
                                            struct DecodedPicture* picture);
// The area [left, left + width) x [top, top + height), inside the picture,
// at full size and exactly as a whole decode gives it.
typedef int (*AreaPictureDecoderFunction)(const unsigned char* data, size_t size, int left, int top, int width,
                                          int height, struct DecodedPicture* picture);

// The top-left width x height pixels (fewer of a smaller picture) of the
// picture in file, read from its start, into rgb, which holds width *
// height * 3 bytes; their size in cornerWidth and cornerHeight.
typedef int (*FileCornerDecoderFunction)(FILE* file, int width, int height, unsigned char* rgb, int* cornerWidth,
                                         int* cornerHeight);

// A decoder library's entry points, each null where it has none.
struct PictureDecoder
{
    // The whole picture or its corner, from the file's bytes: for the batch
    // run and the toolkit's image handler.
    PictureDecoderFunction decode;
    // The batch run's corner read from the open file, without reading the
    // rest of it; asked before decode.
    FileCornerDecoderFunction decodeFileCorner;
    // The window's, first choice: the whole picture held in the library's
    // own buffer.
    HeldPictureDecoderFunction decodeHeld;
    // The window's, else: a still picture decoded in parts, the three
    // together.
    PictureSizeFunction size;
    ScaledPictureDecoderFunction decodeScaled;
    AreaPictureDecoderFunction decodeArea;
};

// A decoder library's one entry, named lumbrake_<name>_decoder after the
// library's name in the format table (formats/PictureFormats.h): its
// descriptor, which lasts as long as the program.
typedef const struct PictureDecoder* (*PictureDecoderEntry)(void);
}

#endif
