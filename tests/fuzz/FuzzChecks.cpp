// SPDX-License-Identifier: MIT
#include "FuzzChecks.h"

#include "app/BatchConversion.h"
#include "host/GameSettings.h"
#include "handlers/ImageHandlers.h"
#include "host/wine/WineRegistry.h"
#include "handlers/CheckedPngHandler.h"
#include "formats/CornerDecoder.h"
#include "formats/DecoderPart.h"
#include "formats/HeldLibraryPicture.h"
#include "formats/LibraryBytesPicture.h"
#include "handlers/ImagePixels.h"
#include "formats/JpegErrors.h"
#include "formats/PictureFormats.h"
#include "handlers/LibraryImageHandler.h"
#include "formats/Orientation.h"
#include "formats/PortraitFile.h"
#include "handlers/SpriteImageHandler.h"

#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#include <jpeglib.h>

namespace
{

// The number of pixels the picture's header claims, 0 when it has none that
// can be read. Keeps the toolkit's full load, the check's reference, from
// spending seconds on a made-up size.
unsigned long long ClaimedPixels(const uint8_t* data, size_t size)
{
    // A PNG has 8 signature bytes, then the header chunk's length and type, 4 bytes each, which
    // puts the width at 16 and the height at 20. Reading the height touches byte 23, hence the
    // minimum of 24.
    if (size >= 24 && std::memcmp(data, "\x89PNG", 4) == 0)
    {
        // The cast applies to the first byte before the shift, so a value of 128 or more does not
        // run into an int's sign bit. Bytes 00 00 01 00 give 256.
        const auto be32 = [&](size_t at) {
            return (unsigned long long)data[at] << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
        };
        return be32(16) * be32(20);
    }
    // Whatever is not a PNG is tried as a JPEG; other formats fail in the header and count as 0.
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = errors.Install();
    // libjpeg's error handler must not return to the library, so a failure in the calls below
    // jumps back here, and setjmp then gives a non-zero value.
    if (setjmp(errors.failure))
    {
        jpeg_destroy_decompress(&info);
        return 0;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    // With TRUE, a stream that holds only tables is an error, so the sizes are read only when
    // there is a picture. No pixels are decoded.
    jpeg_read_header(&info, TRUE);
    const unsigned long long pixels = (unsigned long long)info.image_width * info.image_height;
    jpeg_destroy_decompress(&info);
    return pixels;
}

// Pictures larger than this are checked for their corner's size only.
const unsigned long long MAX_REFERENCE_PIXELS = 4 * 1024 * 1024;

} // namespace

// Uses one stream for both questions: CanRead looks at the first bytes, then LoadFile reads from
// where that left the stream.
std::string CheckSpriteReader(const uint8_t* data, size_t size)
{
    SpriteImageHandler handler;
    wxMemoryInputStream stream(data, size);
    const bool recognised = handler.CanRead(stream);
    // The load below starts at the current position, so a moved stream would have it read the
    // header from the wrong place.
    if (stream.TellI() != 0)
        return "asking moved the stream";
    // Checked both ways: bytes 01 00, a little-endian count of one, must be recognised, and
    // anything else, 02 00 or a single byte for instance, must not.
    if (recognised != (size >= 2 && data[0] == 1 && data[1] == 0))
        return "recognised by something other than the entry count";

    // Loaded whether recognised or not: the handler must survive any bytes.
    wxImage image;
    if (!handler.LoadFile(&image, stream))
        return image.IsOk() ? "a failed load left a picture" : "";
    if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return "a successful load gave no picture";
    // Both sides are known to be positive here, and they are widened before the multiplication so
    // that the product is not computed as an int.
    if (static_cast<unsigned long>(image.GetWidth()) * static_cast<unsigned long>(image.GetHeight()) >
        MAX_SPRITE_PIXELS)
        return "a frame larger than the limit was loaded";
    // Cropped as a capture would, for the sanitizers to watch every read.
    CropPortrait(ViewOf(image), 0, 0);
    return "";
}

std::string CheckWineRegistryReader(const uint8_t* data, size_t size)
{
    // Built with its length, so NUL bytes in the input reach the reader and do not end the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto values = ReadWineRegistryKey(text, GAME_REGISTRY_KEY);
    for (const auto& entry : values)
    {
        // The lookups below use lower-case names and would miss a value stored under any other
        // spelling.
        if (entry.first != entry.first.Lower())
            return "a value name is not in lower case";
    }

    const auto location = values.find("location");
    wxString folder;
    // The length is counted in bytes of the narrow encoding, not in characters, and the 1 is for
    // the closing NUL: 259 bytes fit, 260 do not. The folder is looked at only after
    // GameFolderFromValue has accepted the value.
    if (location != values.end() && GameFolderFromValue(location->second, folder) &&
        folder.mb_str(wxConvLibc).length() + 1 > 260)
        return "a game folder longer than its buffer was taken";

    const auto logData = values.find("logdata");
    wxString login;
    if (logData != values.end() && LastLoginFromValue(logData->second, login))
    {
        const wxScopedCharBuffer narrow = login.mb_str(wxConvLibc);
        // The same bound as for the folder, written without the NUL.
        if (narrow.length() > 259)
            return "a login longer than its buffer was taken";
        // A wxString can carry a NUL in its middle, where code that takes it as a C string would
        // see a shorter login.
        if (login.find(wxUniChar(0)) != wxString::npos)
            return "a login holds a NUL";
    }
    return "";
}

namespace
{

// The window's own decoders of the same bytes, through the decoder library
// the table gives their format, against the toolkit's whole picture: what
// they decode are its pixels.
std::string CheckWindowDecoders(const uint8_t* data, size_t size, const wxImage& whole)
{
    const PictureFormat* format = RecognisePictureFormat(data, std::min(size, PICTURE_HEAD_BYTES));
    std::string why;
    const PictureDecoder* decoder = format && format->decoder ? FindPictureDecoder(format->decoder, why) : nullptr;
    if (!decoder)
        return "";
    const std::vector<unsigned char> bytes(data, data + size);
    const int width = whole.GetWidth(), height = whole.GetHeight();
    HeldLibraryPicture held;
    if (held.Decode(*decoder, bytes))
    {
        const RgbView view = held.View();
        // Its size only: libde265 decodes some damaged streams, without a
        // word, from memory it never wrote (a freed picture's), to other
        // pixels at a decode now and then, none of them the file's. That
        // the held picture's pixels are the whole decode's is held on
        // sound files (WindowDecodersTest, CaptureFrameTest).
        if (view.width != width || view.height != height)
            return "the held picture's size differs from the toolkit's";
    }
    LibraryBytesPicture parts;
    if (!parts.Open(*decoder, bytes))
        return "";
    if (parts.Width() != width || parts.Height() != height)
        return "the size of a picture held in parts differs from the toolkit's";
    const PixelArea area{width / 3, height / 3, BOX_WIDTH, BOX_HEIGHT};
    const RgbPixels decoded = parts.DecodeArea(area);
    if (decoded.data.size() != size_t(BOX_WIDTH) * BOX_HEIGHT * 3)
        return "an area of a picture the toolkit reads did not decode";
    const PixelArea inside = InsidePicture(area, width, height);
    for (int y = 0; y < inside.height; ++y)
        if (std::memcmp(decoded.data.data() + size_t(inside.y - area.y + y) * BOX_WIDTH * 3,
                        whole.GetData() + (size_t(inside.y + y) * width + inside.x) * 3, size_t(inside.width) * 3) != 0)
            return "an area's pixels differ from the toolkit's";
    const RgbPixels scaled = parts.DecodeScaled(std::max(1, width / 3), std::max(1, height / 3));
    if (scaled.width != std::max(1, width / 3) || scaled.height != std::max(1, height / 3))
        return "a picture the toolkit reads did not decode scaled";
    return "";
}

} // namespace

std::string CheckCornerDecoder(const uint8_t* data, size_t size)
{
    if (size == 0)
        return "";
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file)
        return "";
    RgbPixels corner;
    const CornerResult result = DecodePictureCorner(file, BOX_WIDTH, BOX_HEIGHT, corner);
    std::fclose(file);
    if (result != CornerResult::DECODED)
        return corner.data.empty() ? "" : "a corner came with a refusal";
    if (corner.width < 1 || corner.width > BOX_WIDTH || corner.height < 1 || corner.height > BOX_HEIGHT ||
        corner.data.size() != size_t(corner.width) * corner.height * 3)
        return "a decoded corner has the wrong size";

