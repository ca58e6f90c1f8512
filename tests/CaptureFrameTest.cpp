// SPDX-License-Identifier: MIT
// The capture window: its size, the box, the keys and the mouse.
#include "FrameFixture.h"
#include "TestPictures.h"
#include "WindowTesting.h"

#include "capture/ViewLadder.h"
#include "formats/AreaAverage.h"
#include "formats/Orientation.h"
#include "formats/PortraitFile.h"

#include "LibraryFixtures.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>



namespace
{

using CaptureFrameTest = FrameFixture;

// The window's inside for a view of a picture: magnified, where the picture
// is shown below the scale at which it fits, by the smallest whole factor
// that makes the view's shorter side MAGNIFIED_SIDE; the view itself where
// the picture is shown at a scale at which it fits.
wxSize ShownSize(wxSize view, bool belowFittingScale)
{
    const int shorter = std::min(view.x, view.y);
    const int factor =
        belowFittingScale && shorter < MAGNIFIED_SIDE ? (MAGNIFIED_SIDE + shorter - 1) / shorter : 1;
    return view * factor;
}

// The size of the view the window shows, in its own pixels.
wxSize ViewSize(CaptureFrame* frame)
{
    return frame->GetClientSize() / frame->GetMagnification();
}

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

// How far apart two pictures are, in colour levels per sample on average.
double MeanDifference(const wxImage& shown, const wxImage& expected)
{
    if (shown.GetSize() != expected.GetSize())
        return 256;
    const int samples = expected.GetWidth() * expected.GetHeight() * 3;
    double sum = 0;
    for (int i = 0; i < samples; ++i)
        sum += std::abs(shown.GetData()[i] - expected.GetData()[i]);
    return sum / samples;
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

// What reaches the toolkit's log target, which in a window run shows each
// message in a box of its own.
class RecordingLog : public wxLog
{
public:
    std::vector<wxString> messages;

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        messages.push_back(message);
    }
};

// Standard error, written into a file while one lives.
class CapturedStandardError
{
public:
    CapturedStandardError() : m_saved(dup(2))
    {
        std::fflush(stderr);
        const int file = open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, 2);
        close(file);
    }
    ~CapturedStandardError()
    {
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
    }
    std::string Text() const
    {
        std::fflush(stderr);
        const Bytes bytes = ReadBytes(m_path);
        return std::string(bytes.begin(), bytes.end());
    }

private:
    TempDir m_dir;
    std::string m_path = m_dir / "stderr";
    int m_saved;
};

