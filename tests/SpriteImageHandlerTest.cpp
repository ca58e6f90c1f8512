// SPDX-License-Identifier: MIT
// Reading sprite files through the toolkit's picture loading.
#include "handlers/SpriteImageHandler.h"
#include "handlers/SpritePalette.h"

#include "TestPictures.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <sys/resource.h>

namespace
{

Bytes Indices(size_t count, int start = 0)
{
    Bytes pixels(count);
    for (size_t i = 0; i < count; ++i)
        pixels[i] = (start + i * 7) & 0xFF;
    return pixels;
}

wxImage LoadDetected(const Bytes& bytes)
{
    return DecodeWithToolkit(bytes, wxBITMAP_TYPE_ANY);
}

// Every decoded pixel is the palette colour of its index; pixels the file
// does not hold are black.
void ExpectPixelsFromPalette(const wxImage& image, const Bytes& indices)
{
    const unsigned char* rgb = image.GetData();
    const size_t count = size_t(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned char* expected = i < indices.size() ? SpritePalette[indices[i]] : SpritePalette[0];
        ASSERT_EQ(rgb[3 * i], expected[0]) << "pixel " << i;
        ASSERT_EQ(rgb[3 * i + 1], expected[1]) << "pixel " << i;
        ASSERT_EQ(rgb[3 * i + 2], expected[2]) << "pixel " << i;
    }
}

struct SpriteCase
{
    const char* name;
    SpriteLayout layout;
    size_t keepBytes; // cut the file to this length (0: keep all)
    int width, height; // 0 x 0: the load must fail
};

// Names the case in test output.
void PrintTo(const SpriteCase& c, std::ostream* os)
{
    *os << c.name;
}

const SpriteCase SPRITE_CASES[] = {
    // Entry straight behind the header (table offset 0), pixels behind it.
    {"portrait_sized_frame", {1, 0, 0, 0, 56, 48, 12, Indices(48 * 56)}, 0, 48, 56},
    // Pixels first, the entry table after them: only offsets matter.
    {"pixels_before_table", {1, 200, 0, 0, 10, 20, 0, Indices(200)}, 0, 20, 10},
    // Edges not at 0: the size is the difference.
    {"frame_off_origin", {1, 4, 5, 3, 9, 10, 40, Indices(28)}, 0, 7, 4},
    // The file ends after 100 of 48 * 56 pixels: the rest is black.
    {"file_ends_inside_pixels", {1, 0, 0, 0, 56, 48, 12, Indices(48 * 56)}, 24 + 100, 48, 56},
    // The file ends right after the entry: no pixels at all.
    {"file_ends_before_pixels", {1, 0, 0, 0, 2, 2, 500, {}}, 24, 2, 2},
    {"right_left_of_left", {1, 0, 0, 10, 5, 4, 12, Indices(20)}, 0, 0, 0},
    {"bottom_above_top", {1, 0, 8, 0, 4, 4, 12, Indices(20)}, 0, 0, 0},
    {"zero_width", {1, 0, 0, 3, 5, 3, 12, Indices(20)}, 0, 0, 0},
    {"zero_height", {1, 0, 5, 0, 5, 3, 12, Indices(20)}, 0, 0, 0},
    // A 40-byte file claiming 65535 x 65535 pixels.
    {"huge_claim", {1, 0, 0, 0, 65535, 65535, 12, Indices(16)}, 0, 0, 0},
    // Just past the pixel cap: 4097 x 4096.
    {"just_past_pixel_cap", {1, 0, 0, 0, 4096, 4097, 12, Indices(16)}, 0, 0, 0},
    // The entry table lies beyond the end of the file.
    {"table_past_end", {1, 1000, 0, 0, 5, 5, 12, Indices(25)}, 100, 0, 0},
};

class SpriteLoadTest : public testing::TestWithParam<SpriteCase>
{
};

TEST_P(SpriteLoadTest, DecodesFirstFrameOrFails)
{
    const SpriteCase& c = GetParam();
    Bytes bytes = MakeSprite(c.layout);
    if (c.keepBytes)
        bytes.resize(c.keepBytes);

    const wxImage image = LoadDetected(bytes);
    if (c.width == 0)
    {
        EXPECT_FALSE(image.IsOk());
        return;
    }
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), c.width);
    EXPECT_EQ(image.GetHeight(), c.height);
    const size_t pixelsAt = 12 + c.layout.pixelOffset;
    const size_t present = bytes.size() > pixelsAt ? bytes.size() - pixelsAt : 0;
    ExpectPixelsFromPalette(image, Bytes(c.layout.pixels.begin(),
                                         c.layout.pixels.begin() + std::min(present, c.layout.pixels.size())));
}