    if (ClaimedPixels(data, size) > MAX_REFERENCE_PIXELS)
        return "";
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new CheckedPngHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    static const bool libraryHandlersAdded = [] {
        for (size_t i = 0; i < PICTURE_FORMAT_COUNT; ++i)
            if (PICTURE_FORMATS[i].reader == PictureReader::DECODER)
                wxImage::AddHandler(new LibraryImageHandler(PICTURE_FORMATS[i]));
        return true;
    }();
    (void)libraryHandlersAdded;
    wxImage whole;
    whole.SetLoadFlags(whole.GetLoadFlags() & ~wxImage::Load_Verbose);
    wxMemoryInputStream stream(data, size);
    if (!whole.LoadFile(stream, wxBITMAP_TYPE_ANY))
        return ""; // damage below the corner: converting it is the point
    if (corner.width != std::min(whole.GetWidth(), BOX_WIDTH) || corner.height != std::min(whole.GetHeight(), BOX_HEIGHT))
        return "the corner's size differs from the toolkit's picture";
    // Of a HEIF picture, its size only: libde265 decodes some damaged
    // streams, without a word, from memory it never wrote, to other pixels
    // at a decode now and then (CheckWindowDecoders). The corner's pixels
    // are held to the whole picture's on sound files (LibraryFormatsTest).
    const PictureFormat* format = RecognisePictureFormat(data, std::min(size, PICTURE_HEAD_BYTES));
    if (format && format->decoder && std::strcmp(format->decoder, "heif") == 0)
        return CheckWindowDecoders(data, size, whole);
    for (int y = 0; y < corner.height; ++y)
        if (std::memcmp(corner.data.data() + size_t(y) * corner.width * 3,
                        whole.GetData() + size_t(y) * whole.GetWidth() * 3, size_t(corner.width) * 3) != 0)
            return "the corner's pixels differ from the toolkit's";
    return CheckWindowDecoders(data, size, whole);
}

