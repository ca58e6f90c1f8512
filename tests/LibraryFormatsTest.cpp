// SPDX-License-Identifier: MIT
// WebP, HEIC and AVIF: recognised by content, and decoded, whole and as the
// batch run's corner, exactly as the formats' own decoders decode them.
#include "formats/CornerDecoder.h"
#include "decoders/HeifCanvas.h"
#include "formats/LibraryPicture.h"
#include "formats/PictureFormats.h"

#include "LibraryFixtures.h"
#include "TempDir.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

struct HeadCase
{
    const char* name;
    std::string head;
    const char* expected; // the format's name in the table; null for none
};

std::string Ftyp(const std::string& major, const std::string& compatible, uint32_t size = 0)
{
    const uint32_t boxSize = size ? size : uint32_t(16 + compatible.size());
    const char sizeBytes[] = {char(boxSize >> 24), char(boxSize >> 16), char(boxSize >> 8), char(boxSize)};
    return std::string(sizeBytes, 4) + "ftyp" + major + std::string(4, '\0') + compatible;
}

TEST(PictureFormats, WebpAndHeifAreRecognisedByTheFilesFirstBytes)
{
    const HeadCase cases[] = {
        {"webp", std::string("RIFF\x24\0\0\0WEBPVP8 ", 16), "WebP"},
        {"riff_wave", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), nullptr},
        {"riff_cut", "RIFF\x24", nullptr},
        {"heic_major", Ftyp("heic", "mif1heic"), "HEIF (HEIC, AVIF)"},
        {"avif_major", Ftyp("avif", "mif1miaf"), "HEIF (HEIC, AVIF)"},
        {"iphone", Ftyp("heic", "mif1MiHEmiafMiHBheic"), "HEIF (HEIC, AVIF)"},
        {"heic_compatible_only", Ftyp("mp42", "isomheic"), "HEIF (HEIC, AVIF)"},
        {"mif1_only", Ftyp("mif1", ""), "HEIF (HEIC, AVIF)"},
        {"mp4_video", Ftyp("isom", "isomiso2avc1mp41"), nullptr},
        {"quicktime", Ftyp("qt  ", "qt  "), nullptr},
        // A brand past the box's end belongs to the next box.
        {"brand_beyond_box", Ftyp("isom", "heic", 16) + "heic", nullptr},
        {"box_too_short", Ftyp("heic", "", 12), nullptr},
        // A first byte of 10 makes a PCX picture of it for the toolkit.
        {"box_claims_gigabytes", Ftyp("heic", "", 0x0A000010), "PCX"},
        {"ftyp_cut", std::string("\0\0\0\x18" "ftyphe", 10), nullptr},
        {"jpeg", "\xFF\xD8\xFF\xE0", "JPEG"},
        {"empty", "", nullptr},
    };
    for (const HeadCase& c : cases)
    {
        const PictureFormat* format =
            RecognisePictureFormat(reinterpret_cast<const unsigned char*>(c.head.data()), c.head.size());
        EXPECT_EQ(format ? std::string(format->name) : "none", c.expected ? c.expected : "none") << c.name;
    }
}

class LibraryFixtureTest : public testing::TestWithParam<LibraryFixture>
{
};

// The program's handlers, found by content, give the formats' own decoders'
// pixels; alpha is kept, as the toolkit's readers keep it.
TEST_P(LibraryFixtureTest, LoadsAsTheFormatsOwnDecoderDecodes)
{
    const LibraryFixture& fixture = GetParam();
    const wxImage reference = DecodeWithFormatTool(PictureFixture(fixture.file));
    ASSERT_TRUE(reference.IsOk()) << "the reference decoder failed";
    ASSERT_EQ(reference.GetSize(), wxSize(fixture.width, fixture.height));
    ASSERT_EQ(reference.HasAlpha(), fixture.alpha);

    // Named as another format: content decides.
    TempDir dir;
    WriteBytes(dir / "picture.png", ReadBytes(PictureFixture(fixture.file)));
    wxImage loaded;
    ASSERT_TRUE(loaded.LoadFile(wxString::FromUTF8(dir / "picture.png"), wxBITMAP_TYPE_ANY));
    EXPECT_LE(LargestDifference(loaded, reference), fixture.tolerance);
    EXPECT_GE(LargestDifference(loaded, reference), 0) << "sizes or alpha differ";
}

