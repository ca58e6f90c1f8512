// SPDX-License-Identifier: MIT
// Pictures shown smaller: the averaging of an area, against averages worked
// out with real numbers.
#include "formats/AreaAverage.h"
#include "formats/PortraitFile.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

RgbPixels Noise(int width, int height)
{
    return {width, height, PixelsOf(MakeNoise(width, height))};
}

// Averaging worked out with real numbers: the area each shown pixel covers,
// every picture pixel weighted by the part of it inside, black beyond.
RgbPixels ReferenceAverage(const RgbPixels& picture, double scale, int x, int y, int width, int height)
{
    RgbPixels shown{width, height, std::vector<unsigned char>(size_t(width) * height * 3)};
    auto overlap = [](double from, double to, int pixel) {
        return std::max(0.0, std::min(to, pixel + 1.0) - std::max(from, double(pixel)));
    };
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
        {
            const double left = (x + i) / scale, right = (x + i + 1) / scale;
            const double top = (y + j) / scale, bottom = (y + j + 1) / scale;
            double sums[3] = {0, 0, 0};
            for (int py = std::max(0, int(top)); py < std::min(picture.height, int(std::ceil(bottom))); ++py)
                for (int px = std::max(0, int(left)); px < std::min(picture.width, int(std::ceil(right))); ++px)
                {
                    const double weight = overlap(left, right, px) * overlap(top, bottom, py);
                    for (int c = 0; c < 3; ++c)
                        sums[c] += weight * picture.data[(size_t(py) * picture.width + px) * 3 + c];
                }
            for (int c = 0; c < 3; ++c)
                shown.data[(size_t(j) * width + i) * 3 + c] =
                    static_cast<unsigned char>(std::lround(sums[c] * scale * scale));
        }
    return shown;
}

int LargestDifference(const RgbPixels& a, const RgbPixels& b)
{
    if (a.width != b.width || a.height != b.height)
        return 256;
    int largest = 0;
    for (size_t i = 0; i < a.data.size(); ++i)
        largest = std::max(largest, std::abs(a.data[i] - b.data[i]));
    return largest;
}

TEST(AreaAverage, AtScaleOneIsThePortraitCropBlackBeyondTheEdges)
{
    const RgbPixels picture = Noise(70, 90);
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
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            for (int c = 0; c < 3; ++c)
                picture.data[(size_t(y) * 120 + x) * 3 + c] = colours.data[(size_t(y / 4) * 30 + x / 4) * 3 + c];
    EXPECT_EQ(AreaAverage(picture.View(), {1, 4}, 0, 0, 30, 20).data, colours.data);
    const RgbPixels part = AreaAverage(picture.View(), {1, 4}, 7, 3, 5, 6);
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 5; ++i)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(part.data[(size_t(j) * 5 + i) * 3 + c], colours.data[(size_t(j + 3) * 30 + i + 7) * 3 + c]);
}

TEST(AreaAverage, MatchesAveragingWorkedOutWithRealNumbers)
{
    const RgbPixels picture = Noise(101, 77);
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
    const RgbPixels picture = Noise(1301, 1103);
    const struct
    {
        ViewScale scale;
        int x, y;
    } cases[] = {{{5, 6}, 0, 0}, {{1, 1}, 0, 0}, {{20, 21}, 7, 5}, {{3, 5}, 0, 11}};
    const int ROWS_AT_A_TIME = 7;
    for (const auto& c : cases)
    {
        const int width = ScaledLength(picture.width, c.scale) - c.x;
        const int height = ScaledLength(picture.height, c.scale) - c.y;
        const RgbPixels whole = AreaAverage(picture.View(), c.scale, c.x, c.y, width, height);
        std::vector<unsigned char> fewAtATime;
        for (int j = 0; j < height; j += ROWS_AT_A_TIME)
        {
            const RgbPixels rows =
                AreaAverage(picture.View(), c.scale, c.x, c.y + j, width, std::min(ROWS_AT_A_TIME, height - j));
            fewAtATime.insert(fewAtATime.end(), rows.data.begin(), rows.data.end());
        }
        EXPECT_TRUE(whole.data == fewAtATime) << c.scale.numerator << "/" << c.scale.denominator;
    }
}

TEST(AreaAverage, ScaledLengthsAreWholeShownPixels)
{
    EXPECT_EQ(ScaledLength(6000, {1, 4}), 1500);
    EXPECT_EQ(ScaledLength(4001, {1, 4}), 1000);
    EXPECT_EQ(ScaledLength(101, {3, 4}), 75);
    EXPECT_EQ(ScaledLength(100000, {1, 1}), 100000);
}

// A library's buffer may pad its rows; the same pixels average the same,
// in bands and in a portrait's area.
TEST(AreaAverage, RowsWithPaddingAverageAsRowsWithout)
{
    const RgbPixels picture = Noise(1001, 703);
    const size_t stride = size_t(picture.width) * 3 + 13;
    std::vector<unsigned char> padded(stride * size_t(picture.height), 0xA5);
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.data.begin() + std::ptrdiff_t(y) * picture.width * 3, picture.width * 3,
                    padded.begin() + std::ptrdiff_t(y * stride));
    const RgbView view{padded.data(), picture.width, picture.height, stride};
    const struct
    {
        ViewScale scale;
        int x, y, width, height;
    } cases[] = {{{1, 3}, 0, 0, 333, 234}, {{5, 6}, 0, 0, 834, 585}, {{1, 1}, 980, 690, 48, 56}, {{1, 2}, 470, 300, 48, 56}};
    for (const auto& c : cases)
        EXPECT_EQ(AreaAverage(view, c.scale, c.x, c.y, c.width, c.height).data,
                  AreaAverage(picture.View(), c.scale, c.x, c.y, c.width, c.height).data)
            << c.scale.numerator << "/" << c.scale.denominator << " at " << c.x << "," << c.y;
}

} // namespace
