// SPDX-License-Identifier: MIT
// Which face the window frames, at which rung of the ladder, and where the
// box goes.
#include "capture/FaceFraming.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

namespace
{

TEST(FaceFraming, TheLargestFaceIsFramedAndOfLikeSizesTheSurest)
{
    const struct
    {
        const char* name;
        std::vector<FoundFace> faces;
        int chosen; // index, or -1 for none
    } cases[] = {
        {"none", {}, -1},
        {"one", {{10, 10, 80, 80, 0.5}}, 0},
        {"the largest, though less sure", {{0, 0, 80, 80, 2.0}, {100, 0, 120, 120, 0.4}}, 1},
        {"of like size, the surer", {{0, 0, 110, 110, 0.5}, {200, 0, 100, 100, 1.5}}, 1},
        {"like size is within 1.2 times", {{0, 0, 120, 120, 0.5}, {200, 0, 99, 99, 3.0}}, 0},
        {"like size at exactly 1.2 times", {{0, 0, 120, 120, 0.5}, {200, 0, 100, 100, 3.0}}, 1},
    };
    for (const auto& c : cases)
    {
        const FoundFace* face = MostProminentFace(c.faces);
        EXPECT_EQ(face ? int(face - c.faces.data()) : -1, c.chosen) << c.name;
    }
}

TEST(FaceFraming, TheFaceTakesAtMostThreeQuartersOfTheBoxWidth)
{
    const OfferedRungs all{0, VIEW_LADDER_RUNGS - 1};
    const struct
    {
        const char* name;
        double faceWidth;
        OfferedRungs rungs;
        ViewScale expected;
    } cases[] = {
        {"fits at scale 1", 36, all, {1, 1}},
        {"a pixel more", 37, all, {5, 6}},
        {"400 pixels: 33 on the screen", 400, all, {1, 12}},
        {"432 pixels: exactly 36", 432, all, {1, 12}},
        {"never larger than the picture opens at", 20, {7, 29}, {3, 8}},
        {"wider than the last rung can make it", 5000, {7, 29}, {3, 160}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VIEW_LADDER[FramingRung(c.faceWidth, c.rungs)], c.expected) << c.name;
}

// Found in a copy at a quarter: the face at (250, 100), 100 wide, is at
// (1000, 400), 400 wide, in the picture; at a twelfth it is 33 wide, its
// centre at (100, 50), and the box's corner 24 and 28 pixels up and left.
TEST(FaceFraming, TheBoxIsCentredOnTheFace)
{
    const FramedFace framed = FrameFace({250, 100, 100, 100, 1.0}, {1, 4}, {0, VIEW_LADDER_RUNGS - 1});
    EXPECT_EQ(VIEW_LADDER[framed.rung], (ViewScale{1, 12}));
    EXPECT_EQ(framed.boxX, 100 - 24);
    EXPECT_EQ(framed.boxY, 50 - 28);
}

TEST(FaceFraming, TheSearchedCopyIsAtMost1024By768AndNoLargerThanTheView)
{
    const struct
    {
        int width, height, firstRung;
        ViewScale expected;
    } cases[] = {
        {1024, 768, 0, {1, 1}},   {1025, 768, 0, {5, 6}}, {4000, 3000, 0, {1, 4}},
        {6000, 4000, 8, {1, 6}},  {8064, 6048, 0, {1, 8}}, {640, 480, 0, {1, 1}},
        // never above the scale the window opens at
        {640, 480, 2, {3, 4}},    {4000, 3000, 12, {3, 16}},
        {4000, 3000, VIEW_LADDER_RUNGS - 1, {1, 64}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchScale(c.width, c.height, c.firstRung), c.expected) << c.width << " x " << c.height;
}

} // namespace
