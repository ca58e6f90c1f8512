// SPDX-License-Identifier: MIT
#include "TestPictures.h"

#include "LibraryFixtures.h"

#include <wx/log.h>
#include <wx/palette.h>
#include <wx/quantize.h>

#include <wx/mstream.h>
#include <wx/stream.h>

#include <png.h>
#include <zlib.h>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// Builds picture files in memory, through wxWidgets, libpng, libjpeg and zlib or byte by byte, and
// works out the portrait expected from a picture. The picture makers return a wxImage, which
// EncodeWithToolkit turns into a file's bytes; MakePng and MakeJpeg compute their own samples and
// drive their libraries directly. ExpectedPortrait chains ExpectedCorner and EncodeWithToolkit,
// and DecodePortrait goes the other way. The toolkit's image handlers have to be registered before
// pictures are encoded or decoded with it.
wxImage MakeGradient(int width, int height)
{
    wxImage image(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, (x * 4 + 20) & 0xFF, (y * 3 + 40) & 0xFF, ((x + y) * 2) & 0xFF);
    return image;
}

wxImage MakeNoise(int width, int height)
{
    wxImage image(width, height, false);
    // The state restarts from the same number on each call, so a given size yields the same
    // picture in every run.
    uint32_t state = 12345;
    for (int i = 0; i < width * height * 3; ++i)
    {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        image.GetData()[i] = static_cast<unsigned char>(state >> 24);
    }
    return image;
}

Bytes PixelsOf(const wxImage& image)
{
    // The width is widened first so that the product is computed in size_t rather than int.
    return Bytes(image.GetData(), image.GetData() + size_t(image.GetWidth()) * image.GetHeight() * 3);
}

// Returns an empty vector when the colours cannot be reduced to a palette or the writer fails.
Bytes EncodeWithToolkit(const wxImage& picture, wxBitmapType type)
{
    wxImage image = picture;
    if (type == wxBITMAP_TYPE_GIF && !image.HasPalette())
    {
        // The GIF writer wants the palette spelled out.
        wxPalette* palette = nullptr;
        wxImage indexed;
        if (!wxQuantize::Quantize(image, indexed, &palette, 256, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE))
            return {};
        // SetPalette keeps its own reference to the palette data, so the object Quantize allocated
        // can be deleted right after.
        indexed.SetPalette(*palette);
        delete palette;
        image = indexed;
    }
    // Written through a buffer: some writers put a byte at a time, and the
    // memory stream grows by each write, which the sanitizers' allocator
    // turns into a copy of all so far.
    wxMemoryOutputStream out;
    {
        wxBufferedOutputStream buffered(out, size_t(1) << 20);
        // Close pushes the last buffered bytes into out; the length read below would miss them
        // otherwise.
        if (!image.SaveFile(buffered, type) || !buffered.Close())
            return {};
    }
    Bytes bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

wxImage DecodeWithToolkit(const Bytes& bytes, wxBitmapType type)
{
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxImage image;
    // The result of the load is dropped, so a caller learns of a failure from the image, by
    // IsOk().
    image.LoadFile(in, type);
    return image;
}

namespace
{

// libpng hands over the file in pieces through this callback; the io pointer is the vector MakePng
// passed to png_set_write_fn.
void AppendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// One sample of the gradient at the given depth.
unsigned Sample(int x, int y, int channel, int bitDepth)
{
    // Each channel has its own offset and its own slope in y, so swapped channels show. At (0, 0)
    // the first three channels are 20, 70 and 120.
    const unsigned value8 = (x * 4 + 20 + channel * 50 + y * (channel + 1) * 3) & 0xFF;
    if (bitDepth == 16)
        return value8 * 257 ^ ((x + y) & 0x7F); // low byte differs from high
    // Keeps the top bits, so the result fits the depth: 20 at four bits is 1.
    return value8 >> (8 - bitDepth);
}

} // namespace

Bytes MakePng(const PngLayout& layout)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendToBytes, nullptr);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

    // Grey and palette pictures keep the one channel; a palette pixel is a single index.
    int channels = 1;
    switch (layout.colourType)
    {
    case PNG_COLOR_TYPE_GRAY_ALPHA: channels = 2; break;
    case PNG_COLOR_TYPE_RGB: channels = 3; break;
    case PNG_COLOR_TYPE_RGB_ALPHA: channels = 4; break;
    default: break;
    }
    if (layout.colourType == PNG_COLOR_TYPE_PALETTE)
    {
        png_color palette[256];
        for (int i = 0; i < 256; ++i)
            palette[i] = {png_byte(i), png_byte(255 - i), png_byte(i * 7)};
        // The palette has just as many entries as the depth can index: 4 at two bits, 256 at
        // eight.
        png_set_PLTE(png, info, palette, 1 << layout.bitDepth);
    }
    if (layout.transparency)
    {
        // For a palette picture these make entry 0 fully transparent and entry 1 half so, and
        // leave the rest opaque. A grey picture uses value instead, which is the sample at (0, 0),
        // so at least that pixel is transparent.
        const png_byte alphas[2] = {0, 128};
        png_color_16 value = {};
        value.red = value.green = value.blue = value.gray = png_uint_16(Sample(0, 0, 0, layout.bitDepth));
        png_set_tRNS(png, info, alphas, 2, &value);
    }
    // Writes the chunks that come before the pixels, so palette and transparency must be set by
    // now.
    png_write_info(png, info);

    const int bitsPerPixel = channels * layout.bitDepth;
    // Rounds up to whole bytes: five pixels of four bits are 20 bits, hence 3 bytes. The rows
    // start at zero because samples below eight bits are ORed in.
    const size_t rowBytes = (size_t(layout.width) * bitsPerPixel + 7) / 8;
    std::vector<Bytes> rows(layout.height, Bytes(rowBytes, 0));
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < layout.height; ++y)
    {
        Bytes& row = rows[y];
        for (int x = 0; x < layout.width; ++x)
            for (int c = 0; c < channels; ++c)
            {
                const unsigned v = Sample(x, y, c, layout.bitDepth);
                const size_t bit = (size_t(x) * channels + c) * layout.bitDepth;
                if (layout.bitDepth == 16)
                {
                    // PNG stores 16-bit samples high byte first.
                    row[bit / 8] = png_byte(v >> 8);
                    row[bit / 8 + 1] = png_byte(v);
                }
                else if (layout.bitDepth == 8)
                    row[bit / 8] = png_byte(v);
                else
                    row[bit / 8] |= png_byte(v << (8 - layout.bitDepth - bit % 8));
            }
        rowPointers.push_back(row.data());
    }
    // Takes all the rows at once, since an interlaced picture is written in several passes over
    // them. The pointers hold because rows got its full size up front.
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

