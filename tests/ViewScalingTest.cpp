// SPDX-License-Identifier: MIT
// Pictures shown smaller or turned: the averaging, the ladder of scales and
// the orientation tag.
#include "capture/ViewLadder.h"
#include "formats/AreaAverage.h"
#include "formats/JpegPicture.h"
#include "formats/Orientation.h"
#include "formats/PortraitFile.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>


namespace
{

// Checks the averaging, the ladder of scales, the turning of pictures and the partial JPEG
// decoding, each against a result reached another way. Noise pictures go through AreaAverage and
// are held against ReferenceAverage, the portrait crop, or the same rows averaged in small strips.
// At scale 1 AreaAverage then serves the orientation and JPEG tests as the plain cutter of areas,
// so when its own tests fail as well, look at those first. The turning tests use a picture of six
// numbered pixels, small enough to write each expected order out by hand. No test leaves state for
// another.
RgbPixels Noise(int width, int height)
{
    return {width, height, PixelsOf(MakeNoise(width, height))};
}

// Averaging worked out with real numbers: the area each shown pixel covers,
// every picture pixel weighted by the part of it inside, black beyond.
RgbPixels ReferenceAverage(const RgbPixels& picture, double scale, int x, int y, int width, int height)
{
    // The product is widened to size_t from its first factor, so it is not worked out in int.
    RgbPixels shown{width, height, std::vector<unsigned char>(size_t(width) * height * 3)};
    // Length of the part of a pixel's unit interval that lies between from and to, or 0 when they
    // do not meet. From 1.2 to 2.4, pixel 1 gives 0.8 and pixel 2 gives 0.4.
    auto overlap = [](double from, double to, int pixel) {
        return std::max(0.0, std::min(to, pixel + 1.0) - std::max(from, double(pixel)));
    };
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
        {
            // x and y count shown pixels, so they are divided by the scale together with i and j.
            // At 5/6 with x 0, shown pixel 1 covers picture columns 1.2 to 2.4.
            const double left = (x + i) / scale, right = (x + i + 1) / scale;
            const double top = (y + j) / scale, bottom = (y + j + 1) / scale;
            double sums[3] = {0, 0, 0};
            // The bounds are widened to whole pixels and clipped to the picture: 1.2 to 2.4 visits
            // pixels 1 and 2. What lies outside is not visited and adds nothing, which is the same
            // as counting it black.
            for (int py = std::max(0, int(top)); py < std::min(picture.height, int(std::ceil(bottom))); ++py)
                for (int px = std::max(0, int(left)); px < std::min(picture.width, int(std::ceil(right))); ++px)
                {
                    // A corner pixel's weight is the product of its two overlaps: 0.8 across and
                    // 0.4 down gives 0.32 of a pixel.
                    const double weight = overlap(left, right, px) * overlap(top, bottom, py);
                    for (int c = 0; c < 3; ++c)
                        sums[c] += weight * picture.data[(size_t(py) * picture.width + px) * 3 + c];
                }
            // A shown pixel covers 1 / scale squared picture pixels, so multiplying by scale
            // squared divides by the whole covered area, the part beyond the picture included. A
            // pixel half over the edge comes out half as bright; dividing by the weights summed
            // would lose that.
            for (int c = 0; c < 3; ++c)
                shown.data[(size_t(j) * width + i) * 3 + c] =
                    static_cast<unsigned char>(std::lround(sums[c] * scale * scale));
        }
    return shown;
}

// The largest difference between two bytes at the same place. Sizes that differ give 256, one more
// than two bytes can differ by, so a wrong size exceeds the tolerances used here.
int LargestDifference(const RgbPixels& a, const RgbPixels& b)
{
    if (a.width != b.width || a.height != b.height)
        return 256;
    int largest = 0;
    // Both vectors are indexed by a's length; the size check above keeps that within b as long as
    // each holds width * height * 3 bytes.
    for (size_t i = 0; i < a.data.size(); ++i)
        largest = std::max(largest, std::abs(a.data[i] - b.data[i]));
    return largest;
}

TEST(AreaAverage, AtScaleOneIsThePortraitCropBlackBeyondTheEdges)
{
    const RgbPixels picture = Noise(70, 90);
    // With the 48 x 56 box, 22,34 ends exactly at the far corner (22 + 48 = 70, 34 + 56 = 90),
    // 40,50 hangs over two edges, 69,89 has one picture pixel left in it, and 100,0 lies wholly
    // outside and must be black.
    for (const auto& at : {std::pair<int, int>{0, 0}, {22, 34}, {40, 50}, {69, 89}, {100, 0}})
    {
        const RgbPixels crop = CropPortrait(picture.View(), at.first, at.second);
        EXPECT_EQ(AreaAverage(picture.View(), {1, 1}, at.first, at.second, BOX_WIDTH, BOX_HEIGHT).data,
                  crop.data)
            << at.first << "," << at.second;
    }
}

TEST(AreaAverage, FlatBlocksGiveTheirColoursExactly)
{
    // 4 x 4 blocks of one colour each, seen at a quarter: one pixel a block.
    const RgbPixels colours = Noise(30, 20);
    RgbPixels picture{120, 80, std::vector<unsigned char>(120 * 80 * 3)};
    // Whole-number division picks the block: columns 4 to 7 all give x / 4 = 1. Every 4 x 4
    // average is then over equal values, so no rounding can excuse a difference.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            for (int c = 0; c < 3; ++c)
                picture.data[(size_t(y) * 120 + x) * 3 + c] = colours.data[(size_t(y / 4) * 30 + x / 4) * 3 + c];
    EXPECT_EQ(AreaAverage(picture.View(), {1, 4}, 0, 0, 30, 20).data, colours.data);
    // The offset 7,3 is in shown pixels, not picture pixels, so shown pixel i,j must have the
    // colour of block i + 7, j + 3. Picture pixels would have started this part at column 28, row
    // 12.
    const RgbPixels part = AreaAverage(picture.View(), {1, 4}, 7, 3, 5, 6);
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 5; ++i)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(part.data[(size_t(j) * 5 + i) * 3 + c], colours.data[(size_t(j + 3) * 30 + i + 7) * 3 + c]);
}

