// SPDX-License-Identifier: MIT
// How many pixels a picture file may claim for its size. Readers allocate
// (and mostly clear) the whole picture as its header states before they
// read a pixel, and a header is a few bytes: without a bound, a file of a
// hundred bytes makes them take gigabytes and seconds before the load
// fails or yields a black picture.
//
// Any file may claim up to FREE_PICTURE_PIXELS (48 MiB as RGB). Beyond
// that it must hold at least one byte for every MAX_PIXELS_PER_BYTE pixels
// it claims: more than the best compression of real pictures reaches (a
// flat one-bit PNG, at deflate's limit, holds about 8000 pixels a byte),
// far less than a header alone could claim. Free of the window toolkit, so
// that a batch run can use it.
#ifndef LUMBRAKE_FORMATS_PIXELCLAIM_H
#define LUMBRAKE_FORMATS_PIXELCLAIM_H

const unsigned long long FREE_PICTURE_PIXELS = 16ull * 1024 * 1024;
const unsigned long long MAX_PIXELS_PER_BYTE = 16384;

// While one lives, no picture may claim more than most pixels, whatever its
// file holds: for a reader that must hold whole pictures, more than a
// program can ever give.
class PicturePixelLimit
{
public:
    explicit PicturePixelLimit(unsigned long long most);
    ~PicturePixelLimit();
    PicturePixelLimit(const PicturePixelLimit&) = delete;
    PicturePixelLimit& operator=(const PicturePixelLimit&) = delete;

private:
    unsigned long long m_before;
};

// Whether a file of fileBytes bytes may claim width x height pixels.
bool IsPlausibleClaim(unsigned long long width, unsigned long long height, unsigned long long fileBytes);

#endif
