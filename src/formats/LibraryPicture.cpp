// SPDX-License-Identifier: MIT
#include "formats/LibraryPicture.h"

#include "formats/PixelClaim.h"

#include <algorithm>
#include <cstdlib>

namespace
{

const size_t READ_CHUNK_BYTES = size_t(1) << 16;

} // namespace

int IsPlausibleLibraryClaim(unsigned long long width, unsigned long long height, unsigned long long fileBytes)
{
    return IsPlausibleClaim(width, height, fileBytes);
}

LibraryPicture::~LibraryPicture()
{
    Reset();
}

void LibraryPicture::Reset()
{
    std::free(m_picture.rgb);
    std::free(m_picture.alpha);
    // Without this the destructor would free the same buffers again after an explicit Reset.
    m_picture = {};
}

DecodedPicture LibraryPicture::Release()
{
    const DecodedPicture released = m_picture;
    // Forgets the buffers without freeing them, since the caller now owns them.
    m_picture = {};
    return released;
}

bool DecodeLibraryPicture(const PictureDecoder& decoder, const std::vector<unsigned char>& bytes, int cornerWidth,
                          int cornerHeight, LibraryPicture& picture)
{
    if (!decoder.decode || bytes.empty())
        return false;
    // Frees an earlier picture before the decoder writes over its pointers. The early return above
    // leaves that picture in place.
    picture.Reset();
    return decoder.decode(bytes.data(), bytes.size(), cornerWidth, cornerHeight, IsPlausibleLibraryClaim,
                  &picture.Pixels()) == PICTURE_DECODED &&
           picture.Pixels().rgb;
}

bool ReadAllBytes(size_t expectedSize, const std::function<size_t(unsigned char*, size_t)>& read,
                  std::vector<unsigned char>& bytes)
{
    // Sized from the length where there is one: a picture of a few hundred
    // bytes costs no megabyte of buffer.
    bytes.clear();
    // The extra byte lets the last read find the end without growing the buffer: for 300 bytes
    // expected, the first read fills 300 and the next asks for 1 and gets 0.
    if (expectedSize <= MAX_LIBRARY_FILE_BYTES)
        bytes.reserve(expectedSize + 1);
    size_t chunk = READ_CHUNK_BYTES;
    for (;;)
    {
        const size_t before = bytes.size();
        if (before >= MAX_LIBRARY_FILE_BYTES)
            return false;
        // Uses up spare capacity first and grows by chunk only when none is left.
        const size_t room = bytes.capacity() > before ? bytes.capacity() - before : chunk;
        bytes.resize(before + room);
        const size_t got = read(bytes.data() + before, room);
        // Trims a short read, so that the next one continues right after the bytes received.
        bytes.resize(before + got);
        if (got == 0)
            return true;
        chunk = std::min(chunk * 2, MAX_LIBRARY_FILE_BYTES);
    }
}

bool ReadRestOfFile(FILE* file, std::vector<unsigned char>& bytes)
{
    size_t expectedSize = 0;
    const long start = std::ftell(file);
    if (start >= 0 && std::fseek(file, 0, SEEK_END) == 0)
    {
        const long end = std::ftell(file);
        // Back to where the caller stood, or the read below would start at the end.
        if (std::fseek(file, start, SEEK_SET) != 0)
            return false;
        if (end >= start)
            expectedSize = size_t(end - start);
    }
    const auto read = [file](unsigned char* buffer, size_t size) { return std::fread(buffer, 1, size, file); };
    // fread gives 0 for an error as for the end, so only ferror tells a failed read from a
    // complete one.
    return ReadAllBytes(expectedSize, read, bytes) && !std::ferror(file);
}
