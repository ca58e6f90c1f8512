// SPDX-License-Identifier: MIT
// The capture window on a scaled screen (GDK_SCALE=2): the picture drawn
// with the screen's own pixels, the box and the capture in the window's.
// Runs where the screen is scaled (ctest runs it so), and is skipped
// elsewhere.
#include "FrameFixture.h"
#include "TestPictures.h"

#include "formats/AreaAverage.h"
#include "formats/PortraitFile.h"
#include "handlers/ImagePixels.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{

using ScaledScreenTest = FrameFixture;

TEST_F(ScaledScreenTest, PictureIsDrawnWithTheScreensPixels)
{
    // Larger than the display's 800 x 600 window pixels: shown reduced.
    CaptureFrame* frame = OpenFrame(MakeNoise(1800, 1300));
    const int screen = int(frame->GetContentScaleFactor());
    if (screen < 2)
        GTEST_SKIP() << "the screen is not scaled";
    const ViewScale shown = frame->GetScale();
    ASSERT_LT(shown.numerator, shown.denominator) << "not shown reduced";
    const wxSize view(ScaledLength(1800, shown), ScaledLength(1300, shown));

    // The bitmap is the picture at twice the view's scale, drawn into the
    // window's size.
    const wxBitmap& drawn = frame->GetShownBitmap();
    EXPECT_EQ(drawn.GetScaleFactor(), double(screen));
    EXPECT_EQ(drawn.GetLogicalSize(), view);
    ViewScale sharp{shown.numerator * screen, shown.denominator};
    const int common = std::gcd(sharp.numerator, sharp.denominator);
    sharp = {sharp.numerator / common, sharp.denominator / common};
    const wxImage expected =
        ImageOf(AreaAverage(ViewOf(m_picture), sharp, 0, 0, view.x * screen, view.y * screen));
    EXPECT_EQ(PixelsOf(drawn.ConvertToImage()), PixelsOf(expected));

    // The box and the capture are in the window's pixels, as on any screen.
    frame->MoveBox(100, 80);
    EXPECT_EQ(frame->GetBoxPosition(), wxPoint(100, 80));
    EXPECT_EQ(frame->CapturedPixels().data,
              AreaAverage(ViewOf(m_picture), shown, 100, 80, BOX_WIDTH, BOX_HEIGHT).data);
}

} // namespace