// libpng and libtiff warn about sound files they then read whole: a common
// sRGB profile libpng knows to be slightly off (astronaut.png, from
// scikit-image's data, as Debian ships it), a camera's private TIFF tag.
// The window shows the picture and no box; the warning goes to standard
// error.
TEST_F(CaptureFrameTest, ReadersWarningsAboutPicturesThatLoadOpenNoBox)
{
    const wxImage gradient = MakeGradient(60, 70);
    const struct
    {
        const char* name;
        Bytes file;
        const char* warning;
    } cases[] = {
        {"astronaut.png", ReadBytes(PictureFixture("astronaut.png")), "lumbrake: iCCP: known incorrect sRGB profile"},
        {"scan.tif", TiffWithPrivateTag(gradient), "lumbrake: Unknown field with tag 65000 (0xfde8) encountered"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxImage expected;
        {
            const wxLogNull quiet;
            expected = DecodeWithToolkit(c.file);
        }
        ASSERT_TRUE(expected.IsOk());
        WriteBytes(m_dir / c.name, c.file);
        RecordingLog* log = new RecordingLog;
        wxLog* before = wxLog::SetActiveTarget(log);
        {
            const CapturedStandardError standardError;
            m_frame = new CaptureFrame(m_dir / c.name, m_dir.Path(), "", Faces(), m_errors);
            ShowAndWait(m_frame);
            EXPECT_NE(standardError.Text().find(c.warning), std::string::npos) << standardError.Text();
        }
        wxLog::SetActiveTarget(before);
        EXPECT_TRUE(log->messages.empty()) << log->messages.front();
        delete log;
        // Whole, at the scale the window chose (astronaut.png's face is
        // framed, the view magnified).
        m_frame->FinishFaceSearch();
        ProcessPendingEvents();
        const ViewScale scale = m_frame->GetScale();
        EXPECT_EQ(ViewSize(m_frame), wxSize(ScaledLength(expected.GetWidth(), scale),
                                            ScaledLength(expected.GetHeight(), scale)));
        const wxPoint box = m_frame->GetBoxPosition();
        EXPECT_EQ(m_frame->CapturedPixels().data,
                  AreaAverage(ViewOf(expected), scale, box.x, box.y, BOX_WIDTH, BOX_HEIGHT).data);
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

// The scales below are those the test display (1600 x 1200, no window
// manager) gives.
void ExpectTestDisplay()
{
    ASSERT_EQ(wxGetDisplaySize(), wxSize(1600, 1200)) << "the window tests' display is 1600 x 1200";
}

// Each pixel of colours blown up to a flat block of 4 x 4.
wxImage FlatBlocks(const wxImage& colours)
{
    return colours.Scale(colours.GetWidth() * 4, colours.GetHeight() * 4, wxIMAGE_QUALITY_NORMAL);
}

TEST_F(CaptureFrameTest, PicturesLargerThanTheScreenOpenScaledToFitIt)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTestDisplay());
    const struct
    {
        int width, height;
        wxBitmapType type; // JPEGs are decoded smaller, others averaged down
        ViewScale scale;
        wxSize client;
    } cases[] = {
        {1600, 1200, wxBITMAP_TYPE_JPEG, {1, 1}, {1600, 1200}},
        {1700, 1000, wxBITMAP_TYPE_BMP, {5, 6}, {1416, 833}},
        {1700, 1000, wxBITMAP_TYPE_JPEG, {5, 6}, {1416, 833}},
        {4000, 3000, wxBITMAP_TYPE_JPEG, {3, 8}, {1500, 1125}},
        {1000, 3000, wxBITMAP_TYPE_PNG, {3, 8}, {375, 1125}},
    };
    for (const auto& c : cases)
    {
        CaptureFrame* frame = OpenFile(EncodeWithToolkit(MakeGradient(c.width, c.height), c.type), "picture");
        EXPECT_EQ(frame->GetScale(), c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(frame->GetClientSize(), c.client) << c.width << "x" << c.height;
        EXPECT_EQ(frame->GetBoxPosition(), wxPoint(0, 0));
        frame->Destroy();
        ProcessPendingEvents();
    }
}

// Each step keeps the picture point under the box's centre there, to the
// nearest shown pixel, until the box has to stay inside the picture.
TEST_F(CaptureFrameTest, KeysAndTheWheelStepTheScale)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTestDisplay());
    CaptureFrame* frame =
        OpenFile(EncodeWithToolkit(MakeGradient(4000, 3000), wxBITMAP_TYPE_JPEG), "photo.jpg");
    frame->MoveBox(300, 200); // centre (324, 228): picture point (864, 608)
    const struct
    {
        const char* step;
        int key;   // or, when 0,
        int wheel; // a turn of the wheel
        ViewScale scale;
        wxPoint box;
    } steps[] = {
        {"+ at the largest scale that fits", '+', 0, {3, 8}, {300, 200}},
        {"-", '-', 0, {1, 3}, {264, 175}},
        {"keypad -", WXK_NUMPAD_SUBTRACT, 0, {3, 10}, {235, 155}},
        {"wheel towards the user", 0, -120, {1, 4}, {192, 125}},
        {"half a notch away", 0, 60, {1, 4}, {192, 125}},
        {"another half", 0, 60, {3, 10}, {235, 156}},
        {"=", '=', 0, {1, 3}, {264, 176}},
        {"keypad +", WXK_NUMPAD_ADD, 0, {3, 8}, {300, 202}},
        {"two notches towards the user", 0, -240, {3, 10}, {235, 156}},
    };
    for (const auto& s : steps)
    {
        if (s.key)
            EXPECT_FALSE(SendKey(s.key)) << s.step;
        else
            SendWheel(s.wheel);
        EXPECT_EQ(frame->GetScale(), s.scale) << s.step;
        EXPECT_EQ(frame->GetBoxPosition(), s.box) << s.step;
        EXPECT_EQ(frame->GetClientSize(),
                  wxSize(ScaledLength(4000, s.scale), ScaledLength(3000, s.scale))) << s.step;
    }
    // From the bottom-right corner down to the smallest scale at which the
    // picture holds the box (75 x 56), which keeps it inside; that view
    // is shown five times magnified, the box with it.
    frame->MoveBox(5000, 5000);
    for (int i = 0; i < 30; ++i)
        SendKey('-');
    EXPECT_EQ(frame->GetScale(), (ViewScale{3, 160}));
    EXPECT_EQ(frame->GetMagnification(), 5);
    EXPECT_EQ(frame->GetClientSize(), wxSize(375, 280));
    EXPECT_EQ(frame->GetBoxPosition(), wxPoint(27, 0));
}