namespace
{

// Overwrites bytes in place, low byte first; the vector must already reach past the field.
void PutLE16(Bytes& bytes, size_t at, uint16_t value)
{
    bytes[at] = value & 0xFF;
    bytes[at + 1] = value >> 8;
}

void PutLE32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = (value >> (8 * i)) & 0xFF;
}

} // namespace

FacePhoto MakeFacePhoto(wxSize size, double zoom, wxPoint at)
{
    wxImage astronaut;
    {
        const wxLogNull quiet; // libpng's word on its colour profile
        astronaut.LoadFile(wxString::FromUTF8(PictureFixture("astronaut.png")), wxBITMAP_TYPE_PNG);
    }
    // The fixture's side is taken as 512 pixels. At zoom 0.5 the pasted square is 256 wide and the
    // face starts 90 right of and 42 below at, 44 on a side.
    const int side = int(std::lround(512 * zoom));
    FacePhoto photo{MakeGradient(size.x, size.y), {}};
    photo.picture.Paste(astronaut.Scale(side, side, wxIMAGE_QUALITY_HIGH), at.x, at.y);
    // The rectangle is not clipped to the picture, so at and size must leave room for the face if
    // a test needs it whole.
    photo.face = wxRect(at.x + int(std::lround(179 * zoom)), at.y + int(std::lround(83 * zoom)),
                        int(std::lround(88 * zoom)), int(std::lround(88 * zoom)));
    return photo;
}

Bytes TiffWithPrivateTag(const wxImage& picture)
{
    const uint32_t width = uint32_t(picture.GetWidth()), height = uint32_t(picture.GetHeight());
    // Little-endian: the header, one directory of 11 entries at 8, the
    // three bits-per-sample values after it, then the pixels.
    const uint32_t entries = 11, bitsAt = 8 + 2 + entries * 12 + 4, pixelsAt = bitsAt + 6;
    Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const auto put = [&tiff](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            tiff.push_back(uint8_t(value >> (8 * i)));
    };
    // Writes one 12-byte entry. TIFF wants the entries in ascending order of tag, so the calls
    // below must keep that order.
    const auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        put(tag, 2);
        put(type, 2);
        put(count, 4);
        put(value, 4); // a SHORT or four ASCII bytes sit at the start of the field
    };
    const uint16_t SHORT = 3, LONG = 4, ASCII = 2;
    put(entries, 2);
    entry(256, LONG, 1, width);                      // ImageWidth
    entry(257, LONG, 1, height);                     // ImageLength
    entry(258, SHORT, 3, bitsAt);                    // BitsPerSample, at bitsAt
    entry(259, SHORT, 1, 1);                         // Compression: none
    entry(262, SHORT, 1, 2);                         // PhotometricInterpretation: RGB
    entry(273, LONG, 1, pixelsAt);                   // StripOffsets
    entry(277, SHORT, 1, 3);                         // SamplesPerPixel
    entry(278, LONG, 1, height);                     // RowsPerStrip: one strip
    entry(279, LONG, 1, width * height * 3);         // StripByteCounts
    entry(284, SHORT, 1, 1);                         // PlanarConfiguration: interleaved
    // The low byte goes out first, so the field reads 'c', 'a', 'm' and a closing NUL, which the
    // count of 4 includes.
    entry(65000, ASCII, 4, 'c' | 'a' << 8 | 'm' << 16); // the private tag: "cam"
    put(0, 4);                                       // no next directory
    // The three bits-per-sample values, six bytes that fill the gap between bitsAt and pixelsAt.
    for (int i = 0; i < 3; ++i)
        put(8, 2);
    const Bytes pixels = PixelsOf(picture);
    tiff.insert(tiff.end(), pixels.begin(), pixels.end());
    return tiff;
}

