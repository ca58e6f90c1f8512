// SPDX-License-Identifier: MIT
// A whole picture decoded into its library's own buffer and left there
// (formats/DecodedPicture.h): a photo the window averages for showing and
// capturing, without a copy of it (HEIF's library holds its pictures).
#ifndef LUMBRAKE_FORMATS_HELDLIBRARYPICTURE_H
#define LUMBRAKE_FORMATS_HELDLIBRARYPICTURE_H

#include "formats/DecodedPicture.h"
#include "formats/RgbPixels.h"

#include <vector>

class HeldLibraryPicture
{
public:
    HeldLibraryPicture() = default;
    ~HeldLibraryPicture();
    HeldLibraryPicture(const HeldLibraryPicture&) = delete;
    HeldLibraryPicture& operator=(const HeldLibraryPicture&) = delete;

    // Decodes the picture in bytes, which may go once this returns; false
    // when the library holds no pictures (decodeHeld is null), or the
    // picture cannot be decoded or claims too much.
    bool Decode(const PictureDecoder& decoder, const std::vector<unsigned char>& bytes);

    // Its RGB pixels; no data when none is held.
    RgbView View() const;

private:
    void Release();

    HeldPicture m_picture = {};
};

#endif