TEST_F(CaptureFrameTest, PicturesThatFitStayAtScaleOneUnlessMadeSmaller)
{
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
    SendWheel(120);
    SendKey('+');
    EXPECT_EQ(frame->GetScale(), (ViewScale{1, 1}));
    EXPECT_EQ(frame->GetClientSize(), wxSize(200, 150));
    // Made smaller, each view is magnified to at least 240 pixels high.
    const struct
    {
        ViewScale scale;
        wxSize view;
        int magnification;
    } smaller[] = {
        {{5, 6}, {166, 125}, 2}, {{3, 4}, {150, 112}, 3}, {{2, 3}, {133, 100}, 3}, {{3, 5}, {120, 90}, 3},
        {{1, 2}, {100, 75}, 4},  {{5, 12}, {83, 62}, 4},  {{3, 8}, {75, 56}, 5},
        {{3, 8}, {75, 56}, 5}, // at a third, 50 rows could not hold the box
    };
    for (const auto& step : smaller)
    {
        SendKey('-');
        EXPECT_EQ(frame->GetScale(), step.scale);
        EXPECT_EQ(frame->GetMagnification(), step.magnification);
        EXPECT_EQ(frame->GetClientSize(), step.view * step.magnification);
    }
    for (int i = 0; i < 7; ++i)
        SendKey('+');
    EXPECT_EQ(frame->GetScale(), (ViewScale{1, 1}));
    frame->MoveBox(10, 20);
    ExpectShows(frame, WithInvertedOutline(m_picture, 10, 20));
}

TEST_F(CaptureFrameTest, BoxStaysInsideTheScaledPicture)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTestDisplay());
    CaptureFrame* frame =
        OpenFile(EncodeWithToolkit(MakeGradient(4000, 3000), wxBITMAP_TYPE_JPEG), "photo.jpg");
    frame->MoveBox(5000, 5000);
    EXPECT_EQ(frame->GetBoxPosition(), wxPoint(1500 - 48, 1125 - 56));
    SendMouse(wxEVT_MOTION, -10, 500);
    EXPECT_EQ(frame->GetBoxPosition(), wxPoint(0, 472));
    EXPECT_FALSE(SendKey(WXK_LEFT));
    EXPECT_EQ(frame->GetBoxPosition(), wxPoint(0, 472));
}

// At a quarter, a picture of flat 4 x 4 blocks shows and captures exactly
// the blocks' colours: the averaging is done on the picture itself.
TEST_F(CaptureFrameTest, ScaledPictureShowsAndCapturesTheAveragedPicture)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTestDisplay());
    const wxImage colours = MakeNoise(1500, 200);
    CaptureFrame* frame = OpenFile(EncodeWithToolkit(FlatBlocks(colours), wxBITMAP_TYPE_BMP), "blocks.bmp");
    ASSERT_EQ(frame->GetScale(), (ViewScale{1, 4}));
    frame->MoveBox(700, 100);
    ExpectShows(frame, WithInvertedOutline(colours, 700, 100));
    EXPECT_EQ(frame->CapturedPixels().data, PixelsOf(ExpectedCorner(colours, 700, 100)));
}

