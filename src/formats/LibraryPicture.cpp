#include "formats/LibraryPicture.h"

#include "formats/PixelClaim.h"
#include "host/DecoderPart.h"

#include <cstdlib>

namespace
{

const size_t READ_CHUNK_BYTES = size_t(1) << 20;

int IsPlausibleLibraryClaim(unsigned long long width, unsigned long long height, unsigned long long fileBytes)
{
    return IsPlausibleClaim(width, height, fileBytes);
}

} // namespace

LibraryPicture::~LibraryPicture()
{
    Reset();
}

void LibraryPicture::Reset()
{
    std::free(m_picture.rgb);
    std::free(m_picture.alpha);
    m_picture = {};
}

DecodedPicture LibraryPicture::Release()
{
    const DecodedPicture released = m_picture;
    m_picture = {};
    return released;
}

bool DecodeLibraryPicture(LibraryFormat format, const std::vector<unsigned char>& bytes, int cornerWidth,
                          int cornerHeight, LibraryPicture& picture)
{
    std::string why;
    const PictureDecoderFunction decode = FindPictureDecoder(format, why);
    if (!decode || bytes.empty())
        return false;
    picture.Reset();
    return decode(bytes.data(), bytes.size(), cornerWidth, cornerHeight, IsPlausibleLibraryClaim,
                  &picture.Pixels()) == PICTURE_DECODED &&
           picture.Pixels().rgb;
}

bool ReadRestOfFile(FILE* file, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    for (;;)
    {
        const size_t before = bytes.size();
        if (before >= MAX_LIBRARY_FILE_BYTES)
            return false;
        bytes.resize(before + READ_CHUNK_BYTES);
        const size_t got = std::fread(bytes.data() + before, 1, READ_CHUNK_BYTES, file);
        bytes.resize(before + got);
        if (got < READ_CHUNK_BYTES)
            return !std::ferror(file);
    }
}
