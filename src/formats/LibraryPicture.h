// SPDX-License-Identifier: MIT
// Decoding a picture through its decoder library (DecodedPicture.h), from
// the file's bytes, with the pixel-claim rule (PixelClaim.h) asked before
// the picture is allocated. Free of the window toolkit: the batch run and
// the toolkit's image handler both use it.
#ifndef LUMBRAKE_FORMATS_LIBRARYPICTURE_H
#define LUMBRAKE_FORMATS_LIBRARYPICTURE_H

#include "formats/DecodedPicture.h"

#include <cstdio>
#include <functional>
#include <vector>

// A file larger than this is not read into memory: no picture of these
// formats comes near it.
const size_t MAX_LIBRARY_FILE_BYTES = size_t(1) << 30;

// The pixel-claim rule as the decoders ask it (PlausibleClaimFunction).
int IsPlausibleLibraryClaim(unsigned long long width, unsigned long long height, unsigned long long fileBytes);

// A decoded picture that frees its buffers when it goes out of scope.
class LibraryPicture
{
public:
    LibraryPicture() = default;
    ~LibraryPicture();
    LibraryPicture(const LibraryPicture&) = delete;
    LibraryPicture& operator=(const LibraryPicture&) = delete;

    DecodedPicture& Pixels() { return m_picture; }

    // Frees the buffers held, if any.
    void Reset();

    // Hands the buffers over to the caller, who frees them with free().
    DecodedPicture Release();

private:
    DecodedPicture m_picture = {};
};

// The picture in bytes, or only its top-left cornerWidth x cornerHeight
// pixels when both are above zero; false when the library decodes no
// pictures from bytes or cannot decode this one.
bool DecodeLibraryPicture(const PictureDecoder& decoder, const std::vector<unsigned char>& bytes, int cornerWidth,
                          int cornerHeight, LibraryPicture& picture);

// Everything read gives (asked for at most so many bytes, it gives how many
// it read, 0 at the end), into bytes, room for expectedSize made first; false
// when there is more than MAX_LIBRARY_FILE_BYTES.
bool ReadAllBytes(size_t expectedSize, const std::function<size_t(unsigned char*, size_t)>& read,
                  std::vector<unsigned char>& bytes);

// The rest of an open file, from its position, into bytes; false when it
// cannot be read or holds more than MAX_LIBRARY_FILE_BYTES.
bool ReadRestOfFile(FILE* file, std::vector<unsigned char>& bytes);

#endif
