// SPDX-License-Identifier: MIT
// Finding a decoder library's descriptor (formats/DecodedPicture.h) by the
// name the format table gives it (formats/PictureFormats.h).
// DecoderPartLoaded.cpp loads the library from a shared library of its own,
// so that it is loaded only for a picture that needs it;
// DecoderPartLinked.cpp, for programs built in one piece (Windows, the
// tests, the fuzzers), has every one linked in.
#ifndef LUMBRAKE_FORMATS_DECODERPART_H
#define LUMBRAKE_FORMATS_DECODERPART_H

#include "formats/DecodedPicture.h"

#include <string>

// The descriptor of the decoder library named library; null, with the
// reason in why, when it cannot be loaded.
const PictureDecoder* FindPictureDecoder(const char* library, std::string& why);

#endif
