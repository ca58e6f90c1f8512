// SPDX-License-Identifier: MIT
#include "formats/PictureFormats.h"

#include "formats/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{

bool StartsWith(const unsigned char* head, size_t size, const char* magic, size_t magicSize)
{
    // The size is tested first, so that memcmp never reads beyond a short head.
    return size >= magicSize && std::memcmp(head, magic, magicSize) == 0;
}

template <size_t N> bool StartsWith(const unsigned char* head, size_t size, const char (&magic)[N])
{
    // N counts the literal's closing zero, which no file need hold: "BM" has N 3 and compares 2
    // bytes.
    return StartsWith(head, size, magic, N - 1);
}

bool IsBmp(const unsigned char* head, size_t size) { return StartsWith(head, size, "BM"); }
// The hex escape ends at P, which is no hex digit. A letter from A to F there would become part of
// the number.
bool IsPng(const unsigned char* head, size_t size) { return StartsWith(head, size, "\x89PNG"); }
bool IsJpeg(const unsigned char* head, size_t size) { return StartsWith(head, size, "\xFF\xD8"); }

bool IsTiff(const unsigned char* head, size_t size)
{
    return StartsWith(head, size, "II*\0", 4) || StartsWith(head, size, "MM\0*", 4);
}

bool IsGif(const unsigned char* head, size_t size) { return StartsWith(head, size, "GIF8"); }

bool IsPnm(const unsigned char* head, size_t size)
{
    return size >= 2 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6';
}

// One byte is a weak sign, but it takes no HEIF file from the row further down: a box size of at
// most 65536, big-endian, starts with byte 0.
bool IsPcx(const unsigned char* head, size_t size) { return size >= 1 && head[0] == 10; }
bool IsXpm(const unsigned char* head, size_t size) { return StartsWith(head, size, "/* XPM */"); }

// WebP:  "RIFF" <size: u32 LE> "WEBP" ...
// HEIF/AVIF (ISO base media file):
//        <box size: u32 BE> "ftyp" <major brand: 4 chars> <minor version: u32>
//        <compatible brands: 4 chars each, to the end of the box>
// An ISO file is a HEIF picture when its major brand or one of its
// compatible brands is one that marks a still picture libheif decodes.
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

bool IsSprite(const unsigned char* head, size_t size) { return StartsWith(head, size, "\x01\0", 2); }

} // namespace

// The toolkit's BMP reader is always there and always asked first; JPEG
// and PNG are the formats a batch run decodes without the toolkit; the
// formats of their own libraries come after every one of the toolkit's,
// and the game's sprites, recognised by two bytes only, last.
const PictureFormat PICTURE_FORMATS[] = {
    {PictureReader::BMP, nullptr, "BMP", "bmp;dib", "\"BM\"", IsBmp},
    {PictureReader::PNG, "png", "PNG", "png", "byte 0x89, \"PNG\"", IsPng},
    {PictureReader::JPEG, nullptr, "JPEG", "jpg;jpeg;jpe;jfif;jif", "bytes 0xFF 0xD8", IsJpeg},
    {PictureReader::TIFF, nullptr, "TIFF", "tif;tiff", "\"II*\", byte 0, or \"MM\", byte 0, \"*\"", IsTiff},
    {PictureReader::GIF, nullptr, "GIF", "gif", "\"GIF8\"", IsGif},
    {PictureReader::PNM, nullptr, "PNM (PPM, PGM, PBM)", "pnm;ppm;pgm;pbm", "\"P1\" to \"P6\"", IsPnm},
    {PictureReader::PCX, nullptr, "PCX", "pcx", "byte 10", IsPcx},
    {PictureReader::XPM, nullptr, "XPM", "xpm", "\"/* XPM */\"", IsXpm},
    {PictureReader::DECODER, "webp", "WebP", "webp", "\"RIFF\", a size, \"WEBP\"", IsWebp},
    {PictureReader::DECODER, "heif", "HEIF (HEIC, AVIF)", "heic;heif;avif;hif",
     "an ISO \"ftyp\" box naming a still-picture brand", IsHeif},
    {PictureReader::SPRITE, nullptr, "KZT (the game's sprites)", "kzt", "bytes 1, 0 (one frame)", IsSprite},
};

// Counted here, where the array's length is known: the header declares it without one, so other
// files cannot take its size.
const size_t PICTURE_FORMAT_COUNT = std::size(PICTURE_FORMATS);

const PictureFormat* RecognisePictureFormat(const unsigned char* head, size_t size)
{
    // The first match wins, so a format with a looser test must stand after those whose files it
    // could also take.
    for (const PictureFormat& format : PICTURE_FORMATS)
    {
        if (format.recognise(head, size))
            return &format;
    }
    return nullptr;
}

const PictureFormat* RecognisePictureFile(FILE* file)
{
    unsigned char head[PICTURE_HEAD_BYTES];
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::rewind(file);
    return RecognisePictureFormat(head, got);
}

// Turns each row's list into patterns and joins them all with semicolons: "bmp;dib" gives
// "*.bmp;*.dib". Only the very first pattern goes without a semicolon before it.
std::string PictureFilePatterns()
{
    std::string patterns;
    for (const PictureFormat& format : PICTURE_FORMATS)
    {
        const char* extension = format.extensions;
        while (*extension)
        {
            const size_t length = std::strcspn(extension, ";");
            patterns += (patterns.empty() ? "*." : ";*.") + std::string(extension, length);
            // Steps over the semicolon only where there is one. In "bmp;dib" the first step is 4,
            // to "dib", and the second 3, to the closing zero, which ends the loop; one more would
            // run past the string.
            extension += length + (extension[length] == ';');
        }
    }
    return patterns;
}
