// SPDX-License-Identifier: MIT
// The WebP and HEIF decoders where they are linked into the program
// (Windows, the tests, the fuzzers): each format's entry point as it is.
#include "formats/DecoderPart.h"

PictureDecoderFunction FindPictureDecoder(LibraryFormat format, std::string& why)
{
    switch (format)
    {
    case LibraryFormat::WEBP:
        return LumbrakeDecodeWebp;
    case LibraryFormat::HEIF:
        return LumbrakeDecodeHeif;
    case LibraryFormat::NONE:
        break;
    }
    why = "no decoder for this format";
    return nullptr;
}

WindowDecoders FindWindowDecoders(LibraryFormat format)
{
    WindowDecoders decoders;
    if (format == LibraryFormat::HEIF)
        decoders.held = LumbrakeDecodeHeifHeld;
    if (format == LibraryFormat::WEBP)
    {
        decoders.size = LumbrakeWebpSize;
        decoders.scaled = LumbrakeDecodeWebpScaled;
        decoders.area = LumbrakeDecodeWebpArea;
    }
    return decoders;
}

PngCornerDecoderFunction FindPngCornerDecoder(std::string&)
{
    return LumbrakeDecodePngCorner;
}
