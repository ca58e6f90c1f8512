// The capture window: its size, the box, the keys and the mouse.
#include "FrameFixture.h"
#include "TestPictures.h"
#include "WindowTesting.h"

#include "formats/PortraitFile.h"

#include <gtest/gtest.h>
#include <wx/colour.h>

namespace
{

using CaptureFrameTest = FrameFixture;

// The picture as the window must show it: the box's border pixels in their
// complementary colour, everything else unchanged.
wxImage WithInvertedOutline(const wxImage& picture, int boxX, int boxY)
{
    wxImage expected = picture.Copy();
    for (int y = boxY; y < boxY + BOX_HEIGHT && y < picture.GetHeight(); ++y)
        for (int x = boxX; x < boxX + BOX_WIDTH && x < picture.GetWidth(); ++x)
        {
            const bool border = x == boxX || x == boxX + BOX_WIDTH - 1 || y == boxY ||
                                y == boxY + BOX_HEIGHT - 1;
            if (border)
                expected.SetRGB(x, y, 255 - picture.GetRed(x, y), 255 - picture.GetGreen(x, y),
                                255 - picture.GetBlue(x, y));
        }
    return expected;
}

wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

int CountDifferences(const wxImage& shown, const wxImage& expected)
{
    if (shown.GetSize() != expected.GetSize())
        return -1;
    int differences = 0;
    for (int i = 0; i < expected.GetWidth() * expected.GetHeight() * 3; ++i)
        differences += shown.GetData()[i] != expected.GetData()[i];
    return differences;
}

// The toolkit repaints when it gets to it, later on a busy machine: look
// again for a while before calling what the window shows wrong.
void ExpectShows(wxWindow* window, const wxImage& expected)
{
    wxImage shown = GrabClientArea(window);
    for (int attempt = 0; attempt < 50 && CountDifferences(shown, expected) != 0; ++attempt)
        shown = GrabClientArea(window);
    ASSERT_EQ(shown.GetSize(), expected.GetSize());
    int reported = 0;
    for (int y = 0; y < expected.GetHeight() && reported < 5; ++y)
        for (int x = 0; x < expected.GetWidth() && reported < 5; ++x)
            if (PixelAt(shown, x, y) != PixelAt(expected, x, y))
            {
                ++reported;
                ADD_FAILURE() << "pixel " << x << "," << y << " shows "
                              << PixelAt(shown, x, y).GetAsString(wxC2S_CSS_SYNTAX) << " instead of "
                              << PixelAt(expected, x, y).GetAsString(wxC2S_CSS_SYNTAX);
            }
    EXPECT_EQ(CountDifferences(shown, expected), 0);
}

TEST_F(CaptureFrameTest, ShowsThePictureAtItsSizeWithTheBoxAtTheCorner)
{
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
    EXPECT_EQ(frame->GetClientSize(), wxSize(200, 150));
    EXPECT_EQ(frame->GetTitle(), "Vultane v2.0");
    ASSERT_EQ(frame->GetIcons().GetIconCount(), 1u);
    EXPECT_EQ(frame->GetIcons().GetIconByIndex(0).GetWidth(), 48);
    EXPECT_EQ(frame->GetBoxPosition(), wxPoint(0, 0));
    ExpectShows(frame, WithInvertedOutline(m_picture, 0, 0));
}

// A portrait has no transparency, so the window shows the colours that a
// capture saves, with the box drawn over them, also where they are hidden.
TEST_F(CaptureFrameTest, TransparentPartsShowTheColoursACaptureSaves)
{
    wxImage colours = MakeGradient(200, 150);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 100; ++x)
            colours.SetRGB(x, y, 255, 0, 0);
    wxImage alpha = colours.Copy();
    alpha.InitAlpha();
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 100; ++x)
            alpha.SetAlpha(x, y, 0);
    wxImage masked = colours.Copy();
    masked.SetMaskColour(255, 0, 0);
    for (const wxImage& picture : {alpha, masked})
    {
        SCOPED_TRACE(picture.HasAlpha() ? "alpha" : "mask");
        CaptureFrame* frame = OpenFrame(picture);
        frame->MoveBox(30, 40);
        ExpectShows(frame, WithInvertedOutline(colours, 30, 40));
        m_frame->Destroy();
        ProcessPendingEvents();
    }
}

TEST_F(CaptureFrameTest, MovingTheBoxRepaintsTheOldAndTheNewArea)
{
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
    frame->MoveBox(10, 20);
    ExpectShows(frame, WithInvertedOutline(m_picture, 10, 20));
    frame->MoveBox(100, 60);
    ExpectShows(frame, WithInvertedOutline(m_picture, 100, 60));
    // Overlapping the old area by a pixel leaves no trace either.
    frame->MoveBox(101, 61);
    ExpectShows(frame, WithInvertedOutline(m_picture, 101, 61));
}

