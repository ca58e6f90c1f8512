// SPDX-License-Identifier: MIT
// Finding the decoder of a format read through its own library
// (formats/DecodedPicture.h). DecoderPartLoaded.cpp loads it from a shared
// library of its own, so that the library is loaded only for a picture
// that needs it; DecoderPartLinked.cpp, for programs built in one piece
// (Windows, the tests), has it linked in.
#ifndef LUMBRAKE_FORMATS_DECODERPART_H
#define LUMBRAKE_FORMATS_DECODERPART_H

#include "formats/DecodedPicture.h"
#include "formats/LibraryFormat.h"

#include <string>

// The decoder for format; null, with the reason in why, when it cannot be
// loaded.
PictureDecoderFunction FindPictureDecoder(LibraryFormat format, std::string& why);

// The batch run's PNG corner decoder; null, with the reason in why, when
// it cannot be loaded.
PngCornerDecoderFunction FindPngCornerDecoder(std::string& why);

// The window's decoders of a format. Each is null where the format has
// none (a HEIF picture is held whole, a WebP picture decoded in parts) or
// the library cannot be loaded.
struct WindowDecoders
{
    HeldPictureDecoderFunction held = nullptr;
    PictureSizeFunction size = nullptr;
    ScaledPictureDecoderFunction scaled = nullptr;
    AreaPictureDecoderFunction area = nullptr;
};
WindowDecoders FindWindowDecoders(LibraryFormat format);

#endif
