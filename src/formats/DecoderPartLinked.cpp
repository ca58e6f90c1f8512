// SPDX-License-Identifier: MIT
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
