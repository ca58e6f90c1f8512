// SPDX-License-Identifier: MIT
// The WebP and HEIF decoders where they are parts of their own (Linux):
// each loaded, and its entry point looked up, when a picture needs it.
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

namespace
{

template <typename Function>
Function Entry(const char* library, const char* name)
{
    std::string why;
    return reinterpret_cast<Function>(FindProgramPartEntry(library, name, Binding::WHEN_USED, why));
}

} // namespace

WindowDecoders FindWindowDecoders(LibraryFormat format)
{
    WindowDecoders decoders;
    if (format == LibraryFormat::HEIF)
        decoders.held = Entry<HeldPictureDecoderFunction>("liblumbrake-heif.so", "LumbrakeDecodeHeifHeld");
    if (format == LibraryFormat::WEBP)
    {
        decoders.size = Entry<PictureSizeFunction>("liblumbrake-webp.so", "LumbrakeWebpSize");
        decoders.scaled = Entry<ScaledPictureDecoderFunction>("liblumbrake-webp.so", "LumbrakeDecodeWebpScaled");
        decoders.area = Entry<AreaPictureDecoderFunction>("liblumbrake-webp.so", "LumbrakeDecodeWebpArea");
    }
    return decoders;
}

PngCornerDecoderFunction FindPngCornerDecoder(std::string& why)
{
    return reinterpret_cast<PngCornerDecoderFunction>(
        FindProgramPartEntry("liblumbrake-png.so", "LumbrakeDecodePngCorner", Binding::WHEN_USED, why));
}
