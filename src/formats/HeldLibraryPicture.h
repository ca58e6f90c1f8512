// SPDX-License-Identifier: MIT
// A whole picture decoded into its library's own buffer and left there
// (formats/DecodedPicture.h): a HEIF photo the window averages for showing
// and capturing, without a copy of it.
#ifndef LUMBRAKE_FORMATS_HELDLIBRARYPICTURE_H
#define LUMBRAKE_FORMATS_HELDLIBRARYPICTURE_H

#include "formats/DecodedPicture.h"
#include "formats/LibraryFormat.h"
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
    // when the format's library holds no pictures (only HEIF's does), or
    // the picture cannot be decoded or claims too much.
    bool Decode(LibraryFormat format, const std::vector<unsigned char>& bytes);

    // Its RGB pixels; no data when none is held.
    RgbView View() const;

private:
    void Release();

    HeldPicture m_picture = {};
};

#endif