TEST(AreaAverage, MatchesAveragingWorkedOutWithRealNumbers)
{
    // Neither 101 nor 77 divides by the scales' denominators, so pixels are left over at the right
    // and bottom: at 1/2, column 100 belongs to no whole shown pixel.
    const RgbPixels picture = Noise(101, 77);
    // Scales of the form 1/n must match exactly, because each shown pixel covers n x n whole
    // picture pixels. The others may be off by 1: at 3/4, shown pixel 1 runs from 1.33 to 2.67,
    // and such weights are not exact in a double.
    const struct
    {
        ViewScale scale;
        int x, y, width, height;
        int tolerance; // rounding of thirds, quarters, fifths and sixths in real numbers
    } cases[] = {
        {{1, 2}, 0, 0, 50, 38, 0},   {{1, 3}, 5, 4, 20, 18, 0},  {{1, 6}, 0, 0, 16, 12, 0},
        {{3, 4}, 0, 0, 75, 57, 1},   {{3, 4}, 31, 17, 40, 40, 1}, {{1, 4}, 20, 15, 10, 10, 0},
        {{1, 16}, 0, 0, 6, 4, 0},
        // Rungs whose shown pixels straddle picture pixels on both sides.
        {{5, 6}, 0, 0, 84, 64, 1},   {{5, 6}, 13, 9, 30, 30, 1}, {{3, 5}, 0, 0, 60, 46, 1},
        {{5, 12}, 3, 2, 30, 25, 1},  {{3, 10}, 0, 0, 30, 23, 1}, {{5, 24}, 0, 0, 21, 16, 1},
        {{3, 16}, 1, 1, 17, 13, 1},
    };
    for (const auto& c : cases)
    {
        const RgbPixels shown = AreaAverage(picture.View(), c.scale, c.x, c.y, c.width, c.height);
        // The reference gets the scale as a double while AreaAverage gets the fraction itself, so
        // the two do not share their arithmetic.
        const RgbPixels expected = ReferenceAverage(
            picture, double(c.scale.numerator) / c.scale.denominator, c.x, c.y, c.width, c.height);
        EXPECT_LE(LargestDifference(shown, expected), c.tolerance)
            << c.scale.numerator << "/" << c.scale.denominator << " at " << c.x << "," << c.y;
    }
}

