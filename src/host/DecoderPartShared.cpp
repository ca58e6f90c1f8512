/*
 * Maps a picture format to the library and entry that decode it. The cast is unchecked, so each
 * entry's signature must match PictureDecoderFunction. Other formats give null and a reason.
 */
#include "host/DecoderPart.h"

#include "host/ProgramPart.h"

PictureDecoderFunction FindPictureDecoder(LibraryFormat format, std::string& why)
{
    switch (format)
    {
    case LibraryFormat::WEBP:
        return reinterpret_cast<PictureDecoderFunction>(
            FindProgramPartEntry("liblumbrake-webp.so", "LumbrakeDecodeWebp", why));
    case LibraryFormat::HEIF:
        return reinterpret_cast<PictureDecoderFunction>(
            FindProgramPartEntry("liblumbrake-heif.so", "LumbrakeDecodeHeif", why));
    case LibraryFormat::NONE:
        break;
    }
    why = "no decoder for this format";
    return nullptr;
}
