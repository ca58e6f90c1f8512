// SPDX-License-Identifier: MIT
#include "formats/LibraryFormat.h"

#include "formats/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{

const unsigned char WEBP_RIFF[] = "RIFF";
const unsigned char WEBP_FORM[] = "WEBP";
const size_t WEBP_FORM_OFFSET = 8;

const unsigned char ISO_FTYP[] = "ftyp";
const size_t ISO_FTYP_OFFSET = 4;
const size_t ISO_MAJOR_BRAND_OFFSET = 8;
const size_t ISO_COMPATIBLE_BRANDS_OFFSET = 16;
const size_t BRAND_BYTES = 4;
// Real ftyp boxes hold a few brands. A far longer one is not taken for
// HEIF: a file starting with byte 10 is a PCX picture to the toolkit.
const unsigned long MAX_FTYP_BOX_BYTES = 65536;

// Brands that mark a still picture libheif decodes.
const char* const HEIF_BRANDS[] = {
    "heic", "heix", // HEVC still pictures, 8 bits and more (ISO/IEC 23008-12, annex B)
    "heim", "heis", // multi-layer and scalable HEVC pictures (same annex)
    "hevc", "hevx", // HEVC picture sequences, which still have a primary picture (same annex)
    "mif1", "msf1", // any still picture, any picture sequence (ISO/IEC 23008-12)
    "avif", "avis", // AV1 still pictures and sequences (AV1 Image File Format)
};

bool IsHeifBrand(const unsigned char* brand)
{
    return std::any_of(std::begin(HEIF_BRANDS), std::end(HEIF_BRANDS),
                       [brand](const char* known) { return std::memcmp(brand, known, BRAND_BYTES) == 0; });
}

bool IsWebp(const unsigned char* head, size_t size)
{
    return size >= WEBP_FORM_OFFSET + 4 && std::memcmp(head, WEBP_RIFF, 4) == 0 &&
           std::memcmp(head + WEBP_FORM_OFFSET, WEBP_FORM, 4) == 0;
}

bool IsHeif(const unsigned char* head, size_t size)
{
    if (size < ISO_COMPATIBLE_BRANDS_OFFSET || std::memcmp(head + ISO_FTYP_OFFSET, ISO_FTYP, 4) != 0)
        return false;
    const unsigned long boxSize = ByteReader(head, size).BE32();
    if (boxSize < ISO_COMPATIBLE_BRANDS_OFFSET || boxSize > MAX_FTYP_BOX_BYTES)
        return false;
    if (IsHeifBrand(head + ISO_MAJOR_BRAND_OFFSET))
        return true;
    const size_t end = size_t(std::min<unsigned long>(boxSize, size));
    for (size_t brand = ISO_COMPATIBLE_BRANDS_OFFSET; brand + BRAND_BYTES <= end; brand += BRAND_BYTES)
    {
        if (IsHeifBrand(head + brand))
            return true;
    }
    return false;
}

} // namespace

LibraryFormat RecogniseLibraryFormat(const unsigned char* head, size_t size)
{
    if (IsWebp(head, size))
        return LibraryFormat::WEBP;
    if (IsHeif(head, size))
        return LibraryFormat::HEIF;
    return LibraryFormat::NONE;
}