// A photo's view is averaged in bands of rows on several threads; a few
// rows are too little work for a second thread. Every band's edge must give
// the bytes the rows give averaged a few at a time, at whole and fractional
// scales, from the picture's corner and from inside it.
TEST(AreaAverage, AViewAveragedInBandsIsTheSameAsAFewRowsAtATime)
{
    // Large enough to be worth several threads: at 5/6 the view is 1084 x 919 shown pixels.
    const RgbPixels picture = Noise(1301, 1103);
    const struct
    {
        ViewScale scale;
        int x, y;
    } cases[] = {{{5, 6}, 0, 0}, {{1, 1}, 0, 0}, {{20, 21}, 7, 5}, {{3, 5}, 0, 11}};
    const int ROWS_AT_A_TIME = 7;
    for (const auto& c : cases)
    {
        // Takes the offset off the scaled length, so the view ends at the picture's last whole
        // shown pixel. At 20/21 from 7,5 that leaves 1232 x 1045.
        const int width = ScaledLength(picture.width, c.scale) - c.x;
        const int height = ScaledLength(picture.height, c.scale) - c.y;
        const RgbPixels whole = AreaAverage(picture.View(), c.scale, c.x, c.y, width, height);
        std::vector<unsigned char> fewAtATime;
        // The last strip takes what remains: 919 rows make 131 strips of 7 and one of 2.
        for (int j = 0; j < height; j += ROWS_AT_A_TIME)
        {
            // The strip's start is given in shown rows, so its first row falls on the same
            // fraction of a picture row as in the whole view: row 7 at 5/6 starts at picture row
            // 8.4.
            const RgbPixels rows =
                AreaAverage(picture.View(), c.scale, c.x, c.y + j, width, std::min(ROWS_AT_A_TIME, height - j));
            fewAtATime.insert(fewAtATime.end(), rows.data.begin(), rows.data.end());
        }
        EXPECT_TRUE(whole.data == fewAtATime) << c.scale.numerator << "/" << c.scale.denominator;
    }
}

TEST(AreaAverage, ScaledLengthsAreWholeShownPixels)
{
    // A fraction of a shown pixel is dropped, not rounded: 4001 / 4 is 1000.25 and gives 1000, and
    // 101 * 3 / 4 is 75.75 and gives 75. Rounding up would add a last pixel that reaches past the
    // picture and is darkened by the black there.
    EXPECT_EQ(ScaledLength(6000, {1, 4}), 1500);
    EXPECT_EQ(ScaledLength(4001, {1, 4}), 1000);
    EXPECT_EQ(ScaledLength(101, {3, 4}), 75);
    EXPECT_EQ(ScaledLength(100000, {1, 1}), 100000);
}

// From 1 down to 1/64, each rung smaller than the one before and at most
// 1.2 times apart, so that some rung frames any face snugly.
TEST(ViewLadder, RungsAreAtMostOneFifthApart)
{
    EXPECT_EQ(VIEW_LADDER[0], (ViewScale{1, 1}));
    EXPECT_EQ(VIEW_LADDER[VIEW_LADDER_RUNGS - 1], (ViewScale{1, 64}));
    for (int rung = 1; rung < VIEW_LADDER_RUNGS; ++rung)
    {
        const ViewScale larger = VIEW_LADDER[rung - 1], smaller = VIEW_LADDER[rung];
        // smaller < larger <= 1.2 smaller, in whole numbers
        const long long a = (long long)larger.numerator * smaller.denominator;
        const long long b = (long long)smaller.numerator * larger.denominator;
        // Multiplying crosswise compares the fractions without rounding. Equal rungs fail here, so
        // a scale cannot stand in the ladder twice in a row.
        EXPECT_GT(a, b) << "rung " << rung;
        // A step of exactly 1.2 is allowed: from 1/1 to 5/6, a is 6 and b is 5, and 30 <= 30
        // holds.
        EXPECT_LE(5 * a, 6 * b) << "rung " << rung;
    }
}

