// SPDX-License-Identifier: MIT
// The ladder of scales the window shows a picture at.
#include "capture/ViewLadder.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

namespace
{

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
        EXPECT_GT(a, b) << "rung " << rung;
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
        const OfferedRungs rungs = RungsFor(c.width, c.height, c.areaWidth, c.areaHeight);
        EXPECT_EQ(VIEW_LADDER[rungs.first], c.first) << c.name << ": opening scale";
        EXPECT_EQ(VIEW_LADDER[rungs.last], c.last) << c.name << ": smallest scale";
    }
}

} // namespace