Bytes MakeSprite(const SpriteLayout& layout)
{
    const size_t entryAt = 12 + size_t(layout.tableOffset);
    const size_t pixelsAt = 12 + size_t(layout.pixelOffset);
    // Sized to whichever part ends last. With the default offsets the entry takes bytes 12 to 23
    // and the pixels start at 24.
    Bytes bytes(std::max(entryAt + 12, pixelsAt + layout.pixels.size()), 0);
    // The count is written as given though just one entry follows, so a layout can claim more
    // frames than the file holds.
    PutLE16(bytes, 0, layout.entryCount);
    PutLE16(bytes, 2, 0xAAAA); // three fields the reader skips
    PutLE16(bytes, 4, 0xBBBB);
    PutLE16(bytes, 6, 0xCCCC);
    PutLE32(bytes, 8, layout.tableOffset);
    PutLE16(bytes, entryAt + 0, layout.top);
    PutLE16(bytes, entryAt + 2, layout.left);
    PutLE16(bytes, entryAt + 4, layout.bottom);
    PutLE16(bytes, entryAt + 6, layout.right);
    PutLE32(bytes, entryAt + 8, layout.pixelOffset);
    // Copied last, so pixels win where the layout makes them overlap the entry.
    std::copy(layout.pixels.begin(), layout.pixels.end(), bytes.begin() + pixelsAt);
    return bytes;
}

wxImage ExpectedCorner(const wxImage& picture, int x0, int y0)
{
    // Starts out black, and pixels past the right or bottom edge stay so: a picture 40 wide leaves
    // columns 40 to 47 black. x0 and y0 must not be negative.
    wxImage corner(48, 56, true);
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 48; ++x)
            if (x0 + x < picture.GetWidth() && y0 + y < picture.GetHeight())
                corner.SetRGB(x, y, picture.GetRed(x0 + x, y0 + y),
                              picture.GetGreen(x0 + x, y0 + y), picture.GetBlue(x0 + x, y0 + y));
    return corner;
}

Bytes ExpectedPortrait(const wxImage& picture, int x, int y)
{
    Bytes bytes = {'M', 'U', 'G', 0};
    // The corner carries no options of its own, so the JPEG gets the toolkit's default quality.
    const Bytes jpeg = EncodeWithToolkit(ExpectedCorner(picture, x, y), wxBITMAP_TYPE_JPEG);
    bytes.insert(bytes.end(), jpeg.begin(), jpeg.end());
    return bytes;
}

wxImage DecodePortrait(const Bytes& file)
{
    // Too short for the four-byte mark, so the image returned is not valid. The mark itself is
    // skipped without being compared.
    if (file.size() < 4)
        return wxImage();
    return DecodeWithToolkit(Bytes(file.begin() + 4, file.end()), wxBITMAP_TYPE_JPEG);
}