// WebP pictures are decoded by libwebp at the size shown and HEIF pictures
// averaged in libheif's own buffer; either way a capture holds exactly the
// pixels the toolkit's whole decode gives, averaged, at every scale.
TEST_F(CaptureFrameTest, WebpAndHeifPicturesCaptureTheirWholeDecodeAveraged)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTestDisplay());
    for (const char* name : {"wide.webp", "wavefronts.heic", "lossy_alpha.webp"})
    {
        SCOPED_TRACE(name);
        CaptureFrame* frame = OpenFile(ReadBytes(PictureFixture(name)), name);
        ASSERT_TRUE(m_picture.IsOk());
        EXPECT_EQ(frame->GetClientSize(), m_picture.GetSize());
        for (int step = 0; step < 4; ++step)
        {
            const ViewScale scale = frame->GetScale();
            const wxSize shown(ScaledLength(m_picture.GetWidth(), scale), ScaledLength(m_picture.GetHeight(), scale));
            EXPECT_EQ(frame->GetClientSize(), ShownSize(shown, step > 0)) << "step " << step;
            // Inside the picture, where the box must stay.
            const wxPoint box(std::max(0, std::min(shown.x / 2 - 7, shown.x - BOX_WIDTH)),
                              std::max(0, std::min(shown.y / 3 - 3, shown.y - BOX_HEIGHT)));
            frame->MoveBox(box.x, box.y);
            ASSERT_EQ(frame->GetBoxPosition(), box) << "step " << step;
            EXPECT_EQ(frame->CapturedPixels().data,
                      AreaAverage(ViewOf(m_picture), scale, box.x, box.y, BOX_WIDTH, BOX_HEIGHT).data)
                << "step " << step;
            SendKey('-');
        }
        frame->Destroy();
        ProcessPendingEvents();
    }
}

// Cameras store photos as the sensor saw them and say in a tag how to turn
// them; the window shows and captures them upright.
TEST_F(CaptureFrameTest, PhotosTaggedAsTurnedShowAndCaptureUpright)
{
    const Bytes jpeg = EncodeWithToolkit(MakeGradient(150, 100), wxBITMAP_TYPE_JPEG);
    const wxImage stored = DecodeWithToolkit(jpeg);
    const struct
    {
        int orientation;
        wxImage upright;
    } cases[] = {
        {6, stored.Rotate90(true)},
        {3, stored.Rotate180()},
        {8, stored.Rotate90(false)},
        {2, stored.Mirror(true)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.orientation);
        CaptureFrame* frame = OpenFile(WithApp1(jpeg, ExifOrientationBlock(c.orientation)), "photo.jpg");
        EXPECT_EQ(frame->GetClientSize(), c.upright.GetSize());
        frame->MoveBox(10, 20);
        ExpectShows(frame, WithInvertedOutline(c.upright, 10, 20));
        EXPECT_EQ(frame->CapturedPixels().data, PixelsOf(ExpectedCorner(c.upright, 10, 20)));
        frame->Destroy();
        ProcessPendingEvents();
    }
}

TEST_F(CaptureFrameTest, TurnedPhotosLargerThanTheScreenAreScaledUpright)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTestDisplay());
    const Bytes jpeg = EncodeWithToolkit(MakeGradient(4000, 3000), wxBITMAP_TYPE_JPEG);
    const wxImage upright = DecodeWithToolkit(jpeg).Rotate90(true);
    CaptureFrame* frame = OpenFile(WithApp1(jpeg, ExifOrientationBlock(6)), "photo.jpg");
    ASSERT_EQ(frame->GetScale(), (ViewScale{3, 10}));
    ASSERT_EQ(frame->GetClientSize(), wxSize(900, 1200));
    const wxImage averaged = ImageOf(AreaAverage(ViewOf(upright), {3, 10}, 0, 0, 900, 1200));
    frame->MoveBox(600, 900);
    // Shown from libjpeg's decoding at three eighths, averaged the rest of
    // the way, which is close to the average (a sideways picture would be
    // far from it); captured from the photo itself, exactly.
    ProcessPendingEvents();
    EXPECT_LT(MeanDifference(GrabClientArea(frame), WithInvertedOutline(averaged, 600, 900)), 3.0);
    EXPECT_EQ(frame->CapturedPixels().data, PixelsOf(ExpectedCorner(averaged, 600, 900)));
}

