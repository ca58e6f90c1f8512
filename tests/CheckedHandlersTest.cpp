// PCX and XPM pictures go to the toolkit's readers only in a shape those
// readers handle without reading beyond their buffers.
#include "formats/CheckedPcxHandler.h"
#include "formats/CheckedXpmHandler.h"

#include "TestPictures.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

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

    wxMemoryInputStream stream(valid.data(), valid.size());
    CheckedPcxHandler handler;
    wxImage image;
    ASSERT_TRUE(handler.LoadFile(&image, stream, false));
    const wxImage expected = DecodeWithToolkit(valid);
    ASSERT_EQ(image.GetSize(), expected.GetSize());
    EXPECT_TRUE(std::equal(image.GetData(), image.GetData() + 60 * 70 * 3, expected.GetData()));
}

TEST(CheckedXpmHandler, RefusesTextTheReaderWouldRunOffTheEndOf)
{
    const std::string valid = "/* XPM */\nstatic char *x[] = {\n\"1 1 1 1\",\n\"a c #FF0000\",\n\"a\"\n};\n";
    const struct
    {
        const char* name;
        std::string text;
        bool safe;
    } cases[] = {
        {"as saved", valid, true},
        {"comment that never ends", "/* XPM */\n\"1 1 1 1\" /* a comment", false},
        {"comment that ends the text", "/* XPM */\n\"1 1 1 1\" /* the end */", false},
        {"quote never closed", "/* XPM */\n\"1 1 1 1\",\n\"a c #FF0000\n};\n", false},
        {"closing quote ends the text", "/* XPM */\n\"1 1 1 1\"", false},
        {"comment marks inside quotes", "/* XPM */\n\"/* not a comment\"\n", true},
        {"what follows a NUL is not read", std::string("/* XPM */\n\"1\"\n") + '\0' + "/* a comment", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeXpmText(c.text), c.safe) << c.name;

    CheckedXpmHandler handler;
    wxImage image;
    wxMemoryInputStream stream(valid.data(), valid.size());
    ASSERT_TRUE(handler.LoadFile(&image, stream, false));
    EXPECT_EQ(image.GetSize(), wxSize(1, 1));
    EXPECT_EQ(image.GetRed(0, 0), 255);

    const std::string cut = valid.substr(0, valid.rfind('"') + 1);
    wxMemoryInputStream cutStream(cut.data(), cut.size());
    EXPECT_FALSE(handler.LoadFile(&image, cutStream, false));
    EXPECT_FALSE(image.IsOk());
}

} // namespace
