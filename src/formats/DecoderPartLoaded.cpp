// SPDX-License-Identifier: MIT
#include "formats/DecoderPart.h"

#include "host/ProgramPart.h"

// A batch run uses a few of the decoder libraries' functions, and their
// libraries (libheif's encoders among them) hold thousands.

PictureDecoderFunction FindPictureDecoder(LibraryFormat format, std::string& why)
{
    switch (format)
    {
    case LibraryFormat::WEBP:
        return reinterpret_cast<PictureDecoderFunction>(
            FindProgramPartEntry("liblumbrake-webp.so", "LumbrakeDecodeWebp", Binding::WHEN_USED, why));
    case LibraryFormat::HEIF:
        return reinterpret_cast<PictureDecoderFunction>(
            FindProgramPartEntry("liblumbrake-heif.so", "LumbrakeDecodeHeif", Binding::WHEN_USED, why));
    case LibraryFormat::NONE:
        break;
    }
    why = "no decoder for this format";
    return nullptr;
}