// A photo with a face opens with the box centred on the face, at the
// largest scale at which the face is at most three quarters of the box's
// width (36 pixels) on the screen: within a rung of that, as the
// detector's square is a guess within a tenth of the face's size.
TEST_F(CaptureFrameTest, PhotosWithAFaceOpenWithTheFaceFramed)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTestDisplay());
    const struct
    {
        const char* name;
        wxSize size;
        double zoom;
        wxPoint at;
        wxBitmapType type;
    } cases[] = {
        {"phone photo, face 400 pixels wide", {4000, 3000}, 4.5, {1500, 400}, wxBITMAP_TYPE_JPEG},
        {"a selfie", {3000, 4000}, 12, {-1500, -600}, wxBITMAP_TYPE_JPEG},
        {"a photo that fits the screen", {800, 600}, 1.5, {100, 50}, wxBITMAP_TYPE_PNG},
        {"astronaut.png as it is", {512, 512}, 1, {0, 0}, wxBITMAP_TYPE_PNG},
        {"face at the right and bottom edges", {1200, 900}, 2, {1200 - 560, 900 - 360}, wxBITMAP_TYPE_BMP},
        // Faces too small for the first search: a small picture's, found
        // in a copy the detector doubles, and a person's a few metres off
        // in a phone photo (4.9 % of its width), in the finer copy
        // searched once the window is painted.
        {"a small picture, face 48 pixels wide", {400, 300}, 0.55, {60, 20}, wxBITMAP_TYPE_JPEG},
        {"a phone photo, face 194 pixels wide", {4000, 3000}, 2.2, {2200, 900}, wxBITMAP_TYPE_JPEG},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FacePhoto photo = MakeFacePhoto(c.size, c.zoom, c.at);
        CaptureFrame* frame = OpenFile(EncodeWithToolkit(photo.picture, c.type), "face");
        const ViewScale scale = frame->GetScale();
        const double shownWidth = photo.face.width * double(scale.numerator) / scale.denominator;
        EXPECT_LE(shownWidth, 36 * 1.1);
        EXPECT_GT(shownWidth, 36 / 1.2 / 1.1);
        // Centred on the face, unless that would put the box beyond the
        // picture's edge.
        const wxSize client = ViewSize(frame);
        const double centreX = (photo.face.x + photo.face.width / 2.0) * scale.numerator / scale.denominator;
        const double centreY = (photo.face.y + photo.face.height / 2.0) * scale.numerator / scale.denominator;
        const wxPoint box = frame->GetBoxPosition();
        EXPECT_NEAR(box.x, std::max(0.0, std::min(centreX - 24, client.x - 48.0)), 4);
        EXPECT_NEAR(box.y, std::max(0.0, std::min(centreY - 28, client.y - 56.0)), 4);
        EXPECT_LE(box.x + BOX_WIDTH, client.x);
        EXPECT_LE(box.y + BOX_HEIGHT, client.y);
        frame->Destroy();
        ProcessPendingEvents();
    }
}

// A photo tagged as turned is searched upright: the face lying on its side
// in the stored picture is found, and framed where it shows.
TEST_F(CaptureFrameTest, FaceInATurnedPhotoIsFoundUpright)
{
    const FacePhoto photo = MakeFacePhoto({1200, 1600}, 2, {100, 300});
    const Bytes stored = EncodeWithToolkit(photo.picture.Rotate90(false), wxBITMAP_TYPE_JPEG);
    CaptureFrame* frame = OpenFile(WithApp1(stored, ExifOrientationBlock(6)), "turned.jpg");
    const ViewScale scale = frame->GetScale();
    EXPECT_EQ(ViewSize(frame), wxSize(ScaledLength(1200, scale), ScaledLength(1600, scale)));
    const double shownWidth = photo.face.width * double(scale.numerator) / scale.denominator;
    EXPECT_LE(shownWidth, 36 * 1.1);
    EXPECT_GT(shownWidth, 36 / 1.2 / 1.1);
    const wxPoint box = frame->GetBoxPosition();
    EXPECT_NEAR(box.x + 24, (photo.face.x + photo.face.width / 2.0) * scale.numerator / scale.denominator, 4);
    EXPECT_NEAR(box.y + 28, (photo.face.y + photo.face.height / 2.0) * scale.numerator / scale.denominator, 4);
}

