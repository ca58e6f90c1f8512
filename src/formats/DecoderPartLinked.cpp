// SPDX-License-Identifier: MIT
// The decoder libraries where they are linked into the program (Windows,
// the tests, the fuzzers): each one's descriptor as it is.
#include "formats/DecoderPart.h"

// LUMBRAKE_LINKED_DECODERS(X), X(name) for every decoder library, written
// by CMakeLists.txt from its list of them.
#include "LinkedDecoders.h"

#include <cstring>

#define LUMBRAKE_DECLARE_DECODER(name) extern "C" const PictureDecoder* lumbrake_##name##_decoder(void);
LUMBRAKE_LINKED_DECODERS(LUMBRAKE_DECLARE_DECODER)

namespace
{

struct LinkedDecoder
{
    const char* library;
    PictureDecoderEntry descriptor;
};

#define LUMBRAKE_LINKED_DECODER(name) {#name, lumbrake_##name##_decoder},
const LinkedDecoder LINKED_DECODERS[] = {LUMBRAKE_LINKED_DECODERS(LUMBRAKE_LINKED_DECODER)};

} // namespace

const PictureDecoder* FindPictureDecoder(const char* library, std::string& why)
{
    for (const LinkedDecoder& linked : LINKED_DECODERS)
    {
        if (std::strcmp(linked.library, library) == 0)
            return linked.descriptor();
    }
    why = std::string("no decoder library \"") + library + "\" in this program";
    return nullptr;
}