TEST(ViewLadder, PicturesOpenAtTheLargestScaleThatFitsAndStopWhereTheBoxCoversThem)
{
    const struct
    {
        const char* name;
        int width, height;
        int areaWidth, areaHeight;
        // first is the largest scale at which both sides fit the area, last the smallest at which
        // the picture still covers the 48 x 56 box. For 4000 x 3000, 3/8 gives 1500 x 1125 and
        // 3/160 gives 75 x 56. The 4000 x 60 strip would be 50 high at 5/6, less than the box, so
        // it stays at scale 1 though it is wider than the area.
        ViewScale first, last;
    } cases[] = {
        {"fits at scale 1", 200, 150, 1600, 1200, {1, 1}, {3, 8}},
        {"exactly the area", 1600, 1200, 1600, 1200, {1, 1}, {3, 64}},
        {"a pixel too wide", 1601, 1200, 1600, 1200, {5, 6}, {3, 64}},
        {"12 megapixels", 4000, 3000, 1600, 1200, {3, 8}, {3, 160}},
        {"24 megapixels", 6000, 4000, 1600, 1200, {1, 4}, {1, 64}},
        {"upright photo", 3000, 4000, 1600, 1200, {3, 10}, {3, 160}},
        {"smaller than the box", 30, 40, 1600, 1200, {1, 1}, {1, 1}},
        {"the box's size", 48, 56, 1600, 1200, {1, 1}, {1, 1}},
        {"a strip that holds the box only at scale 1", 4000, 60, 1600, 1200, {1, 1}, {1, 1}},
        {"wider than 32767 pixels", 40000, 3000, 1600, 1200, {3, 80}, {3, 160}},
        {"more than the last rung can fit", 300000, 4000, 1600, 1200, {1, 64}, {1, 64}},
    };
    for (const auto& c : cases)
    {
        // The rungs are positions in VIEW_LADDER. They are compared through the scales they stand
        // for, so the cases do not depend on how many rungs lie between.
        const OfferedRungs rungs = RungsFor(c.width, c.height, c.areaWidth, c.areaHeight);
        EXPECT_EQ(VIEW_LADDER[rungs.first], c.first) << c.name << ": opening scale";
        EXPECT_EQ(VIEW_LADDER[rungs.last], c.last) << c.name << ": smallest scale";
    }
}

// A 3 x 2 picture whose pixels are numbered 1 to 6, row by row.
RgbPixels Numbered()
{
    RgbPixels picture{3, 2, {}};
    // The counter is an unsigned char because the braced list takes no narrowing from an int
    // variable. All three channels get the same number, which lets NumbersOf read a pixel back
    // from one byte.
    for (unsigned char n = 1; n <= 6; ++n)
        picture.data.insert(picture.data.end(), {n, n, n});
    return picture;
}

// Turns a picture made by Numbered back into its numbers, row by row. It reads the first byte of
// each pixel only, so a mix-up of channels would not show here.
std::vector<int> NumbersOf(const RgbPixels& pixels)
{
    std::vector<int> numbers;
    for (size_t i = 0; i < pixels.data.size(); i += 3)
        numbers.push_back(pixels.data[i]);
    return numbers;
}