// The batch run's corner is the whole picture's top-left corner, although
// only the corner is decoded where the format allows.
TEST_P(LibraryFixtureTest, CornerIsTheWholePicturesCorner)
{
    const LibraryFixture& fixture = GetParam();
    wxImage whole;
    ASSERT_TRUE(whole.LoadFile(wxString::FromUTF8(PictureFixture(fixture.file)), wxBITMAP_TYPE_ANY));
    for (const wxSize size : {wxSize(48, 56), wxSize(1, 1), wxSize(131, 120), wxSize(17, 200)})
    {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        RgbPixels corner;
        ASSERT_EQ(DecodePictureCorner(PictureFixture(fixture.file), size.x, size.y, corner), CornerResult::DECODED);
        ASSERT_EQ(corner.width, std::min(size.x, fixture.width));
        ASSERT_EQ(corner.height, std::min(size.y, fixture.height));
        for (int y = 0; y < corner.height; ++y)
        {
            ASSERT_EQ(std::memcmp(corner.data.data() + size_t(y) * corner.width * 3,
                                  whole.GetData() + size_t(y) * whole.GetWidth() * 3, size_t(corner.width) * 3),
                      0)
                << "row " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, LibraryFixtureTest,
                         testing::ValuesIn(LIBRARY_FIXTURES, LIBRARY_FIXTURES + LIBRARY_FIXTURE_COUNT),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// A phone stores a tiled picture taken sideways as it was taken, with a
// turn in the file: the picture is read upright. The fixture's marked
// corner (blue, top left as stored) ends at the bottom left after the
// quarter turn anticlockwise.
TEST(HeifPicture, TurnedTiledPictureIsReadUpright)
{
    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(PictureFixture("grid_turned.heic")), wxBITMAP_TYPE_ANY));
    ASSERT_EQ(image.GetSize(), wxSize(130, 180));
    EXPECT_GT(image.GetBlue(10, 170), 200);
    EXPECT_LT(image.GetBlue(10, 10), 160);
    EXPECT_LT(image.GetBlue(120, 170), 160);
    // Stored red grows to the right; upright it grows upwards.
    EXPECT_GT(image.GetRed(50, 5), image.GetRed(50, 175) + 100);
}

Bytes Edited(const std::string& file, const std::string& find, size_t skip, const Bytes& bytes)
{
    Bytes data = ReadBytes(PictureFixture(file));
    const auto at = std::search(data.begin(), data.end(), find.begin(), find.end());
    EXPECT_NE(at, data.end()) << find;
    if (at != data.end())
        std::copy(bytes.begin(), bytes.end(), at + skip);
    return data;
}

// alpha.heic with its second grid, its alpha's, stating other sides (in the
// idat box, after the primary picture's 8 bytes: version, flags, rows - 1,
// columns - 1, u16 width, u16 height).
Bytes AlphaGridOf(uint16_t width, uint16_t height)
{
    return Edited("alpha.heic", "idat", 4 + 8 + 4,
                  {uint8_t(width >> 8), uint8_t(width), uint8_t(height >> 8), uint8_t(height)});
}

// The file with a copy of its 'meta' box after it.
Bytes WithSecondMeta(Bytes file)
{
    const std::string type = "meta";
    const auto at = std::search(file.begin(), file.end(), type.begin(), type.end()) - 4;
    const size_t size = size_t(at[0]) << 24 | size_t(at[1]) << 16 | size_t(at[2]) << 8 | at[3];
    const Bytes meta(at, at + size);
    file.insert(file.end(), meta.begin(), meta.end());
    return file;
}

Bytes RefusedFile(const std::string& name)
{
    return ReadBytes(std::string(LUMBRAKE_REFUSED_FILES) + "/" + name);
}

struct CanvasCase
{
    const char* name;
    Bytes file;
    bool counted;
    uint64_t pixels;
    uint64_t codedPictures;
};

// Every canvas libheif makes for the primary picture counts, at the size
// the file states for it: the grid and each of its tiles, an overlay and
// its inputs, the alpha picture and its own grid; and each coded picture
// among them, which libheif gives a decoder of its own. Pictures whose canvases
// contradict what they are made of are refused, as are damaged boxes.
TEST(HeifCanvas, EveryCanvasDecodedForThePrimaryPictureCounts)
{
    const Bytes grid = ReadBytes(PictureFixture("grid_turned.heic"));
    const uint64_t tile = 64 * 64;
    // heif-enc codes a picture of odd sides as a grid of one tile of even
    // sides.
    const uint64_t odd = 131 * 97 + 132 * 98;
    const CanvasCase cases[] = {
        {"tiled", grid, true, 180 * 130 + 9 * tile, 9},
        {"one_tile", ReadBytes(PictureFixture("odd.heic")), true, odd, 1},
        {"single_with_alpha", ReadBytes(PictureFixture("alpha.avif")), true, 2 * 131 * 97, 2},
        {"tiled_with_tiled_alpha", ReadBytes(PictureFixture("alpha.heic")), true, 2 * odd, 2},
        // The middle tile is an overlay of the tile it replaces.
        {"tile_overlay", ReadBytes(PictureFixture("grid_overlay_tile.heic")), true, 180 * 130 + 10 * tile, 9},
        // Sides that a claim then refuses are still counted.
        {"tile_claims_900_megapixels", RefusedFile("heic_claims_900_megapixels.heic"), true,
         131 * 97 + 30000ull * 30000, 1},

        // Canvases beyond what fills them: the tiles do not cover the grid,
        // an overlay's fill covers 273 and 326 megapixels around one tile,
        // and the alpha's grid states more than its own 'ispe'.
        {"grid_beyond_its_tiles", RefusedFile("heic_grid_claims_900_megapixels_beyond_its_size.heic"), false, 0, 0},
        {"tile_overlay_of_273_megapixels", RefusedFile("heic_grid_tile_overlay_claims_273_megapixels.heic"), false,
         0, 0},
        {"tile_overlay_of_326_megapixels", RefusedFile("heic_grid_tile_overlay_claims_326_megapixels.heic"), false,
         0, 0},
        {"alpha_grid_larger_than_its_picture", AlphaGridOf(26228, 31088), false, 0, 0},
        // The same, its alpha named in a reference box too short to hold
        // it, which libheif reads all the same (found by the fuzzer).
        {"alpha_reference_in_a_box_too_short",
         ReadBytes(std::string(LUMBRAKE_FUZZ_CORPUS) + "/batch/heic_alpha_reference_in_a_box_too_short"), false, 0, 0},
        // The grid's first tile is the grid itself (after "dimg": the
        // grid's ID, the count, then the first tile's ID).
        {"grid_made_of_itself", Edited("grid_turned.heic", "dimg", 8, {0, 1}), false, 0, 0},
        // Nine tiles for a grid of three rows of two columns.
        {"tiles_not_the_grids", Edited("grid_turned.heic", "idat", 4 + 3, {1}), false, 0, 0},

        {"grid_cut_in_its_idat", Edited("grid_turned.heic", "idat", -4, {0, 0, 0, 14}), false, 0, 0},
        {"meta_cut_short", Bytes(grid.begin(), grid.begin() + 200), false, 0, 0},
        {"idat_renamed", Edited("grid_turned.heic", "idat", 0, {'i', 'd', 'a', 'x'}), false, 0, 0},
        {"primary_item_unknown", Edited("grid_turned.heic", "pitm", 8, {0, 99}), false, 0, 0},
        {"box_size_past_the_end", Edited("grid_turned.heic", "iloc", -4, {0x7F, 0, 0, 0}), false, 0, 0},
        {"empty", Bytes(), false, 0, 0},

        // Boxes read as libheif reads them: every 'ipma' box, an item's
        // first entry and its first 'dimg', a 'uuid' reference's user type
        // skipped. The picture is grid_turned.heic's.
        {"tiles_associated_in_a_second_ipma", ReadBytes(PictureFixture("grid_two_ipma.heic")), true,
         180 * 130 + 9 * tile, 9},
        {"uuid_reference_before_the_tiles", ReadBytes(PictureFixture("grid_uuid_reference.heic")), true,
         180 * 130 + 9 * tile, 9},
        {"second_dimg_not_followed", ReadBytes(PictureFixture("grid_second_dimg.heic")), true,
         180 * 130 + 9 * tile, 9},
        {"repeated_item_entry_not_kept", ReadBytes(PictureFixture("grid_repeated_item_entry.heic")), true,
         180 * 130 + 9 * tile, 9},
        {"overlay_of_one_picture", ReadBytes(PictureFixture("overlay_of_one_picture.heic")), true, 2 * tile, 1},
        // A depth picture is not decoded with its picture, an alpha is
        // ("auxid:1" becomes "auxid:2").
        {"depth_picture_not_counted", Edited("alpha.heic", "auxid:1", 6, {'2'}), true, odd, 1},
        // The first entry of item 1 is a grid stating 12000 x 12000 of one
        // 64 x 64 tile; the second, which was kept, a 64 x 64 picture.
        {"first_item_entry_kept", RefusedFile("heic_item_1_grid_then_picture_claims_144_megapixels.heic"), false,
         0, 0},
        {"first_item_entry_kept_overlay",
         RefusedFile("heic_item_1_overlay_then_picture_claims_144_megapixels.heic"), false, 0, 0},

        // A coded picture whose parameter sets state 8192 x 8192, beyond
        // its 'ispe': alone, as a grid's tile, as an overlay's input, and
        // in AV1's sequence header.
        {"stream_larger_than_its_ispe", RefusedFile("heic_coded_at_8192_claims_64_by_64.heic"), false, 0, 0},
        {"tile_stream_larger_than_its_ispe", RefusedFile("heic_grid_tile_coded_at_8192_claims_513_by_1000.heic"),
         false, 0, 0},
        {"input_stream_larger_than_its_ispe",
         RefusedFile("heic_overlay_input_coded_at_8192_claims_513_by_1000.heic"), false, 0, 0},
        {"av1_stream_larger_than_its_ispe", RefusedFile("avif_coded_at_8192_claims_64_by_64.avif"), false, 0, 0},

        // Tiles of another size than the first, or of none, which libheif
        // pastes over each other on threads of their own, giving another
        // picture at each decode (found by the fuzzer: the tiles' property
        // numbers moved by one).
        {"tiles_of_no_size",
         ReadBytes(std::string(LUMBRAKE_FUZZ_CORPUS) + "/corner/heic_tiles_of_no_size_pasted_over_each_other"), false,
         0, 0},

        // A tile with an alpha picture of its own, which libheif 1.15
        // pasted reading past the alpha's plane (found by the fuzzer).
        {"tile_with_an_alpha",
         ReadBytes(std::string(LUMBRAKE_FUZZ_CORPUS) + "/batch/heic_tile_with_an_alpha_read_past_its_plane"), false,
         0, 0},

        // Overlays libheif composes outside its buffers.
        {"overlay_input_above_its_canvas", RefusedFile("heic_overlay_input_one_row_above_its_canvas.heic"), false, 0,
         0},
        {"overlay_input_left_of_its_canvas", RefusedFile("heic_overlay_input_up_and_left_of_its_canvas.heic"), false,
         0, 0},
        {"overlay_input_with_alpha", RefusedFile("heic_overlay_input_with_alpha.heic"), false, 0, 0},

        // Boxes that libheif 1.15 and 1.19 read differently: a second
        // 'meta' box (1.15 takes the last), an 'iinf' holding more entries
        // than its count (1.19 reads the count), an 'iloc' of version 1
        // with an index size (1.19 reads the indices), an 'infe' of version
        // 4 and a grid of version 1 (1.19 refuses them).
        {"second_meta", WithSecondMeta(grid), false, 0, 0},
        {"more_item_entries_than_counted", Edited("grid_turned.heic", "iinf", 8, {0, 9}), false, 0, 0},
        {"location_indices_in_version_1", Edited("grid_turned.heic", "iloc", 9, {0x04}), false, 0, 0},
        {"item_entry_of_version_4", Edited("grid_turned.heic", "infe", 4, {4}), false, 0, 0},
        {"grid_of_version_1", Edited("grid_turned.heic", "idat", 4, {1}), false, 0, 0},
    };
    for (const CanvasCase& c : cases)
    {
        HeifCanvases canvases;
        EXPECT_EQ(CountHeifCanvases(c.file.data(), c.file.size(), canvases), c.counted) << c.name;
        if (c.counted)
        {
            EXPECT_EQ(canvases.pixels, c.pixels) << c.name;
            EXPECT_EQ(canvases.codedPictures, c.codedPictures) << c.name;
        }
    }
}

// A sound overlay is decoded as libheif composes it: here, the tile it
// stands for.
TEST(HeifPicture, TileOverlayShowsItsInput)
{
    wxImage tiled, overlaid;
    ASSERT_TRUE(tiled.LoadFile(wxString::FromUTF8(PictureFixture("grid_turned.heic")), wxBITMAP_TYPE_ANY));
    ASSERT_TRUE(overlaid.LoadFile(wxString::FromUTF8(PictureFixture("grid_overlay_tile.heic")), wxBITMAP_TYPE_ANY));
    EXPECT_EQ(LargestDifference(overlaid, tiled), 0);
}

// Damaged files of every kind are refused, with nothing left allocated (the
// sanitizer run checks that) and no half picture.
TEST(LibraryPicture, DamagedFilesAreRefusedWhole)
{
    for (const char* file : {"lossy.webp", "lossless_alpha.webp", "animated.webp", "odd.heic", "alpha.heic",
                             "grid_turned.heic", "odd.avif", "alpha.avif"})
    {
        SCOPED_TRACE(file);
        const Bytes sound = ReadBytes(PictureFixture(file));
        const PictureFormat* format = RecognisePictureFormat(sound.data(), std::min(sound.size(), PICTURE_HEAD_BYTES));
        ASSERT_TRUE(format && format->decoder);
        const PictureDecoder& decoder = DecoderLibrary(format->decoder);
        Bytes header = sound, half = sound;
        header.resize(40);
        half.resize(sound.size() / 2);
        for (const Bytes& bytes : {header, half, Bytes(sound.begin(), sound.begin() + 16)})
        {
            LibraryPicture picture;
            EXPECT_FALSE(DecodeLibraryPicture(decoder, bytes, 0, 0, picture));
            EXPECT_EQ(picture.Pixels().rgb, nullptr);
            EXPECT_EQ(picture.Pixels().alpha, nullptr);
        }
        LibraryPicture picture;
        EXPECT_TRUE(DecodeLibraryPicture(decoder, sound, 0, 0, picture));
    }
}

} // namespace
