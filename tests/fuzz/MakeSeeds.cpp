// SPDX-License-Identifier: MIT
// Writes the fuzzers' seed corpus: small valid and nearly valid inputs made
// with the tests' own generators. Run it from the repository's root:
//   build/tests/fuzz_seed_maker tests/fuzz/corpus
#include "TestPictures.h"

#include "handlers/ImageHandlers.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <png.h>
#include <string>
#include <sys/stat.h>

namespace
{

// Builds a table of named byte strings in memory and writes each to a file below the folder given
// on the command line. Small helpers make the registry texts, pixel ramps and XPM text, while the
// sprite, JPEG, PNG and Exif bytes come from the shared test generators. The toolkit must be up
// and its image handlers registered before the table is built, because some entries are encoded
// through it. The part of a name before the slash is its subfolder, which is created before the
// files are written. The first file that fails ends the run with 1.
bool Write(const std::string& path, const Bytes& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, as fclose stands before the test of written.
    // Its result counts too, since buffered bytes may reach the disk only then.
    return file && std::fclose(file) == 0 && written;
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Values repeat after 256 bytes, so neighbouring pixels differ and a shifted read would show.
Bytes Ramp(size_t count)
{
    Bytes pixels(count);
    for (size_t i = 0; i < count; ++i)
        pixels[i] = i & 0xFF;
    return pixels;
}

// Ends with an empty line, so whatever is appended starts a new section.
const std::string REG_HEAD = "WINE REGISTRY Version 2\n"
                             ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n\n";
// Ends after the section's #time line, so values can be appended directly.
const std::string GAME_KEY = "[Software\\\\Brelund\\\\Caldrith] 1700000000\n#time=1da2b3c4d5e6f70\n";

// A small picture of few colours, as the toolkit saves it in the format.
Bytes Saved(wxBitmapType type)
{
    wxImage image = MakeGradient(8, 6);
    // Keeps the top two bits of each channel, 0xB7 becoming 0x80. That leaves four levels per
    // channel and at most 64 colours, which fits the 256-entry palette of a format such as GIF.
    for (int i = 0; i < 8 * 6 * 3; ++i)
        image.GetData()[i] &= 0xC0;
    return EncodeWithToolkit(image, type);
}

// A three-colour XPM as written by hand, its rows longer than the text
// before the first string.
std::string WideXpm()
{
    // The first string gives width 60, height 4, three colours and one character per pixel; the
    // colour lines and rows below must agree with it.
    std::string xpm = "/* XPM */\nstatic const char *pic[] = {\n\"60 4 3 1\",\n"
                      "\"a c #FF0000\",\n\"b c #00FF00\",\n\"c c #0000FF\",\n";
    for (int y = 0; y < 4; ++y)
    {
        xpm += "\"";
        // Each row starts one colour further on: row 0 with "abc", row 1 with "bca".
        for (int x = 0; x < 60; ++x)
            xpm += "abc"[(x + y) % 3];
        // The last row takes no comma, as it ends the array.
        xpm += y < 3 ? "\",\n" : "\"\n";
    }
    return xpm + "};\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    // The toolkit as a console library: the application object would bring
    // up the windowing system.
    wxApp::SetInitializerFunction(nullptr);
    // Has to outlive the table below, and keeps the toolkit up until main returns.
    wxInitializer toolkit;
    RegisterImageHandlers();
    // A sprite's third to sixth numbers are left, top, right and bottom, the last two exclusive:
    // 2, 3, 12, 11 is 10 by 8, hence Ramp(80). "pixels_cut_short" gives 100 bytes for 64 * 64 =
    // 4096 pixels, and "empty_frame" has equal left and right. In the last Exif entry, byte 6 + 4
    // follows the 6-byte Exif mark and the first 4 bytes of the TIFF header, so it is the low byte
    // of the directory's offset, and 0xF0 points it past the short block.
    const std::pair<std::string, Bytes> seeds[] = {
        {"sprite/small_frame", MakeSprite({1, 0, 0, 0, 4, 4, 12, Ramp(16)})},
        {"sprite/offset_frame", MakeSprite({1, 0, 2, 3, 12, 11, 12, Ramp(80)})},
        {"sprite/table_and_pixels_apart", MakeSprite({1, 20, 0, 0, 8, 6, 60, Ramp(48)})},
        {"sprite/pixels_cut_short", MakeSprite({1, 0, 0, 0, 64, 64, 12, Ramp(100)})},
        {"sprite/box_sized_frame", MakeSprite({1, 0, 0, 0, 56, 48, 12, Ramp(48 * 56)})},
        {"sprite/two_entries", MakeSprite({2, 0, 0, 0, 4, 4, 12, Ramp(16)})},
        {"sprite/empty_frame", MakeSprite({1, 0, 5, 5, 5, 9, 12, {}})},
        {"registry/typical", Text(REG_HEAD + GAME_KEY +
                                  "\"Location\"=\"C:\\\\GAMES\\\\caldrith\\\\\"\n"
                                  "\"LogData\"=hex:70,00,6c,00,61,00,79,00,65,00,72,00,30,00,31,00,00,00\n")},
        {"registry/wrapped_login", Text(REG_HEAD + "[Software\\\\Other] 1\n\"Location\"=\"D:\\\\\"\n\n" + GAME_KEY +
                                        "\"LogData\"=hex:70,00,6c,00,\\\n  61,00,79,00,\\\n  00,00\n"
                                        "\"Version\"=dword:0000002a\n")},
        {"registry/typed_values", Text(REG_HEAD + GAME_KEY +
                                       "\"Location\"=str(2):\"%ProgramFiles%\\\\Caldrith\"\n"
                                       "\"LogData\"=hex(b):01,02,03,04,05,06,07,08\n"
                                       "\"Other\"=str(7):\"a\\0b\\0\"\n")},
        {"registry/escapes_and_utf8", Text(REG_HEAD + GAME_KEY +
                                           "\"Location\"=\"C:\\\\Spiele\\\\Größe \\x263a\\t\\101\"\r\n"
                                           "\"LogData\"=hex:e4,00,3d,d8,00,de,00,00\r\n")},
        {"registry/subkey_and_case", Text(REG_HEAD + "[software\\\\BRELUND\\\\caldrith\\\\Sub] 1\n"
                                          "\"location\"=\"C:\\\\x\"\n" + GAME_KEY + "\"LOCATION\"=str:\"C:\\\\\"\n")},
        {"corner/jpeg_420_cropped", MakeJpeg({70, 60})},
        {"corner/jpeg_422_narrow", MakeJpeg({40, 60, 2, 1})},
        {"corner/jpeg_grey_short", MakeJpeg({20, 10, 1, 1, true})},
        {"corner/jpeg_progressive", MakeJpeg({70, 60, 2, 2, false, true})},
        {"corner/jpeg_restarts", MakeJpeg({70, 60, 2, 2, false, false, 1})},
        {"corner/jpeg_cmyk", MakeJpeg({16, 16, 1, 1, false, false, 0, true})},
        {"corner/png_rgb8", MakePng({PNG_COLOR_TYPE_RGB, 8, false, 50, 60})},
        {"corner/png_palette4", MakePng({PNG_COLOR_TYPE_PALETTE, 4, false, 10, 70})},
        {"corner/png_grey16", MakePng({PNG_COLOR_TYPE_GRAY, 16, false, 49, 57})},
        {"corner/png_interlaced", MakePng({PNG_COLOR_TYPE_RGB, 8, true, 9, 9})},
        {"corner/png_rgba8", MakePng({PNG_COLOR_TYPE_RGB_ALPHA, 8, false, 50, 20})},
        {"corner/png_palette_trns", MakePng({PNG_COLOR_TYPE_PALETTE, 8, false, 50, 20, true})},
        {"corner/png_grey_trns", MakePng({PNG_COLOR_TYPE_GRAY, 8, false, 20, 60, true})},
        {"batch/bmp", Saved(wxBITMAP_TYPE_BMP)},
        {"batch/png", Saved(wxBITMAP_TYPE_PNG)},
        {"batch/png_interlaced", MakePng({PNG_COLOR_TYPE_PALETTE, 2, true, 9, 7})},
        {"batch/jpeg", Saved(wxBITMAP_TYPE_JPEG)},
        {"batch/jpeg_cmyk", MakeJpeg({9, 7, 1, 1, false, false, 0, true})},
        {"batch/gif", Saved(wxBITMAP_TYPE_GIF)},
        {"batch/tiff", Saved(wxBITMAP_TYPE_TIFF)},
        {"batch/pcx", Saved(wxBITMAP_TYPE_PCX)},
        {"batch/pnm_raw_rgb", Saved(wxBITMAP_TYPE_PNM)},
        {"batch/pnm_raw_grey", Text("P5\n# grey\n3 2\n200\n\x01\x40\x80\xC8\x10\x05")},
        {"batch/pnm_text_rgb", Text("P3\n2 1\n15\n15 0 0  0 7 15\n")},
        {"batch/pnm_text_grey", Text("P2\n2 2 255\n0 64\n128 255\n")},
        {"batch/xpm", Saved(wxBITMAP_TYPE_XPM)},
        {"batch/sprite", MakeSprite({1, 0, 0, 0, 4, 4, 12, Ramp(16)})},
        {"batch/xpm_rows_longer_than_the_text_before_them", Text(WideXpm())},
        {"exif/upright", ExifOrientationBlock(1)},
        {"exif/quarter_clockwise", ExifOrientationBlock(6)},
        {"exif/half_way_motorola", ExifOrientationBlock(3, true)},
        {"exif/mirrored_motorola", ExifOrientationBlock(2, true)},
        {"exif/value_9", ExifOrientationBlock(9)},
        {"exif/cut_in_the_directory", CutTo(ExifOrientationBlock(6), 20)},
        {"exif/directory_beyond_the_block", WithByte(ExifOrientationBlock(6), 6 + 4, 0xF0)},
    };
    // Each folder used in the table must be listed here. The result is ignored because a folder
    // may exist from an earlier run; any other failure shows when its files are written. Only one
    // level is made, so the corpus folder itself must already exist.
    for (const char* folder : {"sprite", "registry", "corner", "batch", "exif"})
        mkdir((root + "/" + folder).c_str(), 0755);
    for (const auto& [name, bytes] : seeds)
    {
        // Replaces a file of the same name. Files written before a failure stay in place.
        if (!Write(root + "/" + name, bytes))
        {
            std::fprintf(stderr, "couldn't write %s/%s\n", root.c_str(), name.c_str());
            return 1;
        }
    }
    return 0;
}
