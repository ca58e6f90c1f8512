// SPDX-License-Identifier: MIT
#include "formats/PictureFormats.h"

#include "formats/LibraryFormat.h"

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

bool IsWebp(const unsigned char* head, size_t size)
{
    return RecogniseLibraryFormat(head, size) == LibraryFormat::WEBP;
}

bool IsHeif(const unsigned char* head, size_t size)
{
    return RecogniseLibraryFormat(head, size) == LibraryFormat::HEIF;
}

bool IsSprite(const unsigned char* head, size_t size) { return StartsWith(head, size, "\x01\0", 2); }

} // namespace

// The toolkit's BMP reader is always there and always asked first; JPEG
// and PNG are the formats a batch run decodes without the toolkit; the
// formats of their own libraries come after every one of the toolkit's,
// and the game's sprites, recognised by two bytes only, last.
const PictureFormat PICTURE_FORMATS[] = {
    {PictureReader::BMP, "BMP", "bmp;dib", "\"BM\"", IsBmp},
    {PictureReader::PNG, "PNG", "png", "byte 0x89, \"PNG\"", IsPng},
    {PictureReader::JPEG, "JPEG", "jpg;jpeg;jpe;jfif;jif", "bytes 0xFF 0xD8", IsJpeg},
    {PictureReader::TIFF, "TIFF", "tif;tiff", "\"II*\", byte 0, or \"MM\", byte 0, \"*\"", IsTiff},
    {PictureReader::GIF, "GIF", "gif", "\"GIF8\"", IsGif},
    {PictureReader::PNM, "PNM (PPM, PGM, PBM)", "pnm;ppm;pgm;pbm", "\"P1\" to \"P6\"", IsPnm},
    {PictureReader::PCX, "PCX", "pcx", "byte 10", IsPcx},
    {PictureReader::XPM, "XPM", "xpm", "\"/* XPM */\"", IsXpm},
    {PictureReader::WEBP, "WebP", "webp", "\"RIFF\", a size, \"WEBP\"", IsWebp},
    {PictureReader::HEIF, "HEIF (HEIC, AVIF)", "heic;heif;avif;hif",
     "an ISO \"ftyp\" box naming a still-picture brand", IsHeif},
    {PictureReader::SPRITE, "KZT (the game's sprites)", "kzt", "bytes 1, 0 (one frame)", IsSprite},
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