namespace
{

// Appends, high byte first, where PutLE32 overwrites in place.
void PutBE32(Bytes& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

// A PNG chunk's length counts the data alone, while its checksum covers the type and the data;
// hence the joined copy.
void AppendChunk(Bytes& png, const char* type, const Bytes& data)
{
    PutBE32(png, uint32_t(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    PutBE32(png, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

} // namespace

Bytes FlatPng(uint32_t width, uint32_t height)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBE32(header, width);
    PutBE32(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0}); // one-bit grey, no interlacing
    AppendChunk(png, "IHDR", header);

    // Each row: filter type 0, then zero bits.
    const Bytes row(1 + (size_t(width) + 7) / 8, 0);
    z_stream zip{};
    deflateInit(&zip, Z_BEST_COMPRESSION);
    Bytes compressed;
    unsigned char buffer[65536];
    // Runs one round more than there are rows: the last gives no input and asks deflate to finish
    // the stream.
    for (uint32_t y = 0; y <= height; ++y)
    {
        zip.next_in = const_cast<unsigned char*>(row.data());
        zip.avail_in = y < height ? uInt(row.size()) : 0;
        const int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
        do
        {
            zip.next_out = buffer;
            zip.avail_out = sizeof buffer;
            deflate(&zip, flush);
            compressed.insert(compressed.end(), buffer, buffer + (sizeof buffer - zip.avail_out));
        } while (zip.avail_out == 0);
    }
    deflateEnd(&zip);
    AppendChunk(png, "IDAT", compressed);
    AppendChunk(png, "IEND", {});
    return png;
}

// The orientation is not checked, so a test can ask for values outside 1 to 8. The block is always
// 32 bytes long.
Bytes ExifOrientationBlock(int orientation, bool bigEndian)
{
    Bytes block = {'E', 'x', 'i', 'f', 0, 0};
    auto put16 = [&](int value) {
        const unsigned char high = (value >> 8) & 0xFF, low = value & 0xFF;
        block.insert(block.end(), bigEndian ? std::initializer_list<unsigned char>{high, low}
                                            : std::initializer_list<unsigned char>{low, high});
    };
    // Puts the two halves in the byte order's sequence; put16 masks off the rest. 8 becomes 08 00
    // 00 00 or 00 00 00 08.
    auto put32 = [&](int value) {
        put16(bigEndian ? value >> 16 : value);
        put16(bigEndian ? value : value >> 16);
    };
    block.push_back(bigEndian ? 'M' : 'I');
    block.push_back(bigEndian ? 'M' : 'I');
    put16(42);
    // Offsets count from the byte order mark, not from "Exif".
    put32(8);          // the first directory follows the header
    put16(1);          // one entry:
    put16(0x0112);     //   orientation,
    put16(3);          //   a SHORT,
    put32(1);          //   one of them,
    // A SHORT sits in the first two bytes of the value field in both byte orders, so the padding
    // comes after it.
    put16(orientation);
    put16(0);          //   padding of the 4-byte value field
    put32(0);          // no further directory
    return block;
}

Bytes WithApp1(const Bytes& jpeg, const Bytes& payload)
{
    // The segment length includes its own two bytes but not the marker: a 32-byte payload gives
    // 34. The payload can be 65533 bytes at most.
    const size_t length = payload.size() + 2;
    Bytes result = {jpeg.at(0), jpeg.at(1), 0xFF, 0xE1, static_cast<unsigned char>(length >> 8),
                    static_cast<unsigned char>(length)};
    result.insert(result.end(), payload.begin(), payload.end());
    result.insert(result.end(), jpeg.begin() + 2, jpeg.end());
    return result;
}

Bytes MakeJpeg(const JpegLayout& layout)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and may replace it as it grows; buffer and size are final only
    // after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = layout.width;
    info.image_height = layout.height;
    // Grey wins if a layout asks for both grey and CMYK.
    info.input_components = layout.grey ? 1 : layout.cmyk ? 4 : 3;
    info.in_color_space = layout.grey ? JCS_GRAYSCALE : layout.cmyk ? JCS_CMYK : JCS_RGB;
    // Picks its defaults from the input colour space, so that is set before; sampling, progression
    // and restarts come after, or they would be overwritten.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (!layout.grey && !layout.cmyk)
    {
        // Component 0 is luma. The chroma components keep factors of 1, so 2,2 here halves them
        // both ways.
        info.comp_info[0].h_samp_factor = layout.hSampling;
        info.comp_info[0].v_samp_factor = layout.vSampling;
    }
    if (layout.progressive)
        jpeg_simple_progression(&info);
    info.restart_in_rows = layout.restartRows;
    jpeg_start_compress(&info, TRUE);

    const wxImage picture = MakeGradient(layout.width, layout.height);
    std::vector<JSAMPLE> row(size_t(layout.width) * info.input_components);
    for (int y = 0; y < layout.height; ++y)
    {
        const unsigned char* rgb = picture.GetData() + size_t(y) * layout.width * 3;
        for (int x = 0; x < layout.width; ++x)
        {
            if (layout.grey)
                row[x] = (rgb[3 * x] + rgb[3 * x + 1] + rgb[3 * x + 2]) / 3;
            else if (layout.cmyk)
                for (int k = 0; k < 4; ++k)
                    row[4 * x + k] = k < 3 ? rgb[3 * x + k] : rgb[3 * x] ^ rgb[3 * x + 2];
            else
                std::memcpy(&row[3 * x], rgb + 3 * x, 3);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes bytes(buffer, buffer + size);
    // Destroying the compressor does not release this buffer; it comes from malloc and is freed
    // once copied.
    std::free(buffer);
    return bytes;
}

// The bytes come in by value, so the caller's file stays whole. A size beyond the end pads with
// zeros.
Bytes CutTo(Bytes bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

// at must lie within the bytes.
Bytes WithByte(Bytes bytes, size_t at, unsigned char value)
{
    bytes[at] = value;
    return bytes;
}