TEST_F(CaptureFrameTest, BoxStaysInsideThePicture)
{
    const struct
    {
        int width, height; // picture
        int x, y;          // asked for
        wxPoint box;       // where the box goes
    } cases[] = {
        {200, 150, 10, 20, {10, 20}},   {200, 150, -5, -7, {0, 0}},
        {200, 150, 500, 500, {152, 94}}, {200, 150, 152, 94, {152, 94}},
        {200, 150, 153, 95, {152, 94}},  {30, 40, 5, 5, {0, 0}},
        {30, 40, -1, -1, {0, 0}},        {48, 56, 1, 1, {0, 0}},
    };
    for (const auto& c : cases)
    {
        CaptureFrame* frame = OpenFrame(MakeGradient(c.width, c.height));
        frame->MoveBox(c.x, c.y);
        EXPECT_EQ(frame->GetBoxPosition(), c.box)
            << c.width << "x" << c.height << " asked " << c.x << "," << c.y;
        frame->Destroy();
        ProcessPendingEvents();
    }
}

TEST_F(CaptureFrameTest, SmallPictureShowsOnlyTheVisiblePartOfTheOutline)
{
    CaptureFrame* frame = OpenFrame(MakeGradient(30, 40));
    ExpectShows(frame, WithInvertedOutline(m_picture, 0, 0));
}

TEST_F(CaptureFrameTest, ArrowKeysNudgeTheBoxByOnePixel)
{
    const struct
    {
        int key;
        wxPoint from, to;
    } cases[] = {
        {WXK_LEFT, {10, 10}, {9, 10}},    {WXK_RIGHT, {10, 10}, {11, 10}},
        {WXK_UP, {10, 10}, {10, 9}},      {WXK_DOWN, {10, 10}, {10, 11}},
        {WXK_LEFT, {0, 5}, {0, 5}},       {WXK_UP, {5, 0}, {5, 0}},
        {WXK_RIGHT, {152, 5}, {152, 5}},  {WXK_DOWN, {5, 94}, {5, 94}},
    };
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
    for (const auto& c : cases)
    {
        frame->MoveBox(c.from.x, c.from.y);
        EXPECT_FALSE(SendKey(c.key));
        EXPECT_EQ(frame->GetBoxPosition(), c.to) << "key " << c.key << " from " << c.from.x << "," << c.from.y;
    }
    ExpectShows(frame, WithInvertedOutline(m_picture, 5, 94));
}

TEST_F(CaptureFrameTest, OtherKeysGoOnToTheToolkit)
{
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
    for (int key : {int('A'), int(WXK_F1), int(WXK_TAB), int(WXK_HOME)})
        EXPECT_TRUE(SendKey(key)) << key;
    EXPECT_EQ(frame->GetBoxPosition(), wxPoint(0, 0));
    EXPECT_FALSE(FrameIsClosing());
}

TEST_F(CaptureFrameTest, EscapeClosesWithoutWriting)
{
    OpenFrame(MakeGradient(200, 150));
    EXPECT_FALSE(SendKey(WXK_ESCAPE));
    EXPECT_TRUE(FrameIsClosing());
    EXPECT_FALSE(FileExists(UsersFolder()));
}

TEST_F(CaptureFrameTest, PointerSitsAtTheBoxCentre)
{
    const struct
    {
        int x, y;
        wxPoint box;
    } cases[] = {
        {100, 60, {76, 32}}, {0, 0, {0, 0}}, {199, 149, {152, 94}}, {-40, 400, {0, 94}},
    };
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
    for (const auto& c : cases)
    {
        SendMouse(wxEVT_MOTION, c.x, c.y);
        EXPECT_EQ(frame->GetBoxPosition(), c.box) << c.x << "," << c.y;
    }
}

// The last move of a pointer can go unreported (GTK holds moves back while
// an earlier one waits behind a long paint); the box must still end under
// the pointer where it came to rest, not where an earlier move put it.
TEST_F(CaptureFrameTest, BoxEndsUnderTheRestingPointerWhenItsLastMoveIsLost)
{
    CaptureFrame* frame = OpenFrame(MakeGradient(300, 200));
    // The pointer comes to rest while the window handles nothing: its moves
    // are lost.
    frame->SetEvtHandlerEnabled(false);
    frame->WarpPointer(100, 120);
    ProcessPendingEvents();
    frame->SetEvtHandlerEnabled(true);
    // An earlier move, handled late.
    SendMouse(wxEVT_MOTION, 95, 115);
    EXPECT_EQ(frame->GetBoxPosition(), wxPoint(71, 87));
    ProcessPendingEvents();
    EXPECT_EQ(frame->GetBoxPosition(), wxPoint(76, 92));
    ExpectShows(frame, WithInvertedOutline(m_picture, 76, 92));
    // Away from where later windows open, so that they see no move.
    frame->WarpPointer(5000, 5000);
    ProcessPendingEvents();
}

TEST_F(CaptureFrameTest, PressCapturesTheMouseAndReleaseLetsItGo)
{
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
    SendMouse(wxEVT_LEFT_DOWN, 50, 50);
    EXPECT_TRUE(frame->HasCapture());
    SendMouse(wxEVT_LEFT_DOWN, 50, 50); // already held: not captured twice
    EXPECT_TRUE(frame->HasCapture());
    frame->ReleaseMouse();
    EXPECT_FALSE(frame->HasCapture());
}

} // namespace