std::string CheckBatchPicture(const uint8_t* data, size_t size)
{
    // The batch run's setting: every handler, in order, and no log window.
    static const bool registered = [] {
        // Runs on the first call only, as the initialiser of a static.
        wxLog::EnableLogging(false);
        RegisterImageHandlers();
        return true;
    }();
    (void)registered;
    if (size == 0)
        return "";
    // A real file, as the program opens one: the toolkit detects formats only
    // in streams it can seek, which it decides from the file's descriptor.
    const int fd = memfd_create("picture", 0);
    if (fd < 0)
        return "";
    // A short write counts as failure. Writing leaves the offset at the end, so without the seek
    // the reader would find no bytes.
    if (write(fd, data, size) != ssize_t(size) || lseek(fd, 0, SEEK_SET) != 0)
    {
        close(fd);
        return "";
    }
    wxImage image;
    // The descriptor now belongs to the FILE, which is not closed here; that is left to
    // ReadBatchPicture.
    if (!ReadBatchPicture(fdopen(fd, "rb"), image))
        return "";
    if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return "a picture was read but holds nothing";
    // Cropped as the batch run does, for the sanitizers to watch every read.
    CropPortrait(ViewOf(image), 0, 0);
    return "";
}

std::string CheckExifOrientation(const uint8_t* data, size_t size)
{
    const int orientation = ExifOrientation(data, size);
    if (orientation < 1 || orientation > 8)
        return "an orientation outside 1 to 8";
    // Holds in one direction only: an upright answer may come from any block, a turn must come
    // from an Exif one.
    if (orientation != UPRIGHT && !IsExifBlock(data, size))
        return "a turn read from a block that is not Exif";
    // A second read of the same bytes shows up a result that hangs on uninitialised memory or on
    // state left by the first.
    if (ExifOrientation(data, size) != orientation)
        return "the same block read two ways";
    return "";
}
