// SPDX-License-Identifier: MIT
// Pictures go to the toolkit's readers only in a shape those readers
// handle without corrupting memory or allocating what the file cannot hold.
#include "handlers/CheckedBmpHandler.h"
#include "handlers/CheckedGifHandler.h"
#include "handlers/CheckedJpegHandler.h"
#include "handlers/CheckedPcxHandler.h"
#include "handlers/CheckedPngHandler.h"
#include "handlers/CheckedPnmHandler.h"
#include "handlers/CheckedTiffHandler.h"
#include "handlers/CheckedXpmHandler.h"
#include "handlers/StreamPixelClaim.h"

#include "TestPictures.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <string>

#include <png.h>

namespace
{

// A 60 x 70 picture of few colours, saved by the toolkit as 8-bit PCX.
Bytes SavedPcx()
{
    wxImage image = MakeGradient(60, 70);
    for (int i = 0; i < 60 * 70 * 3; ++i)
        image.GetData()[i] &= 0xE0;
    return EncodeWithToolkit(image, wxBITMAP_TYPE_PCX);
}

Bytes WithField(Bytes bytes, size_t at, int value)
{
    bytes[at] = value & 0xFF;
    bytes[at + 1] = (value >> 8) & 0xFF;
    return bytes;
}

// The XPM text with room enough before its first string that the toolkit's
// reader, packing the strings to the front, never copies one onto itself.
Bytes Roomy(const Bytes& xpm)
{
    Bytes roomy(xpm.size(), ' ');
    roomy.insert(roomy.end(), xpm.begin(), xpm.end());
    return roomy;
}

// A sound file loads through a checked reader to exactly the picture the
// toolkit's own reader makes of it (of the reference, where the file itself
// would lead that reader astray).
template <class Checked, class Toolkit> void ExpectLoadsAsTheToolkitsReader(const Bytes& file, Bytes reference = {})
{
    if (reference.empty())
        reference = file;
    Checked checked;
    Toolkit toolkit;
    wxImage got, expected;
    wxMemoryInputStream checkedStream(file.data(), file.size()), toolkitStream(reference.data(), reference.size());
    ASSERT_TRUE(checked.LoadFile(&got, checkedStream, false)) << checked.GetName();
    ASSERT_TRUE(toolkit.LoadFile(&expected, toolkitStream, false)) << toolkit.GetName();
    ASSERT_EQ(got.GetSize(), expected.GetSize()) << checked.GetName();
    EXPECT_TRUE(std::equal(got.GetData(), got.GetData() + got.GetWidth() * got.GetHeight() * 3, expected.GetData()))
        << checked.GetName();
}

TEST(CheckedHandlers, SoundPicturesLoadAsTheToolkitsReadersLoadThem)
{
    // Wider and taller than the box, in the few colours that palette
    // formats hold.
    wxImage photo = MakeGradient(200, 150);
    for (int i = 0; i < 200 * 150 * 3; ++i)
        photo.GetData()[i] &= 0xE0;
    for (const wxBitmapType type : {wxBITMAP_TYPE_BMP, wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_TIFF,
                                    wxBITMAP_TYPE_GIF, wxBITMAP_TYPE_PNM, wxBITMAP_TYPE_XPM, wxBITMAP_TYPE_PCX})
    {
        SCOPED_TRACE(type);
        const Bytes file = EncodeWithToolkit(photo, type);
        switch (type)
        {
        case wxBITMAP_TYPE_BMP: ExpectLoadsAsTheToolkitsReader<CheckedBmpHandler, wxBMPHandler>(file); break;
        case wxBITMAP_TYPE_PNG: ExpectLoadsAsTheToolkitsReader<CheckedPngHandler, wxPNGHandler>(file); break;
        case wxBITMAP_TYPE_JPEG: ExpectLoadsAsTheToolkitsReader<CheckedJpegHandler, wxJPEGHandler>(file); break;
        case wxBITMAP_TYPE_TIFF: ExpectLoadsAsTheToolkitsReader<CheckedTiffHandler, wxTIFFHandler>(file); break;
        case wxBITMAP_TYPE_GIF: ExpectLoadsAsTheToolkitsReader<CheckedGifHandler, wxGIFHandler>(file); break;
        case wxBITMAP_TYPE_PNM: ExpectLoadsAsTheToolkitsReader<CheckedPnmHandler, wxPNMHandler>(file); break;
        case wxBITMAP_TYPE_XPM:
            ExpectLoadsAsTheToolkitsReader<CheckedXpmHandler, wxXPMHandler>(file, Roomy(file));
            break;
        default: ExpectLoadsAsTheToolkitsReader<CheckedPcxHandler, wxPCXHandler>(file); break;
        }
    }

    const wxImage picture = MakeGradient(60, 70);
    ExpectLoadsAsTheToolkitsReader<CheckedBmpHandler, wxBMPHandler>(EncodeWithToolkit(picture, wxBITMAP_TYPE_BMP));
    ExpectLoadsAsTheToolkitsReader<CheckedPngHandler, wxPNGHandler>(EncodeWithToolkit(picture, wxBITMAP_TYPE_PNG));
    ExpectLoadsAsTheToolkitsReader<CheckedPngHandler, wxPNGHandler>(MakePng({PNG_COLOR_TYPE_RGB_ALPHA, 16, true, 61, 57}));
    ExpectLoadsAsTheToolkitsReader<CheckedJpegHandler, wxJPEGHandler>(EncodeWithToolkit(picture, wxBITMAP_TYPE_JPEG));
    ExpectLoadsAsTheToolkitsReader<CheckedJpegHandler, wxJPEGHandler>(MakeJpeg({70, 60, 2, 2, false, true}));
    ExpectLoadsAsTheToolkitsReader<CheckedTiffHandler, wxTIFFHandler>(EncodeWithToolkit(picture, wxBITMAP_TYPE_TIFF));
    ExpectLoadsAsTheToolkitsReader<CheckedGifHandler, wxGIFHandler>(EncodeWithToolkit(picture, wxBITMAP_TYPE_GIF));
    ExpectLoadsAsTheToolkitsReader<CheckedPnmHandler, wxPNMHandler>(EncodeWithToolkit(picture, wxBITMAP_TYPE_PNM));
    const Bytes xpm = EncodeWithToolkit(picture, wxBITMAP_TYPE_XPM);
    ExpectLoadsAsTheToolkitsReader<CheckedXpmHandler, wxXPMHandler>(xpm, Roomy(xpm));
    ExpectLoadsAsTheToolkitsReader<CheckedPcxHandler, wxPCXHandler>(SavedPcx());
    // A photo's size in three planes, its lines' bytes over the free claim:
    // 300 colours, as the toolkit writes three planes above 256, a row each,
    // which its run-length coding reads and writes quickly.
    wxImage planes(3000, 2000, false);
    for (int i = 0; i < 3000 * 2000; ++i)
    {
        const int colour = i / 3000 % 300;
        planes.GetData()[i * 3] = static_cast<unsigned char>(colour);
        planes.GetData()[i * 3 + 1] = static_cast<unsigned char>(colour / 2);
        planes.GetData()[i * 3 + 2] = static_cast<unsigned char>(255 - colour / 3);
    }
    ExpectLoadsAsTheToolkitsReader<CheckedPcxHandler, wxPCXHandler>(EncodeWithToolkit(planes, wxBITMAP_TYPE_PCX));
}

// A BMP's sides as its header states them: width at 18, height at 22.
Bytes WithBmpSides(Bytes bmp, int32_t width, int32_t height)
{
    for (int i = 0; i < 4; ++i)
    {
        bmp[18 + i] = uint8_t(uint32_t(width) >> (8 * i));
        bmp[22 + i] = uint8_t(uint32_t(height) >> (8 * i));
    }
    return bmp;
}

TEST(CheckedBmpHandler, RefusesSidesTheReaderCannotMakeAPictureOf)
{
    const Bytes saved = EncodeWithToolkit(MakeGradient(6, 4), wxBITMAP_TYPE_BMP);
    const struct
    {
        const char* name;
        Bytes bytes;
        bool loads;
    } cases[] = {
        {"as saved", saved, true},
        {"stored top down", WithBmpSides(saved, 6, -4), true},
        {"no width", WithBmpSides(saved, 0, 4), false},
        {"no height", WithBmpSides(saved, 6, 0), false},
        {"a negative width", WithBmpSides(saved, -6, 4), false},
        {"a negative width, top down", WithBmpSides(saved, -6, -4), false},
    };
    for (const auto& c : cases)
    {
        CheckedBmpHandler handler;
        wxMemoryInputStream stream(c.bytes.data(), c.bytes.size());
        wxImage image;
        EXPECT_EQ(handler.LoadFile(&image, stream, false), c.loads) << c.name;
        if (c.loads)
        {
            EXPECT_EQ(image.GetSize(), wxSize(6, 4)) << c.name;
        }
    }
}

TEST(CheckedPcxHandler, LoadsWhatTheToolkitReadsSafelyAndRefusesTheRest)
{
    const Bytes valid = SavedPcx();
    ASSERT_GT(valid.size(), size_t(PCX_HEADER_SIZE));
    ASSERT_EQ(valid[66], 60); // bytes per line, as the toolkit wrote it

    const struct
    {
        const char* name;
        Bytes bytes;
        bool loads;
    } cases[] = {
        {"as saved", valid, true},
        {"narrower than a scanline", WithField(valid, 8, 40 - 1), true},
        {"wider than a scanline", WithField(valid, 8, 61 - 1), false},
        {"width wider than any scanline", WithField(valid, 8, 0xFFC4), false},
        {"scanline of no bytes", WithField(valid, 66, 0), false},
        {"left edge moved in", WithField(valid, 4, 10), true},
        {"right edge before the left edge", WithField(WithField(valid, 4, 10), 8, 8), false},
        {"bottom edge above the top edge", WithField(valid, 6, 0x100), false},
        {"header cut short", Bytes(valid.begin(), valid.begin() + 100), false},
    };
    for (const auto& c : cases)
    {
        wxMemoryInputStream stream(c.bytes.data(), c.bytes.size());
        CheckedPcxHandler handler;
        wxImage image;
        EXPECT_EQ(handler.LoadFile(&image, stream, false), c.loads) << c.name;
        EXPECT_EQ(image.IsOk(), c.loads) << c.name;
    }
}

// An XPM as people write it and image editors save it: a C array of
// strings, one colour per line, then one line per row. Pixel (x, y) has
// colour (x * 7 + y * 3) % colours, colour i being #(i)(255 - i)(i * 5).
std::string HandWrittenXpm(int width, int height, int colours, int charsPerPixel)
{
    // Characters a key may use: printable, neither a quote nor a backslash.
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.#";
    const auto key = [&](int colour) {
        std::string k;
        for (int i = 0; i < charsPerPixel; ++i, colour /= int(alphabet.size()))
            k += alphabet[colour % alphabet.size()];
        return k;
    };
    std::string xpm = "/* XPM */\nstatic const char *pic[] = {\n";
    xpm += wxString::Format("\"%d %d %d %d\",\n", width, height, colours, charsPerPixel).ToStdString();
    for (int i = 0; i < colours; ++i)
        xpm += "\"" + key(i) + wxString::Format(" c #%02X%02X%02X\",\n", i, 255 - i, (i * 5) & 0xFF).ToStdString();
    for (int y = 0; y < height; ++y)
    {
        xpm += "\"";
        for (int x = 0; x < width; ++x)
            xpm += key((x * 7 + y * 3) % colours);
        xpm += y + 1 < height ? "\",\n" : "\"\n";
    }
    return xpm + "};\n";
}

TEST(CheckedXpmHandler, LoadsPicturesOfAnyWidthAsTheToolkitsReaderDoes)
{
    const struct
    {
        int width, height, colours, charsPerPixel;
    } cases[] = {
        {8, 56, 3, 1},  {43, 56, 3, 1},    {44, 56, 3, 1}, {48, 56, 3, 1}, {200, 150, 3, 1},
        {48, 56, 1, 1}, {300, 200, 256, 2}, {60, 70, 20, 2},
    };
    for (const auto& c : cases)
    {
        const std::string name = wxString::Format("%d x %d, %d colours, %d per pixel", c.width, c.height,
                                                  c.colours, c.charsPerPixel).ToStdString();
        SCOPED_TRACE(name);
        const std::string xpm = HandWrittenXpm(c.width, c.height, c.colours, c.charsPerPixel);
        CheckedXpmHandler checked;
        wxImage got;
        wxMemoryInputStream stream(xpm.data(), xpm.size());
        ASSERT_TRUE(checked.LoadFile(&got, stream, false)) << name;
        ASSERT_EQ(got.GetSize(), wxSize(c.width, c.height)) << name;

        Bytes expected;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                const int colour = (x * 7 + y * 3) % c.colours;
                expected.insert(expected.end(), {(unsigned char)colour, (unsigned char)(255 - colour),
                                                 (unsigned char)(colour * 5)});
            }
        EXPECT_EQ(PixelsOf(got), expected) << name;

        const Bytes bytes(xpm.begin(), xpm.end());
        ExpectLoadsAsTheToolkitsReader<CheckedXpmHandler, wxXPMHandler>(bytes, Roomy(bytes));
    }
}