// Pictures without a face open as they did before faces were looked for:
// at the largest scale that fits, the box at the top-left corner. A false
// face would move the box onto something else.
TEST_F(CaptureFrameTest, PicturesWithoutAFaceOpenAtTheCorner)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTestDisplay());
    std::vector<std::pair<std::string, Bytes>> pictures = {
        {"gradient.jpg", EncodeWithToolkit(MakeGradient(4000, 3000), wxBITMAP_TYPE_JPEG)},
        {"noise.png", EncodeWithToolkit(MakeNoise(1000, 700), wxBITMAP_TYPE_PNG)},
        {"blocks.bmp", EncodeWithToolkit(FlatBlocks(MakeNoise(300, 200)), wxBITMAP_TYPE_BMP)},
        {"scan.tif", TiffWithPrivateTag(MakeGradient(640, 480))},
    };
    for (const LibraryFixture* fixture = LIBRARY_FIXTURES; fixture != LIBRARY_FIXTURES + LIBRARY_FIXTURE_COUNT;
         ++fixture)
        pictures.emplace_back(fixture->file, ReadBytes(PictureFixture(fixture->file)));
    // The window itself, as a screenshot holds one.
    ProcessPendingEvents();
    CaptureFrame* shot = OpenFrame(MakeGradient(640, 400));
    pictures.emplace_back("screenshot.png", EncodeWithToolkit(GrabClientArea(shot), wxBITMAP_TYPE_PNG));
    shot->Destroy();
    ProcessPendingEvents();
    for (const auto& [name, bytes] : pictures)
    {
        SCOPED_TRACE(name);
        CaptureFrame* frame = OpenFile(bytes, name);
        const wxImage picture = m_picture;
        const OfferedRungs rungs = RungsFor(picture.GetWidth(), picture.GetHeight(), 1600, 1200);
        EXPECT_EQ(frame->GetScale(), VIEW_LADDER[rungs.first]);
        EXPECT_EQ(frame->GetBoxPosition(), wxPoint(0, 0));
        frame->Destroy();
        ProcessPendingEvents();
    }
}

// A view magnified factor times, each pixel a square, with the box's
// outline over factor times its area inverted, one pixel wide.
wxImage MagnifiedWithOutline(const wxImage& view, int factor, int boxX, int boxY)
{
    wxImage magnified(view.GetWidth() * factor, view.GetHeight() * factor);
    for (int y = 0; y < magnified.GetHeight(); ++y)
        for (int x = 0; x < magnified.GetWidth(); ++x)
            magnified.SetRGB(x, y, view.GetRed(x / factor, y / factor), view.GetGreen(x / factor, y / factor),
                             view.GetBlue(x / factor, y / factor));
    const wxImage plain = magnified.Copy();
    const int left = boxX * factor, top = boxY * factor;
    const int right = left + BOX_WIDTH * factor - 1, bottom = top + BOX_HEIGHT * factor - 1;
    for (int y = top; y <= bottom && y < magnified.GetHeight(); ++y)
        for (int x = left; x <= right && x < magnified.GetWidth(); ++x)
            if (x == left || x == right || y == top || y == bottom)
                magnified.SetRGB(x, y, 255 - plain.GetRed(x, y), 255 - plain.GetGreen(x, y), 255 - plain.GetBlue(x, y));
    return magnified;
}

