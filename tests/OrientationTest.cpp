// SPDX-License-Identifier: MIT
// Pictures turned as their orientation tag says.
#include "formats/JpegPicture.h"
#include "formats/Orientation.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

namespace
{

// Checks turning by orientation value at three levels: whole small pictures against results
// written out by hand, areas cut before or after the turn, and the value read out of JPEG bytes.
// The small picture has numbered pixels, so a wrong turn shows as a wrong order of numbers. Noise
// serves for the areas, where a shift by one pixel should change the data. The tests share no
// state and can run in any order.
RgbPixels Noise(int width, int height)
{
    return {width, height, PixelsOf(MakeNoise(width, height))};
}

// A 3 x 2 picture whose pixels are numbered 1 to 6, row by row.
RgbPixels Numbered()
{
    RgbPixels picture{3, 2, {}};
    for (unsigned char n = 1; n <= 6; ++n)
        picture.data.insert(picture.data.end(), {n, n, n});
    return picture;
}

std::vector<int> NumbersOf(const RgbPixels& pixels)
{
    std::vector<int> numbers;
    // Numbered gives a pixel's three channels the same value, so the first of each three bytes
    // stands for the pixel.
    for (size_t i = 0; i < pixels.data.size(); i += 3)
        numbers.push_back(pixels.data[i]);
    return numbers;
}

//   stored:  1 2 3
//            4 5 6
TEST(Orientation, EachTagShowsThePictureAsCamerasMeanIt)
{
    const struct
    {
        int orientation;
        int width, height;
        // Values 5 to 8 swap the sides, so 3 x 2 becomes 2 x 3. For 6, a quarter turn clockwise,
        // the left column read from the bottom up becomes the top row: 4 1, then 5 2, then 6 3.
        std::vector<int> upright;
    } cases[] = {
        {1, 3, 2, {1, 2, 3, 4, 5, 6}}, {2, 3, 2, {3, 2, 1, 6, 5, 4}},
        {3, 3, 2, {6, 5, 4, 3, 2, 1}}, {4, 3, 2, {4, 5, 6, 1, 2, 3}},
        {5, 2, 3, {1, 4, 2, 5, 3, 6}}, {6, 2, 3, {4, 1, 5, 2, 6, 3}},
        {7, 2, 3, {6, 3, 5, 2, 4, 1}}, {8, 2, 3, {3, 6, 2, 5, 1, 4}},
    };
    for (const auto& c : cases)
    {
        const RgbPixels upright = Upright(Numbered().View(), c.orientation);
        EXPECT_EQ(upright.width, c.width) << c.orientation;
        EXPECT_EQ(upright.height, c.height) << c.orientation;
        EXPECT_EQ(NumbersOf(upright), c.upright) << c.orientation;
    }
}

// Cutting an area out of the upright picture, or cutting the stored area it
// comes from and turning that, gives the same pixels, also for areas that
// reach beyond the edges (black there).
TEST(Orientation, StoredAreasTurnIntoTheUprightAreas)
{
    // The sides differ so that mixing up width and height shows: for orientations 5 to 8 the
    // upright picture is 90 x 70.
    const RgbPixels stored = Noise(70, 90);
    const PixelArea areas[] = {{0, 0, 48, 56}, {10, 7, 48, 56}, {40, 30, 48, 56}, {0, 0, 100, 100}};
    for (int orientation = 1; orientation <= 8; ++orientation)
    {
        const RgbPixels upright = Upright(stored.View(), orientation);
        for (const PixelArea& area : areas)
        {
            // Takes the stored size, not the upright one, with an area in upright coordinates. For
            // orientation 6 the area 0, 0, 48 x 56 must come from x 0, y 42, 56 wide and 48 high:
            // upright columns 0 to 47 are stored rows 89 down to 42.
            const PixelArea from = StoredArea(orientation, 70, 90, area);
            const RgbPixels turned =
                Upright(AreaAverage(stored.View(), {1, 1}, from.x, from.y, from.width, from.height).View(),
                        orientation);
            const RgbPixels cut = AreaAverage(upright.View(), {1, 1}, area.x, area.y, area.width, area.height);
            EXPECT_EQ(turned.data, cut.data) << "orientation " << orientation << " area at " << area.x << ","
                                             << area.y;
        }
    }
}

// Gives 0 when the bytes do not open as a JPEG. That lies outside 1 to 8, so a refused file cannot
// pass for an upright one.
int OrientationOfBytes(Bytes bytes)
{
    JpegPicture picture;
    return picture.Open(bytes) ? picture.Orientation() : 0;
}

TEST(Orientation, JpegFilesSayHowTheyAreTurned)
{
    const Bytes jpeg = MakeJpeg({64, 48});
    Bytes truncated = ExifOrientationBlock(6);
    // Six bytes of Exif signature, eight of TIFF header and two of entry count make 16, so 20
    // bytes leave four of the entry's twelve.
    truncated.resize(20); // the directory's entry is cut off
    Bytes otherTag = ExifOrientationBlock(6);
    // Counted from the TIFF header after the signature, the first entry starts at 8 + 2 = 10. The
    // low byte comes first in this byte order.
    otherTag[6 + 10] = 0x13; // tag 0x0113 instead of 0x0112
    Bytes farDirectory = ExifOrientationBlock(6);
    farDirectory[6 + 4] = 0xF0; // the directory lies past the block's end
    const struct
    {
        const char* name;
        Bytes file;
        // A file that opens but has no usable value counts as 1, upright; 0 and 9 fall just
        // outside the valid range.
        int orientation;
    } cases[] = {
        {"no Exif block", jpeg, 1},
        {"turned a quarter clockwise", WithApp1(jpeg, ExifOrientationBlock(6)), 6},
        {"turned half way, Motorola order", WithApp1(jpeg, ExifOrientationBlock(3, true)), 3},
        {"turned a quarter anticlockwise", WithApp1(jpeg, ExifOrientationBlock(8)), 8},
        {"mirrored", WithApp1(jpeg, ExifOrientationBlock(2)), 2},
        {"value 0", WithApp1(jpeg, ExifOrientationBlock(0)), 1},
        {"value 9", WithApp1(jpeg, ExifOrientationBlock(9)), 1},
        {"block cut short", WithApp1(jpeg, truncated), 1},
        {"only another tag", WithApp1(jpeg, otherTag), 1},
        {"directory beyond the block", WithApp1(jpeg, farDirectory), 1},
        {"an APP1 that is not Exif", WithApp1(WithApp1(jpeg, ExifOrientationBlock(6)), {'h', 't', 't', 'p'}), 6},
        {"not a JPEG", EncodeWithToolkit(MakeGradient(8, 8), wxBITMAP_TYPE_PNG), 0},
        {"nothing", {}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrientationOfBytes(c.file), c.orientation) << c.name;
}

} // namespace
