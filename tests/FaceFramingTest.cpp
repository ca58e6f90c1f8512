// SPDX-License-Identifier: MIT
// Which face the window frames, at which rung of the ladder, and where the
// box goes.
#include "capture/FaceFraming.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

namespace
{

// Group photos: the widest face wins, however much surer the detector is
// of a smaller one (a 254 pixel face scored over a 338 one, a 590 over a
// 724); the surer only of faces of the same width.
TEST(FaceFraming, TheWidestFaceIsFramedAndOfTheSameWidthTheSurest)
{
    const struct
    {
        const char* name;
        std::vector<FoundFace> faces;
        int chosen; // index, or -1 for none
    } cases[] = {
        {"none", {}, -1},
        {"one", {{10, 10, 80, 80, 0.5}}, 0},
        {"the widest, though less sure", {{0, 0, 80, 80, 2.0}, {100, 0, 120, 120, 0.4}}, 1},
        {"one step of the detector's pyramid wider", {{0, 0, 254, 254, 2.1}, {300, 0, 338, 338, 0.9}}, 1},
        {"a woman's face over a man's", {{0, 0, 590, 590, 2.6}, {700, 0, 724, 724, 1.1}}, 1},
        {"a pixel wider", {{0, 0, 101, 101, 0.4}, {200, 0, 100, 100, 3.0}}, 0},
        {"of the same width, the surer", {{0, 0, 100, 100, 0.5}, {200, 0, 100, 100, 1.5}}, 1},
    };
    for (const auto& c : cases)
    {
        const FoundFace* face = WidestFace(c.faces);
        EXPECT_EQ(face ? int(face - c.faces.data()) : -1, c.chosen) << c.name;
    }
}

// Tab goes from the face the window opens with to the others, from left
// to right.
TEST(FaceFraming, TabGoesFromTheWidestFaceLeftToRight)
{
    const std::vector<FoundFace> group = {
        {500, 40, 90, 90, 1.0}, {100, 50, 100, 100, 0.5}, {300, 60, 120, 120, 0.8}, {700, 30, 100, 100, 2.0}};
    std::vector<int> lefts;
    for (const FoundFace& face : FacesInTurn(group))
        lefts.push_back(face.left);
    EXPECT_EQ(lefts, (std::vector<int>{300, 100, 500, 700}));
    EXPECT_TRUE(FacesInTurn({}).empty());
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
    const FramedFace framed = FrameFace({250, 100, 100, 100, 1.0}, 0.25, {0, VIEW_LADDER_RUNGS - 1});
    EXPECT_EQ(VIEW_LADDER[framed.rung], (ViewScale{1, 12}));
    EXPECT_EQ(framed.boxX, 100 - 24);
    EXPECT_EQ(framed.boxY, 50 - 28);
}

// The first search's copy has the most detail within 1024 x 768 pixels, up
// to the picture's own: whatever the screen, so that the same face is found
// on a small screen as on a large one. The finer one makes a face 40 pixels
// wide, or 4 % of the picture's longer side, 80 pixels wide, doubling a
// small picture.
TEST(FaceFraming, SearchedCopiesDependOnThePictureAlone)
{
    const struct
    {
        int width, height;
        SearchPlan first, finer;
        bool searchedAgain;
    } cases[] = {
        {4000, 3000, {{1, 4}, false}, {{1, 2}, false}, true},
        {6000, 4000, {{1, 6}, false}, {{1, 3}, false}, true},
        {4032, 3024, {{1, 4}, false}, {{1, 2}, false}, true},
        {3024, 4032, {{1, 4}, false}, {{1, 2}, false}, true},
        {8064, 6048, {{1, 8}, false}, {{1, 4}, false}, true},
        {1024, 768, {{1, 1}, false}, {{1, 1}, true}, true},
        // within the finer budget, faces of 48 pixels
        {1025, 768, {{5, 6}, false}, {{5, 6}, true}, true},
        // small pictures, searched doubled once the window is painted
        {500, 375, {{1, 1}, false}, {{1, 1}, true}, true},
        {128, 160, {{1, 1}, false}, {{1, 1}, true}, true},
        {640, 480, {{1, 1}, false}, {{1, 1}, true}, true},
        // a photo of 1500 pixels: faces of 60 pixels made 80
        {1500, 1000, {{2, 3}, false}, {{2, 3}, true}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const SearchPlan first = FirstSearch(c.width, c.height), finer = FinerSearch(c.width, c.height);
        EXPECT_EQ(first.copy, c.first.copy);
        EXPECT_EQ(first.doubled, c.first.doubled);
        EXPECT_LE(first.Pixels(c.width, c.height), MOST_SEARCHED_PIXELS);
        EXPECT_EQ(finer.copy, c.finer.copy);
        EXPECT_EQ(finer.doubled, c.finer.doubled);
        EXPECT_LE(finer.Pixels(c.width, c.height), MOST_FINER_PIXELS);
        EXPECT_EQ(IsFiner(finer, first), c.searchedAgain);
    }
}

} // namespace