// Made smaller than the screen needs, a small view is shown magnified to
// 240 pixels on its shorter side: each of its pixels a square, the box
// with them; the pointer and the arrows move the box by the view's pixels,
// and a capture is the view's 48 x 56 pixels under it, as unmagnified.
TEST_F(CaptureFrameTest, SmallViewsAreShownMagnifiedWithTheBox)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTestDisplay());
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
    SendKey('-');
    ASSERT_EQ(frame->GetScale(), (ViewScale{5, 6}));
    ASSERT_EQ(frame->GetMagnification(), 2);
    const wxImage view = ImageOf(AreaAverage(ViewOf(m_picture), {5, 6}, 0, 0, 166, 125));
    SendMouse(wxEVT_MOTION, 101, 75); // view pixel (50, 37)
    EXPECT_EQ(frame->GetBoxPosition(), wxPoint(26, 9));
    EXPECT_FALSE(SendKey(WXK_RIGHT));
    EXPECT_EQ(frame->GetBoxPosition(), wxPoint(27, 9));
    ExpectShows(frame, MagnifiedWithOutline(view, 2, 27, 9));
    EXPECT_EQ(frame->CapturedPixels().data, AreaAverage(ViewOf(m_picture), {5, 6}, 27, 9, 48, 56).data);
}

// The finer search's face is framed only while the player has not touched
// the window: a key pressed before it ends keeps the box where the key put
// it, at the scale the window opened with.
TEST_F(CaptureFrameTest, TheFinerSearchNeverMovesTheBoxOnceThePlayerActs)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTestDisplay());
    const FacePhoto photo = MakeFacePhoto({4000, 3000}, 2.2, {2200, 900});
    WriteBytes(m_dir / "far.jpg", EncodeWithToolkit(photo.picture, wxBITMAP_TYPE_JPEG));
    m_frame = new CaptureFrame(m_dir / "far.jpg", m_dir.Path(), "", Faces(), m_errors);
    const ViewScale opened = m_frame->GetScale();
    EXPECT_FALSE(SendKey(WXK_RIGHT));
    ShowAndWait(m_frame);
    m_frame->FinishFaceSearch();
    ProcessPendingEvents();
    EXPECT_EQ(m_frame->GetScale(), opened);
    EXPECT_EQ(m_frame->GetBoxPosition(), wxPoint(1, 0));
}

wxImage LoadFixture(const char* name)
{
    const wxLogNull quiet; // libpng's word on astronaut.png's colour profile
    wxImage image;
    image.LoadFile(wxString::FromUTF8(PictureFixture(name)), wxBITMAP_TYPE_ANY);
    return image;
}

// Photos no one here made (tests/fixtures/pictures/README.md), as they are
// and put together: each opens with its widest face framed, at the scale
// that makes it at most 36 pixels wide, the box centred on it; a cat's face
// is no face.
TEST_F(CaptureFrameTest, RealPhotosOpenWithTheirWidestFaceFramed)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTestDisplay());
    const wxImage astronaut = LoadFixture("astronaut.png"), hopper = LoadFixture("hopper.jpg");
    ASSERT_TRUE(astronaut.IsOk() && hopper.IsOk());
    // Where each face is in its own photo.
    const wxRect astronautFace(179, 83, 88, 88), hopperFace(37, 26, 53, 53);
    const auto scaled = [](const wxImage& image, double zoom) {
        return image.Scale(int(std::lround(image.GetWidth() * zoom)), int(std::lround(image.GetHeight() * zoom)),
                           wxIMAGE_QUALITY_HIGH);
    };
    const auto placed = [](const wxRect& face, double zoom, wxPoint at) {
        return wxRect(at.x + int(std::lround(face.x * zoom)), at.y + int(std::lround(face.y * zoom)),
                      int(std::lround(face.width * zoom)), int(std::lround(face.height * zoom)));
    };
    // Three people, the middle one's face the widest.
    wxImage group = MakeGradient(1320, 560);
    group.Paste(scaled(astronaut, 0.9), 0, 40);
    group.Paste(scaled(hopper, 2.5), 470, 100);
    group.Paste(astronaut.Mirror(), 800, 20);
    // A close-up: the astronaut's head, three times enlarged.
    const wxImage closeUp = scaled(astronaut.GetSubImage({130, 30, 190, 230}), 3);
    const struct
    {
        const char* name;
        Bytes file;
        bool hasFace;
        wxRect face; // in the upright picture
    } cases[] = {
        {"a small close-up", ReadBytes(PictureFixture("hopper.jpg")), true, hopperFace},
        {"a close-up", EncodeWithToolkit(closeUp, wxBITMAP_TYPE_JPEG), true, {147, 159, 264, 264}},
        {"a small group", EncodeWithToolkit(group, wxBITMAP_TYPE_JPEG), true, placed(hopperFace, 2.5, {470, 100})},
        {"tagged as turned",
         WithApp1(EncodeWithToolkit(scaled(hopper, 4).Rotate90(false), wxBITMAP_TYPE_JPEG), ExifOrientationBlock(6)),
         true, placed(hopperFace, 4, {0, 0})},
        {"a cat", ReadBytes(PictureFixture("chelsea.jpg")), false, {}},
        {"a cat, larger than the screen", EncodeWithToolkit(scaled(LoadFixture("chelsea.jpg"), 4), wxBITMAP_TYPE_JPEG),
         false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CaptureFrame* frame = OpenFile(c.file, "photo.jpg");
        const ViewScale scale = frame->GetScale();
        const wxPoint box = frame->GetBoxPosition();
        if (!c.hasFace)
        {
            EXPECT_EQ(box, wxPoint(0, 0));
        }
        else
        {
            const double shownWidth = c.face.width * double(scale.numerator) / scale.denominator;
            EXPECT_LE(shownWidth, 36 * 1.15);
            EXPECT_GT(shownWidth, 36 / 1.2 / 1.15);
            const wxSize view = ViewSize(frame);
            const double centreX = (c.face.x + c.face.width / 2.0) * scale.numerator / scale.denominator;
            const double centreY = (c.face.y + c.face.height / 2.0) * scale.numerator / scale.denominator;
            EXPECT_NEAR(box.x, std::max(0.0, std::min(centreX - 24, view.x - 48.0)), 5);
            EXPECT_NEAR(box.y, std::max(0.0, std::min(centreY - 28, view.y - 56.0)), 5);
            // Never a postage stamp.
            EXPECT_GE(std::min(frame->GetClientSize().x, frame->GetClientSize().y), MAGNIFIED_SIDE);
        }
        frame->Destroy();
        ProcessPendingEvents();
    }
}