//   stored:  1 2 3
//            4 5 6
TEST(Orientation, EachTagShowsThePictureAsCamerasMeanIt)
{
    // Tags 5 to 8 swap the sides, so 3 x 2 becomes 2 x 3. For tag 6 the stored left column, read
    // from the bottom up, becomes the top row: 4 1, then 5 2, then 6 3. Tag 8 turns the other way
    // and starts with 3 6.
    const struct
    {
        int orientation;
        int width, height;
        std::vector<int> upright;
    } cases[] = {
        {1, 3, 2, {1, 2, 3, 4, 5, 6}}, {2, 3, 2, {3, 2, 1, 6, 5, 4}},
        {3, 3, 2, {6, 5, 4, 3, 2, 1}}, {4, 3, 2, {4, 5, 6, 1, 2, 3}},
        {5, 2, 3, {1, 4, 2, 5, 3, 6}}, {6, 2, 3, {4, 1, 5, 2, 6, 3}},
        {7, 2, 3, {6, 3, 5, 2, 4, 1}}, {8, 2, 3, {3, 6, 2, 5, 1, 4}},
    };
    for (const auto& c : cases)
    {
        // The numbered picture is a temporary that lives until the end of this statement. The view
        // into it is good for the call, and the result holds its own pixels.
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
    // The sides differ, so width and height taken for one another on a quarter turn give other
    // pixels.
    const RgbPixels stored = Noise(70, 90);
    // The third area reaches column 88 and row 86: past the right edge while the picture is 70
    // wide, past the bottom once a quarter turn makes it 90 x 70. The last one takes in the whole
    // picture and black on two sides, either way round.
    const PixelArea areas[] = {{0, 0, 48, 56}, {10, 7, 48, 56}, {40, 30, 48, 56}, {0, 0, 100, 100}};
    for (int orientation = 1; orientation <= 8; ++orientation)
    {
        const RgbPixels upright = Upright(stored.View(), orientation);
        for (const PixelArea& area : areas)
        {
            // Takes the stored size and an upright area. With tag 6, the area 10,7 of 48 x 56
            // comes from stored columns 7 to 62 and rows 32 to 79, so its sides are swapped to 56
            // x 48.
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

// The orientation read from a file, or 0 when it does not open. 0 is no valid tag value, so it
// cannot be mistaken for an upright picture, which gives 1.
int OrientationOfBytes(Bytes bytes)
{
    JpegPicture picture;
    return picture.Open(bytes) ? picture.Orientation() : 0;
}

TEST(Orientation, JpegFilesSayHowTheyAreTurned)
{
    const Bytes jpeg = MakeJpeg({64, 48});
    Bytes truncated = ExifOrientationBlock(6);
    // Six bytes of Exif mark, eight of TIFF header and two of entry count come before the entry at
    // byte 16, so 20 bytes keep its tag and type but not its value.
    truncated.resize(20); // the directory's entry is cut off
    Bytes otherTag = ExifOrientationBlock(6);
    // Byte 6 + 10 is the first byte of the entry's tag, the low one in Intel order.
    otherTag[6 + 10] = 0x13; // tag 0x0113 instead of 0x0112
    Bytes farDirectory = ExifOrientationBlock(6);
    // Byte 6 + 4 is the low byte of the directory's offset, which is counted from the TIFF header
    // and not from the block's start.
    farDirectory[6 + 4] = 0xF0; // the directory lies past the block's end
    // A tag that is missing, unreadable or outside 1 to 8 counts as 1, so the picture is shown as
    // stored. An APP1 block of another kind must not hide the Exif one.
    const struct
    {
        const char* name;
        Bytes file;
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

JpegLayout Layout(int hSampling, int vSampling, bool grey = false, bool progressive = false, int restartRows = 0)
{
    // Neither side is a multiple of 16, the unit's size at 4:2:0: 300 is 18 units and 12 pixels,
    // 200 is 12 units and 8 pixels. The last units are therefore only partly picture.
    JpegLayout layout{300, 200};
    layout.hSampling = hSampling;
    layout.vSampling = vSampling;
    layout.grey = grey;
    layout.progressive = progressive;
    layout.restartRows = restartRows;
    return layout;
}

// A capture decodes only the area under the box; it must be exactly what
// the whole picture decoded gives there, whatever the layout, also at the
// picture's edges (black beyond them).
TEST(JpegPicture, AreasDecodeAsTheWholePictureDoes)
{
    const struct
    {
        const char* name;
        JpegLayout layout;
    } layouts[] = {
        {"4:2:0", Layout(2, 2)},         {"4:2:2", Layout(2, 1)},
        {"4:4:4", Layout(1, 1)},         {"grey", Layout(1, 1, true)},
        {"progressive", Layout(2, 2, false, true)}, {"restart markers", Layout(2, 2, false, false, 1)},
    };
    // Besides areas inside, these hold a single pixel, one that starts at negative coordinates,
    // one with only the picture's last pixel in it (299,199) and one wholly outside (400,10).
    const PixelArea areas[] = {
        {0, 0, 48, 56},    {101, 77, 64, 75}, {17, 33, 1, 1},    {250, 150, 60, 60},
        {-10, -20, 48, 56}, {0, 0, 300, 200},  {299, 199, 5, 5}, {400, 10, 8, 8},
    };
    for (const auto& l : layouts)
    {
        const Bytes file = MakeJpeg(l.layout);
        const wxImage whole = DecodeWithToolkit(file);
        JpegPicture picture;
        ASSERT_TRUE(picture.Open(file)) << l.name;
        EXPECT_EQ(picture.Width(), 300);
        EXPECT_EQ(picture.Height(), 200);
        // One opened picture decodes all the areas in turn, so a decode must not leave anything
        // behind that changes the next.
        for (const PixelArea& area : areas)
        {
            const RgbPixels expected = AreaAverage(ViewOf(whole), {1, 1}, area.x, area.y, area.width, area.height);
            EXPECT_EQ(picture.DecodeArea(area).data, expected.data)
                << l.name << ": " << area.width << "x" << area.height << " at " << area.x << "," << area.y;
        }
    }
}

TEST(JpegPicture, EighthsDecodeAtLibjpegsScaledSizes)
{
    const Bytes file = MakeJpeg({300, 200});
    JpegPicture picture;
    ASSERT_TRUE(picture.Open(file));
    const RgbPixels full = picture.DecodeAtEighths(8);
    EXPECT_EQ(full.data, PixelsOf(DecodeWithToolkit(file)));
    // libjpeg rounds scaled sizes up: 300 * 3 / 8 is 112.5 and gives 113, where ScaledLength would
    // drop the half.
    const struct
    {
        int eighths, width, height;
    } sizes[] = {{4, 150, 100}, {3, 113, 75}, {2, 75, 50}, {1, 38, 25}};
    for (const auto& size : sizes)
    {
        const RgbPixels scaled = picture.DecodeAtEighths(size.eighths);
        EXPECT_EQ(scaled.width, size.width) << size.eighths;
        EXPECT_EQ(scaled.height, size.height) << size.eighths;
    }
}

TEST(JpegPicture, DamagedOrCmykPicturesAreLeftToTheToolkit)
{
    JpegPicture cmyk;
    ASSERT_TRUE(cmyk.Open(MakeJpeg({JpegLayout{64, 48, 2, 2, false, false, 0, true}})));
    // A CMYK file opens like any other, so a caller has to ask HasPlainColours before it uses the
    // pixels.
    EXPECT_FALSE(cmyk.HasPlainColours());
    JpegPicture plain;
    ASSERT_TRUE(plain.Open(MakeJpeg({64, 48})));
    EXPECT_TRUE(plain.HasPlainColours());

    // A second frame header inside the image data is an error to libjpeg,
    // as it is to the toolkit's reader.
    Bytes damaged = MakeJpeg({300, 200});
    const Bytes frameHeader = {0xFF, 0xC0, 0x00, 0x02};
    // Written over the bytes seven tenths into the file, so its length and its headers stay as
    // they were.
    std::copy(frameHeader.begin(), frameHeader.end(), damaged.begin() + damaged.size() * 7 / 10);
    ASSERT_FALSE(DecodeWithToolkit(damaged).IsOk());
    JpegPicture picture;
    // Opening still succeeds, as the damage comes after the headers. It shows only when the pixels
    // are decoded, and an empty result is the sign of failure.
    ASSERT_TRUE(picture.Open(damaged));
    EXPECT_TRUE(picture.DecodeAtEighths(2).data.empty());
}

} // namespace
