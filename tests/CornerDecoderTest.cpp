// SPDX-License-Identifier: MIT
// Decoding only the corner and writing it with libjpeg, as a batch run
// does without the toolkit, gives the very portrait the toolkit's full load
// and its JPEG writer give, byte for byte, for every layout it takes on;
// the rest it leaves to the toolkit.
#include "formats/CornerDecoder.h"
#include "formats/PortraitFile.h"

#include "TempDir.h"
#include "TestPictures.h"

#include <gtest/gtest.h>
#include <png.h>

namespace
{

// One encoded picture and what the corner decoder should say of it. The tests build these in
// memory, layout by layout, and hand them to ExpectSamePortraitBothWays, which puts the bytes in a
// file, decodes the corner and, where that succeeds, compares the finished portrait with the
// toolkit's.
struct Picture
{
    std::string name;
    Bytes bytes;
    // Also decides how far the check goes: for anything but DECODED the returned value is the
    // whole check.
    CornerResult expected;
};

// The portrait file each path makes of the picture: the corner through
// the program's own writer, the whole picture through the toolkit's.
void ExpectSamePortraitBothWays(const Picture& picture)
{
    SCOPED_TRACE(picture.name);
    TempDir dir;
    // The name has no extension, so the format has to be told from the bytes.
    WriteBytes(dir / "picture", picture.bytes);
    RgbPixels corner;
    // A failed ASSERT leaves this function alone, so the caller's loop still goes on to its next
    // picture.
    ASSERT_EQ(DecodePictureCorner(dir / "picture", BOX_WIDTH, BOX_HEIGHT, corner), picture.expected);
    if (picture.expected != CornerResult::DECODED)
        return;
    const wxImage whole = DecodeWithToolkit(picture.bytes);
    ASSERT_TRUE(whole.IsOk());
    // A picture smaller than the box gives a smaller corner: 1 wide stays 1 wide, while 300 wide
    // is cut to BOX_WIDTH.
    EXPECT_EQ(corner.width, std::min(whole.GetWidth(), BOX_WIDTH));
    EXPECT_EQ(corner.height, std::min(whole.GetHeight(), BOX_HEIGHT));
    EXPECT_EQ(EncodePortrait(corner.View(), 0, 0), ExpectedPortrait(whole));
}

TEST(CornerDecoder, JpegCornersMatchTheToolkitInEveryLayout)
{
    // With 2 and 2, one colour sample serves a square of four pixels, and libjpeg's default
    // upsampling blends neighbouring samples. Pixel column 47 then draws on sample 23 and also on
    // sample 24, which belongs to columns 48 and 49, so colours decoded without that neighbour
    // would differ at the edge.
    const struct
    {
        const char* name;
        int h, v;
    } samplings[] = {{"4:2:0", 2, 2}, {"4:2:2", 2, 1}, {"4:4:4", 1, 1}};
    std::vector<Picture> pictures;
    // Colour halved both ways is coded in blocks of 16 by 16 pixels. Widths 48 and 64 end on a
    // block's edge and are tried with one pixel less and more; heights 56 and 57 end inside the
    // block that starts at row 48.
    for (const auto& sampling : samplings)
        for (int width : {1, 47, 48, 49, 63, 64, 65, 300})
            for (int height : {20, 56, 57, 100})
            {
                JpegLayout layout{width, height, sampling.h, sampling.v};
                pictures.push_back({std::string(sampling.name) + " " + std::to_string(width) + "x" +
                                        std::to_string(height),
                                    MakeJpeg(layout), CornerResult::DECODED});
            }
    for (int width : {1, 48, 65, 300})
    {
        const std::string size = " " + std::to_string(width) + "x90";
        JpegLayout grey{width, 90};
        grey.grey = true;
        // A progressive file spreads its coefficients over several scans of the whole picture, so
        // even the top rows are not final until the last scan has been read.
        JpegLayout progressive{width, 90};
        progressive.progressive = true;
        JpegLayout restarts{width, 90};
        restarts.restartRows = 1;
        // libjpeg has no conversion from CMYK to RGB, so this layout is expected to go to the
        // toolkit.
        JpegLayout cmyk{width, 90};
        cmyk.cmyk = true;
        pictures.push_back({"grey" + size, MakeJpeg(grey), CornerResult::DECODED});
        pictures.push_back({"progressive" + size, MakeJpeg(progressive), CornerResult::DECODED});
        pictures.push_back({"restart markers" + size, MakeJpeg(restarts), CornerResult::DECODED});
        pictures.push_back({"cmyk" + size, MakeJpeg(cmyk), CornerResult::NOT_HANDLED});
    }
    pictures.push_back({"large 4:2:0", MakeJpeg({1999, 1201}), CornerResult::DECODED});
    for (const Picture& picture : pictures)
        ExpectSamePortraitBothWays(picture);
}

TEST(CornerDecoder, PngCornersMatchTheToolkitInEveryLayout)
{
    const struct
    {
        const char* name;
        int colourType, depth;
        bool interlaced, transparency;
        CornerResult expected;
    } layouts[] = {
        {"grey1", PNG_COLOR_TYPE_GRAY, 1, false, false, CornerResult::DECODED},
        {"grey2", PNG_COLOR_TYPE_GRAY, 2, false, false, CornerResult::DECODED},
        {"grey4", PNG_COLOR_TYPE_GRAY, 4, false, false, CornerResult::DECODED},
        {"grey8", PNG_COLOR_TYPE_GRAY, 8, false, false, CornerResult::DECODED},
        {"grey16", PNG_COLOR_TYPE_GRAY, 16, false, false, CornerResult::DECODED},
        {"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false, CornerResult::DECODED},
        {"rgb16", PNG_COLOR_TYPE_RGB, 16, false, false, CornerResult::DECODED},
        {"palette1", PNG_COLOR_TYPE_PALETTE, 1, false, false, CornerResult::DECODED},
        {"palette4", PNG_COLOR_TYPE_PALETTE, 4, false, false, CornerResult::DECODED},
        {"palette8", PNG_COLOR_TYPE_PALETTE, 8, false, false, CornerResult::DECODED},
        {"grey_alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, CornerResult::DECODED},
        {"grey_alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false, CornerResult::DECODED},
        {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, CornerResult::DECODED},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false, CornerResult::DECODED},
        {"palette_trns", PNG_COLOR_TYPE_PALETTE, 8, false, true, CornerResult::DECODED},
        {"palette2_trns", PNG_COLOR_TYPE_PALETTE, 2, false, true, CornerResult::DECODED},
        {"rgb_trns", PNG_COLOR_TYPE_RGB, 8, false, true, CornerResult::DECODED},
        {"rgb16_trns", PNG_COLOR_TYPE_RGB, 16, false, true, CornerResult::DECODED},
        {"grey_trns", PNG_COLOR_TYPE_GRAY, 8, false, true, CornerResult::DECODED},
        {"grey4_trns", PNG_COLOR_TYPE_GRAY, 4, false, true, CornerResult::DECODED},
        // Interlaced rows come in passes over the whole picture: the toolkit's.
        {"interlaced_rgb8", PNG_COLOR_TYPE_RGB, 8, true, false, CornerResult::NOT_HANDLED},
        {"interlaced_rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false, CornerResult::NOT_HANDLED},
    };
    // At depths below 8 several pixels share a byte, and widths such as 47 and 49 leave the last
    // one partly filled: at depth 1, 49 pixels take 7 bytes with 7 bits spare.
    for (const auto& layout : layouts)
        for (int width : {1, 47, 48, 49, 200})
            for (int height : {30, 56, 100})
            {
                PngLayout png{layout.colourType, layout.depth, layout.interlaced, width, height, layout.transparency};
                ExpectSamePortraitBothWays({std::string(layout.name) + " " + std::to_string(width) + "x" +
                                                std::to_string(height),
                                            MakePng(png), layout.expected});
            }
}

TEST(CornerDecoder, OtherFormatsAndBrokenCornersAreNotDecodedHere)
{
    const Bytes png = MakePng({PNG_COLOR_TYPE_RGB, 8, false, 60, 70});
    const Bytes jpeg = MakeJpeg({60, 70});
    // Only the first two bytes change; the rest is still a whole PNG, so this shows that the
    // opening bytes decide.
    Bytes bmpLookalike = png;
    bmpLookalike[0] = 'B';
    bmpLookalike[1] = 'M';
    // Here NOT_HANDLED goes with bytes that don't start as a PNG or JPEG, FAILED with those that
    // do but end too soon. The 33 bytes are the PNG signature's 8 and the header chunk's 25, with
    // no pixel data after them.
    const Picture pictures[] = {
        {"bmp", EncodeWithToolkit(MakeGradient(60, 70), wxBITMAP_TYPE_BMP), CornerResult::NOT_HANDLED},
        {"starts like a bmp", bmpLookalike, CornerResult::NOT_HANDLED},
        {"gif", EncodeWithToolkit(MakeGradient(6, 7), wxBITMAP_TYPE_GIF), CornerResult::NOT_HANDLED},
        {"empty", {}, CornerResult::NOT_HANDLED},
        {"png cut inside the corner", Bytes(png.begin(), png.begin() + png.size() / 4), CornerResult::FAILED},
        {"png header only", Bytes(png.begin(), png.begin() + 33), CornerResult::FAILED},
        {"jpeg header only", Bytes(jpeg.begin(), jpeg.begin() + 20), CornerResult::FAILED},
    };
    for (const Picture& picture : pictures)
        ExpectSamePortraitBothWays(picture);

    // Called directly, as the helper would create the file. A file that can't be opened counts as
    // NOT_HANDLED, not FAILED.
    RgbPixels corner;
    EXPECT_EQ(DecodePictureCorner("/nonexistent/picture.png", BOX_WIDTH, BOX_HEIGHT, corner),
              CornerResult::NOT_HANDLED);
}

} // namespace