TEST(CheckedXpmHandler, TakesTheStringsOutOfTheTextAsTheToolkitsReaderDoes)
{
    const struct
    {
        const char* name;
        std::string text;
        bool read;
        std::vector<std::string> lines;
    } cases[] = {
        {"plain", "/* XPM */\nstatic char *x[] = {\n\"1 1 1 1\",\n\"a c #FF0000\",\n\"a\"\n};\n", true,
         {"1 1 1 1", "a c #FF0000", "a\n"}},
        {"first string at the front", "/* XPM */\"1 1 1 1\",\"a c red\",\"a\"};", true,
         {"1 1 1 1", "a c red", "a\n"}},
        {"comments between and inside lines", "/* XPM */ \"1 /* x */ 2\" /* \"no\" */,\n\"b\"", true,
         {"1 /* x */ 2", "b\n"}},
        // The character after a comment is passed over, so a quote right
        // behind one does not open a string while comments are removed.
        {"a quote right after a comment", "x/**/\"/* y */\" \"z\"", true, {"", "z\n"}},
        {"line break inside a string", "\"1\n2\",\"3\"", true, {"1", "2", "3\n"}},
        {"closing quote ends the text", "\"1 1 1 1\"", true, {"1 1 1 1\n"}},
        {"comment ends the text", "\"1 1 1 1\" /* the end */", true, {"1 1 1 1\n"}},
        {"what follows a NUL is not read", std::string("\"1\"\n") + '\0' + "\"2\"", true, {"1\n"}},
        {"comment that never ends", "/* XPM */\n\"1 1 1 1\" /* a comment", false, {}},
        {"quote never closed", "/* XPM */\n\"1 1 1 1\",\n\"a c #FF0000\n};\n", false, {}},
        {"no string", "/* XPM */\nstatic char *x[] = {};\n", false, {}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> lines;
        EXPECT_EQ(XpmLines(c.text, lines), c.read) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(CheckedXpmHandler, RefusesWhatItCannotRead)
{
    const std::string valid = HandWrittenXpm(60, 70, 3, 1);
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"cut before its last row ends", valid.substr(0, valid.rfind('"'))},
        {"cut before its last row", valid.substr(0, valid.rfind("\n\"") + 1)},
        {"400 megapixels claimed in a few bytes", "/* XPM */\n\"20000 20000 1 1\",\n\"a c #FF0000\",\n\"a\"\n"},
        {"a pixel of no colour", "\"1 1 1 1\",\n\"a c #FF0000\",\n\"b\"\n"},
        {"no string", "/* XPM */\n"},
        // The decoder asserts on these rather than refusing them.
        {"a pixel of 64 characters",
         "\"1 1 1 64\",\n\"" + std::string(64, 'a') + " c #FF0000\",\n\"" + std::string(64, 'a') + "\"\n"},
        {"a pixel of -1 characters", "\"8 6 1 -1\",\n\"a c #FF0000\",\n\"aaaaaaaa\"\n"},
    };
    for (const auto& c : cases)
    {
        CheckedXpmHandler handler;
        wxImage image = MakeGradient(2, 2);
        wxMemoryInputStream stream(c.text.data(), c.text.size());
        EXPECT_FALSE(handler.LoadFile(&image, stream, false)) << c.name;
        EXPECT_FALSE(image.IsOk()) << c.name;
    }
}

// The toolkit's decoder takes a key's last definition, and asserts that
// the colour map holds as many colours as its header states.
TEST(CheckedXpmHandler, AColourDefinedTwiceTakesItsLastDefinition)
{
    const struct
    {
        const char* name;
        std::string text;
        std::vector<unsigned char> pixels; // red, green, blue of each
    } cases[] = {
        {"a key defined twice", "\"3 1 3 1\",\n\". c #000000\",\n\". c #FF0000\",\n\"x c #00FF00\",\n\".x.\"\n",
         {255, 0, 0, 0, 255, 0, 255, 0, 0}},
        {"keys of two characters, one defined three times",
         "\"2 1 4 2\",\n\"ab c #000000\",\n\"ba c #0000FF\",\n\"ab c #FFFFFF\",\n\"ab c #00FF00\",\n\"baab\"\n",
         {0, 0, 255, 0, 255, 0}},
        {"no characters a pixel: every key is the same", "\"2 1 2 0\",\n\" c #000000\",\n\" c #0000FF\",\n\"\"\n",
         {0, 0, 255, 0, 0, 255}},
    };
    for (const auto& c : cases)
    {
        CheckedXpmHandler handler;
        wxImage image;
        wxMemoryInputStream stream(c.text.data(), c.text.size());
        ASSERT_TRUE(handler.LoadFile(&image, stream, false)) << c.name;
        ASSERT_EQ(size_t(image.GetWidth() * image.GetHeight() * 3), c.pixels.size()) << c.name;
        EXPECT_EQ(std::vector<unsigned char>(image.GetData(), image.GetData() + c.pixels.size()), c.pixels) << c.name;
    }
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

TEST(CheckedPnmHandler, RefusesHeadersTheReaderWouldDivideByZeroOrRecurseOn)
{
    const Bytes saved = EncodeWithToolkit(MakeGradient(60, 70), wxBITMAP_TYPE_PNM);
    std::string comments;
    for (int i = 0; i < 100000; ++i)
        comments += "#\n";
    const struct
    {
        const char* name;
        Bytes bytes;
        bool safe;
    } cases[] = {
        {"as saved", saved, true},
        {"ends before the maximum value", Text("P6\n90 70"), false},
        {"ends before the maximum value, with a line break", Text("P6\n90 70\n"), false},
        {"maximum value 0", Text("P6\n2 1\n0\nabcdef"), false},
        {"maximum value 65536, 0 in 16 bits", Text("P6\n2 1\n65536\nabcdef"), false},
        {"maximum value not a number", Text("P6\n2 1\nx\nabcdef"), false},
        {"maximum value 65535", Text("P6\n2 1\n65535\nabcdef"), true},
        {"comments between the fields", Text("# a\nP6\n# b\n# c\n2 1\n# d\n255\nabcdef"), true},
        {"a run of comment lines too long to recurse on", Text(comments + "P6\n2 1\n255\nabcdef"), false},
        {"not a PNM picture: its reader refuses it", Text("P7\n"), true},
        // The reader would ask a picture it could not make for its pixels.
        {"no width", Text("P6\n0 1\n255\nabc"), false},
        {"no height", Text("P6\n1 0\n255\nabc"), false},
        {"a width past the largest int", Text("P5\n2147483648 1\n255\n" + std::string(200, 'a')), false},
    };
    for (const auto& c : cases)
    {
        wxMemoryInputStream probe(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(IsSafePnmHeader(probe), c.safe) << c.name;

        // Asked and loaded as a load with automatic detection would.
        CheckedPnmHandler handler;
        wxMemoryInputStream stream(c.bytes.data(), c.bytes.size());
        const bool recognised = handler.CanRead(stream);
        EXPECT_EQ(stream.TellI(), 0) << c.name;
        wxImage image;
        const bool loaded = handler.LoadFile(&image, stream, false);
        if (!c.safe)
        {
            EXPECT_FALSE(recognised && loaded) << c.name;
        }
    }
}

// A 60 x 70 picture saved by the toolkit as GIF, version changed to 89a.
Bytes SavedGif()
{
    Bytes gif = EncodeWithToolkit(MakeGradient(60, 70), wxBITMAP_TYPE_GIF);
    std::copy_n("89a", 3, gif.begin() + 3);
    return gif;
}

// Where the first frame descriptor's separator is, walking the blocks.
size_t FirstFrame(const Bytes& gif)
{
    size_t at = 13 + ((gif[10] & 0x80) ? 3u * (2u << (gif[10] & 7)) : 0);
    while (at < gif.size() && gif[at] == 0x21)
    {
        at += 2;
        while (at < gif.size() && gif[at] != 0)
            at += gif[at] + 1u;
        ++at;
    }
    return at;
}

// Where a frame's LZW code size is, given its descriptor's separator.
size_t CodeSizeOf(const Bytes& gif, size_t frame)
{
    const unsigned char flags = gif[frame + 9];
    return frame + 10 + ((flags & 0x80) ? 3u * (2u << (flags & 7)) : 0);
}

// A 4 x 4 GIF87a of two colours whose image data is the given sub-blocks.
Bytes SmallGif(unsigned char codeSize, const Bytes& data, int width = 4, int height = 4)
{
    Bytes gif = {'G', 'I', 'F', '8', '7', 'a', 4, 0, 4, 0, 0x80, 0, 0, // screen, 2-colour table
                 0, 0, 0, 255, 255, 255,                                 // black, white
                 0x2C, 0, 0, 0, 0, (unsigned char)width, 0, (unsigned char)height, 0, 0, codeSize};
    gif.insert(gif.end(), data.begin(), data.end());
    gif.push_back(0x3B);
    return gif;
}

// The saved GIF with its image data's first block cut to half its length
// and the data ended there, as a damaged file ends a frame too soon.
Bytes EndedEarly(const Bytes& gif, size_t codeSize)
{
    const size_t block = codeSize + 1;
    const unsigned char half = gif[block] / 2;
    Bytes ended(gif.begin(), gif.begin() + block);
    ended.push_back(half);
    ended.insert(ended.end(), gif.begin() + block + 1, gif.begin() + block + 1 + half);
    ended.push_back(0);    // no more blocks
    ended.push_back(0x3B); // trailer
    return ended;
}

TEST(CheckedGifHandler, RefusesFilesTheDecoderWouldCorruptMemoryWith)
{
    const Bytes saved = SavedGif();
    ASSERT_FALSE(saved.empty());
    const size_t frame = FirstFrame(saved);
    ASSERT_EQ(saved[frame], 0x2C);
    const size_t codeSize = CodeSizeOf(saved, frame);
    ASSERT_EQ(saved[codeSize], 8);
    ASSERT_GT(saved.size(), codeSize + 2 + saved[codeSize + 1] + 1) << "image data in one block";

    // The same frame twice: the walk must find the second where the decoder does.
    Bytes twoFrames(saved.begin(), saved.end() - 1);
    twoFrames.insert(twoFrames.end(), saved.begin() + frame, saved.end());
    Bytes secondBad = twoFrames;
    secondBad[codeSize + (saved.size() - 1 - frame)] = 12;

    const struct
    {
        const char* name;
        Bytes bytes;
        bool safe;
    } cases[] = {
        {"as saved", saved, true},
        {"two frames", twoFrames, true},
        // Clear (2048), 0, 1, end (2049) in codes of 12 bits: a 2 x 1 frame.
        {"code size 11 with its own codes", SmallGif(11, {6, 0x00, 0x08, 0x00, 0x01, 0x10, 0x80, 0}, 2, 1), true},
        {"code size 12", WithByte(saved, codeSize, 12), false},
        {"code size 13", WithByte(saved, codeSize, 13), false},
        {"code size 16", WithByte(saved, codeSize, 16), false},
        {"code size 48", WithByte(saved, codeSize, 48), false},
        {"code size 12 in the second frame", secondBad, false},
        {"code size missing", Bytes(saved.begin(), saved.begin() + codeSize), false},
        {"frame of no width", WithByte(WithByte(saved, frame + 5, 0), frame + 6, 0), false},
        // Clear (4), then 7 and 7 again: codes not yet defined, so the
        // second makes the decoder follow a table entry it never wrote.
        // Codes of 3 bits, lowest bits first: 100 111 111 101 (end).
        {"undefined code followed", SmallGif(2, {2, 0xFC, 0x0B, 0}), false},
        // Clear, 0, 1, 6 (the string just defined), end: a sound stream of
        // four pixels, 0 1 1 1, for a 4 x 1 frame; a 4 x 4 frame would be
        // left with twelve pixels never written.
        {"defined codes only", SmallGif(2, {2, 0x44, 0x5C, 0}, 4, 1), true},
        {"codes ending before the frame's last pixel", SmallGif(2, {2, 0x44, 0x5C, 0}), false},
        {"cut in the image data", Bytes(saved.begin(), saved.begin() + codeSize + 30), false},
        // The frame's last pixels' codes cut off: its end code comes early.
        {"image data ending a block early", EndedEarly(saved, codeSize), false},
        // The decoder takes the missing length byte as a block of 4 GiB.
        {"cut where a block's length is due",
         Bytes(saved.begin(), saved.begin() + codeSize + 2 + saved[codeSize + 1]), false},
        // Refused as the decoder fails, which loses the frame's buffers.
        {"local colour table cut short", CutTo(WithByte(saved, frame + 9, 0x87), frame + 10 + 6), false},
    };
    ExpectLoadsAsTheToolkitsReader<CheckedGifHandler, wxGIFHandler>(twoFrames);
    for (const auto& c : cases)
    {
        EXPECT_EQ(IsSafeGif(c.bytes.data(), c.bytes.size()), c.safe) << c.name;
        CheckedGifHandler handler;
        wxMemoryInputStream stream(c.bytes.data(), c.bytes.size());
        wxImage image;
        const bool loaded = handler.LoadFile(&image, stream, false);
        if (!c.safe)
        {
            EXPECT_FALSE(loaded) << c.name;
        }
    }
}

TEST(PixelClaim, LargePicturesMustHoldABytePerSoManyPixels)
{
    const unsigned long long MEGA = 1024 * 1024;
    const struct
    {
        const char* name;
        unsigned long long width, height, fileBytes;
        bool plausible;
    } cases[] = {
        {"16 megapixels in a header alone", 4096, 4096, 60, true},
        {"a pixel more in a header alone", 4096 * 4096 + 1, 1, 60, false},
        {"400 megapixels in 86 bytes", 20000, 20000, 86, false},
        {"400 megapixels at the compression limit", 20000, 20000, 20000ull * 20000 / 16384, false},
        {"400 megapixels a byte past it", 20000, 20000, 20000ull * 20000 / 16384 + 1, true},
        {"a 24-megapixel photo of a megabyte", 6000, 4000, MEGA, true},
        {"the largest sides of any format", 0xFFFFFFFFull, 0xFFFFFFFFull, 1ull << 40, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlausibleClaim(c.width, c.height, c.fileBytes), c.plausible) << c.name;
}

TEST(PixelClaim, ALimitHoldsWhateverTheFileHoldsWhileItLives)
{
    const unsigned long long GIGABYTE = 1ull << 30;
    {
        const PicturePixelLimit limit(16384ull * 16384);
        EXPECT_TRUE(IsPlausibleClaim(16384, 16384, GIGABYTE));
        EXPECT_FALSE(IsPlausibleClaim(16384, 16385, GIGABYTE));
        EXPECT_FALSE(IsPlausibleClaim(20000, 20000, GIGABYTE));
        {
            const PicturePixelLimit inner(100);
            EXPECT_FALSE(IsPlausibleClaim(11, 10, GIGABYTE));
        }
        EXPECT_TRUE(IsPlausibleClaim(16384, 16384, GIGABYTE));
    }
    EXPECT_TRUE(IsPlausibleClaim(20000, 20000, GIGABYTE));
}

} // namespace