INSTANTIATE_TEST_SUITE_P(Files, SpriteLoadTest, testing::ValuesIn(SPRITE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteImageHandler, HugeClaimFailsWithoutAllocatingIt)
{
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const Bytes bytes = MakeSprite({1, 0, 0, 0, 65535, 65535, 12, Indices(16)});
    EXPECT_FALSE(LoadDetected(bytes).IsOk());
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // Peak resident size in KiB; 12 GB would show, a few pages would not.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024);
}

TEST(SpriteImageHandler, OtherEntryCountsAreNotSprites)
{
    for (uint16_t count : {0, 2, 256, 0xFFFF})
    {
        SpriteLayout layout{count, 0, 0, 0, 4, 4, 12, Indices(16)};
        EXPECT_FALSE(LoadDetected(MakeSprite(layout)).IsOk()) << "entry count " << count;
    }
}

// Exposes the probe itself, without the toolkit's own position restoring.
class ProbedSpriteHandler : public SpriteImageHandler
{
public:
    using SpriteImageHandler::DoCanRead;
};

TEST(SpriteImageHandler, ProbeAcceptsOnlyEntryCountOneAndKeepsPosition)
{
    struct ProbeCase
    {
        Bytes bytes;
        bool accepted;
    };
    const ProbeCase cases[] = {
        {{0x01, 0x00, 0x09}, true},
        {{0x01, 0x01, 0x09}, false},
        {{0x00, 0x01}, false},
        {{0x02, 0x00, 0x00}, false},
        {{0x01}, false}, // too short to hold a count
        {{}, false},
    };
    ProbedSpriteHandler handler;
    for (const ProbeCase& c : cases)
    {
        // Start one byte in, as when a stream is handed over mid-file.
        Bytes bytes = c.bytes;
        bytes.insert(bytes.begin(), 0x77);
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        stream.SeekI(1);
        EXPECT_EQ(handler.DoCanRead(stream), c.accepted) << "bytes: " << c.bytes.size();
        EXPECT_EQ(stream.TellI(), 1);
    }
}

TEST(SpriteImageHandler, ReadsRelativeToWhereTheStreamStarts)
{
    SpriteLayout layout{1, 0, 0, 0, 3, 3, 12, Indices(9, 100)};
    Bytes bytes = MakeSprite(layout);
    bytes.insert(bytes.begin(), {0xEE, 0xEE, 0xEE, 0xEE, 0xEE});
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    stream.SeekI(5);
    SpriteImageHandler handler;
    wxImage image;
    ASSERT_TRUE(handler.LoadFile(&image, stream));
    ExpectPixelsFromPalette(image, layout.pixels);
}

TEST(SpriteImageHandler, IsAskedLastAndReachedOnlyByDetection)
{
    const wxList& handlers = wxImage::GetHandlers();
    auto* last = static_cast<wxImageHandler*>(handlers.GetLast()->GetData());
    EXPECT_EQ(last->GetName(), "KZT file");
    EXPECT_EQ(last->GetExtension(), "kzt");
    EXPECT_EQ(last->GetType(), wxBITMAP_TYPE_INVALID);
    EXPECT_TRUE(last->GetMimeType().empty());
}

// The toolkit keeps one handler per bitmap type and drops any other quietly:
// every reader must be there, in the order they are asked.
TEST(ImageHandlers, EveryReaderIsAskedInOrder)
{
    std::vector<wxString> names;
    for (const wxObject* handler : wxImage::GetHandlers())
        names.push_back(static_cast<const wxImageHandler*>(handler)->GetName());
    const std::vector<wxString> expected = {"Windows bitmap file", "PNG file", "JPEG file", "TIFF file",
                                            "GIF file", "PNM file", "PCX file", "XPM file",
                                            "WebP file", "HEIF file", "KZT file"};
    EXPECT_EQ(names, expected);
}

} // namespace
