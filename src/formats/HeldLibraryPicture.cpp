// SPDX-License-Identifier: MIT
#include "formats/HeldLibraryPicture.h"

#include "formats/LibraryPicture.h"

HeldLibraryPicture::~HeldLibraryPicture()
{
    Release();
}

void HeldLibraryPicture::Release()
{
    // Nothing is held until a decode fills in release, so an empty holder skips the call.
    if (m_picture.release)
        m_picture.release(m_picture.owner);
    // Cleared so that a second Release, as from the destructor, cannot give the same owner back
    // twice.
    m_picture = {};
}

bool HeldLibraryPicture::Decode(const PictureDecoder& decoder, const std::vector<unsigned char>& bytes)
{
    Release();
    return decoder.decodeHeld && !bytes.empty() &&
           decoder.decodeHeld(bytes.data(), bytes.size(), IsPlausibleLibraryClaim, &m_picture) == PICTURE_DECODED;
}

RgbView HeldLibraryPicture::View() const
{
    return {m_picture.rgb, m_picture.width, m_picture.height, m_picture.stride};
}
