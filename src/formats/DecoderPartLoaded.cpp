// SPDX-License-Identifier: MIT
// The decoder libraries where they are parts of their own (Linux): each
// loaded, and its descriptor looked up, when a picture needs it.
#include "formats/DecoderPart.h"

#include "host/ProgramPart.h"

const PictureDecoder* FindPictureDecoder(const char* library, std::string& why)
{
    const std::string part = std::string("liblumbrake-") + library + ".so";
    const std::string entry = std::string("lumbrake_") + library + "_decoder";
    // A run uses a few of a decoder library's functions, and their
    // libraries (libheif's encoders among them) hold thousands: bound as
    // they are used.
    const auto descriptor = reinterpret_cast<PictureDecoderEntry>(
        FindProgramPartEntry(part.c_str(), entry.c_str(), Binding::WHEN_USED, why));
    return descriptor ? descriptor() : nullptr;
}