// Tab goes through every face found, each at its own scale with the box
// centred on it, the widest first; Shift+Tab goes back.
TEST_F(CaptureFrameTest, TabGoesThroughTheFaces)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTestDisplay());
    FacePhoto photo = MakeFacePhoto({2000, 1200}, 2, {800, 100}); // face 176 pixels wide
    const FacePhoto smaller = MakeFacePhoto({600, 600}, 1, {0, 0}); // 88 pixels
    photo.picture.Paste(smaller.picture.GetSubImage({0, 0, 512, 512}), 100, 300);
    const wxRect faces[] = {photo.face, {100 + smaller.face.x, 300 + smaller.face.y, 88, 88}};
    CaptureFrame* frame = OpenFile(EncodeWithToolkit(photo.picture, wxBITMAP_TYPE_PNG), "group.png");
    const auto expectFramed = [&](const wxRect& face, const char* when) {
        SCOPED_TRACE(when);
        const ViewScale scale = frame->GetScale();
        const double shownWidth = face.width * double(scale.numerator) / scale.denominator;
        EXPECT_LE(shownWidth, 36 * 1.1);
        EXPECT_GT(shownWidth, 36 / 1.2 / 1.1);
        const wxPoint box = frame->GetBoxPosition();
        EXPECT_NEAR(box.x + 24, (face.x + face.width / 2.0) * scale.numerator / scale.denominator, 4);
        EXPECT_NEAR(box.y + 28, (face.y + face.height / 2.0) * scale.numerator / scale.denominator, 4);
    };
    expectFramed(faces[0], "opened");
    EXPECT_FALSE(SendKey(WXK_TAB));
    expectFramed(faces[1], "Tab");
    EXPECT_FALSE(SendKey(WXK_TAB));
    expectFramed(faces[0], "Tab again");
    wxKeyEvent shiftTab(wxEVT_KEY_DOWN);
    shiftTab.m_keyCode = WXK_TAB;
    shiftTab.m_shiftDown = true;
    shiftTab.SetEventObject(frame);
    frame->ProcessWindowEvent(shiftTab);
    expectFramed(faces[1], "Shift+Tab");
}

} // namespace
