// SPDX-License-Identifier: MIT
#include "LibraryFixtures.h"

#include "formats/DecoderPart.h"

#include "RunProgram.h"
#include "TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>

#include <gtest/gtest.h>

// Lists the picture fixtures with the size, alpha and tolerance expected of each, and gives tests
// two ways to decode them: the linked decoder library, and a command-line tool run as a separate
// process for reference. The tool's output goes through a temporary folder into a wxImage, which
// can then be compared sample by sample with another picture. A failed tool or an unreadable
// result comes back as an image that is not IsOk().
const LibraryFixture LIBRARY_FIXTURES[] = {
    {"lossy.webp", 131, 97, false, 0},
    {"lossless.webp", 131, 97, false, 0},
    {"lossy_alpha.webp", 131, 97, true, 0},
    {"lossless_alpha.webp", 131, 97, true, 0},
    {"small.webp", 20, 10, false, 0},
    {"animated.webp", 131, 97, false, 0},
    {"odd.heic", 131, 97, false, 0},
    {"alpha.heic", 131, 97, true, 0},
    {"ten_bit.heic", 131, 97, false, 1},
    {"grid_turned.heic", 130, 180, false, 0},
    // The same grid in boxes that libheif reads its own way: the tiles'
    // properties in a second 'ipma', a 'uuid' reference before the tiles',
    // a second 'dimg' after them, an item entry repeated.
    {"grid_two_ipma.heic", 130, 180, false, 0},
    {"grid_uuid_reference.heic", 130, 180, false, 0},
    {"grid_second_dimg.heic", 130, 180, false, 0},
    {"grid_repeated_item_entry.heic", 130, 180, false, 0},
    {"overlay_of_one_picture.heic", 64, 64, false, 0},
    {"odd.avif", 131, 97, false, 0},
    {"alpha.avif", 131, 97, true, 0},
    {"ten_bit.avif", 131, 97, false, 1},
    {"twelve_bit.avif", 131, 97, false, 1},
};
// Counted here because the header declares the array without its length, so sizeof works only
// beside the definition.
const size_t LIBRARY_FIXTURE_COUNT = sizeof LIBRARY_FIXTURES / sizeof LIBRARY_FIXTURES[0];

void PrintTo(const LibraryFixture& fixture, std::ostream* out)
{
    *out << fixture.file;
}

const PictureDecoder& DecoderLibrary(const char* name)
{
    // Static, so that the reference returned for a missing decoder stays valid. ADD_FAILURE does
    // not stop the test, and the caller goes on with this empty descriptor.
    static const PictureDecoder NONE = {};
    std::string why;
    const PictureDecoder* decoder = FindPictureDecoder(name, why);
    if (!decoder)
        ADD_FAILURE() << why;
    return decoder ? *decoder : NONE;
}

std::string PictureFixture(const std::string& file)
{
    return std::string(LUMBRAKE_PICTURE_FIXTURES) + "/" + file;
}

namespace
{

bool EndsWith(const std::string& text, const std::string& end)
{
    // The length is compared first: with a shorter text the unsigned subtraction would wrap round.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Runs a tool found on the PATH.
bool Run(const std::string& tool, std::vector<std::string> args)
{
    args.insert(args.begin(), tool);
    const RunResult run = RunProgram("/usr/bin/env", args, RunOptions{});
    // A tool that is not on the PATH fails here too, as env then exits with a nonzero status.
    return run.exited && run.exitStatus == 0;
}

// dwebp's PAM: a text header ending in ENDHDR, then RGBA samples.
wxImage ReadPam(const std::string& path)
{
    const std::vector<unsigned char> bytes = ReadBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    const size_t end = text.find("ENDHDR\n");
    if (end == std::string::npos)
        return wxImage();
    std::istringstream header(text.substr(0, end));
    int width = 0, height = 0, depth = 0;
    for (std::string word; header >> word;)
    {
        if (word == "WIDTH")
            header >> width;
        else if (word == "HEIGHT")
            header >> height;
        else if (word == "DEPTH")
            header >> depth;
    }
    // Skips the 7 characters of "ENDHDR" and its newline, to the first sample.
    const size_t start = end + 7;
    // The samples must fill the rest exactly, 131 x 97 x 4 = 50828 bytes for most fixtures, which
    // keeps the copying below within the buffer.
    if (depth != 4 || width <= 0 || height <= 0 || bytes.size() - start != size_t(width) * height * 4)
        return wxImage();
    wxImage image(width, height, false);
    image.SetAlpha();
    for (size_t pixel = 0; pixel < size_t(width) * height; ++pixel)
    {
        // wxImage keeps alpha apart from colour: pixel 2 is read from sample byte 8, its colour
        // goes to byte 6 and its alpha to entry 2.
        std::memcpy(image.GetData() + pixel * 3, &bytes[start + pixel * 4], 3);
        image.GetAlpha()[pixel] = bytes[start + pixel * 4 + 3];
    }
    return image;
}

} // namespace

wxImage DecodeWithFormatTool(const std::string& path)
{
    TempDir dir;
    if (EndsWith(path, ".webp"))
    {
        // dwebp reads no animation: its first frame comes out as a picture
        // of its own. Every pixel of it is kept as drawn, so the picture has
        // alpha only where the file has.
        std::string still = path;
        if (EndsWith(path, "animated.webp"))
        {
            still = dir / "frame.webp";
            if (!Run("webpmux", {"-get", "frame", "1", path, "-o", still}))
                return wxImage();
        }
        if (!Run("dwebp", {"-quiet", "-pam", still, "-o", dir / "out.pam"}))
            return wxImage();
        wxImage image = ReadPam(dir / "out.pam");
        const unsigned char* alpha = image.IsOk() ? image.GetAlpha() : nullptr;
        // The PAM has an alpha channel even for an opaque picture. Left in, it would make
        // HasAlpha() differ from a decoder's opaque result, and LargestDifference would return -1.
        if (alpha && std::all_of(alpha, alpha + image.GetWidth() * image.GetHeight(),
                                 [](unsigned char a) { return a == 255; }))
            image.ClearAlpha();
        return image;
    }
    if (!Run("heif-convert", {"--quiet", path, dir / "out.png"}))
        return wxImage();
    wxImage image;
    image.LoadFile(wxString::FromUTF8(dir / "out.png"), wxBITMAP_TYPE_PNG);
    return image;
}

// A caller must rule out -1 before comparing with a tolerance, since -1 is also below any allowed
// difference.
int LargestDifference(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize() || a.HasAlpha() != b.HasAlpha())
        return -1;
    const size_t pixels = size_t(a.GetWidth()) * a.GetHeight();
    int largest = 0;
    for (size_t i = 0; i < pixels * 3; ++i)
        largest = std::max(largest, std::abs(a.GetData()[i] - b.GetData()[i]));
    for (size_t i = 0; a.HasAlpha() && i < pixels; ++i)
        largest = std::max(largest, std::abs(a.GetAlpha()[i] - b.GetAlpha()[i]));
    return largest;
}
