// SPDX-License-Identifier: MIT
// The face detector scans its pyramid's levels on threads of its own: it
// must find exactly what one call to dlib's own detector finds.
#include "faces/FaceDetection.h"

#include "LibraryFixtures.h"
#include "TestPictures.h"

#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/image_transforms/assign_image.h>

#include <gtest/gtest.h>
#include <wx/log.h>

#include <memory>

namespace
{

// dlib's own detector, on the picture enlarged as dlib enlarges one where
// asked; the faces in the picture's pixels.
std::vector<dlib::rect_detection> DlibFinds(const wxImage& picture, double threshold, bool doubled)
{
    dlib::array2d<dlib::rgb_pixel> colour(picture.GetHeight(), picture.GetWidth());
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            colour[y][x] = dlib::rgb_pixel(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
    dlib::array2d<unsigned char> grey;
    dlib::assign_image(grey, colour);
    dlib::pyramid_down<2> halves;
    if (doubled)
        dlib::pyramid_up(grey, halves);
    dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
    std::vector<dlib::rect_detection> found;
    detector(grey, found, threshold);
    if (doubled)
        for (dlib::rect_detection& face : found)
            face.rect = dlib::rectangle(halves.rect_down(face.rect));
    return found;
}

TEST(FaceDetector, FindsWhatDlibsDetectorFindsInOneCall)
{
    wxImage astronaut;
    {
        const wxLogNull quiet; // libpng's word on its colour profile
        ASSERT_TRUE(astronaut.LoadFile(wxString::FromUTF8(PictureFixture("astronaut.png")), wxBITMAP_TYPE_PNG));
    }
    // Two faces of different sizes, found at different levels by
    // different filters, and the one turned.
    wxImage two = MakeFacePhoto({1000, 750}, 1.5, {50, 60}).picture;
    two.Paste(astronaut.Scale(340, 340, wxIMAGE_QUALITY_BOX_AVERAGE).Mirror(), 600, 300);
    // A face of about 50 pixels, below the detector's 80, and found where
    // the picture is searched doubled.
    const wxImage small = astronaut.Scale(192, 192, wxIMAGE_QUALITY_BOX_AVERAGE);
    const struct
    {
        const char* name;
        wxImage picture;
        bool doubled;
        size_t faces;
    } cases[] = {
        {"two faces", two, false, 2},
        {"astronaut.png", astronaut, false, 1},
        {"enlarged in a photo", MakeFacePhoto({1000, 750}, 2.25, {300, 100}).picture, false, 1},
        {"small in a photo", MakeFacePhoto({1024, 768}, 1.2, {600, 300}).picture, false, 1},
        {"a small picture's face", small, false, 0},
        {"a small picture's face, doubled", small, true, 1},
        {"noise", MakeNoise(900, 700), false, 0},
        {"gradient", MakeGradient(1024, 768), false, 0},
        {"noise, doubled", MakeNoise(300, 200), true, 0},
        {"smaller than the detector's window", MakeGradient(60, 50), false, 0},
    };
    const std::unique_ptr<FaceDetector, void (*)(FaceDetector*)> detector(LumbrakeMakeFaceDetector(),
                                                                           LumbrakeFreeFaceDetector);
    ASSERT_TRUE(detector);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<FoundFace> ours(64);
        const int count = LumbrakeFindFaces(detector.get(), c.picture.GetData(), c.picture.GetWidth(),
                                            c.picture.GetHeight(), c.doubled, ours.data(), int(ours.size()));
        // The detector's own threshold for a face.
        const std::vector<dlib::rect_detection> dlibs = DlibFinds(c.picture, 0.3, c.doubled);
        ASSERT_EQ(size_t(count), dlibs.size());
        EXPECT_EQ(dlibs.size(), c.faces);
        for (size_t i = 0; i < dlibs.size(); ++i)
        {
            EXPECT_EQ(ours[i].left, dlibs[i].rect.left());
            EXPECT_EQ(ours[i].top, dlibs[i].rect.top());
            EXPECT_EQ(ours[i].width, int(dlibs[i].rect.width()));
            EXPECT_EQ(ours[i].height, int(dlibs[i].rect.height()));
            EXPECT_EQ(ours[i].confidence, dlibs[i].detection_confidence);
        }
    }
}

TEST(FaceDetector, RefusesPicturesThatAreNone)
{
    const std::unique_ptr<FaceDetector, void (*)(FaceDetector*)> detector(LumbrakeMakeFaceDetector(),
                                                                           LumbrakeFreeFaceDetector);
    const unsigned char pixel[3] = {1, 2, 3};
    FoundFace face;
    EXPECT_EQ(LumbrakeFindFaces(detector.get(), pixel, 0, 1, 0, &face, 1), -1);
    EXPECT_EQ(LumbrakeFindFaces(detector.get(), nullptr, 1, 1, 0, &face, 1), -1);
    EXPECT_EQ(LumbrakeFindFaces(nullptr, pixel, 1, 1, 0, &face, 1), -1);
    EXPECT_EQ(LumbrakeFindFaces(detector.get(), pixel, 1, 1, 0, &face, 1), 0);
    EXPECT_EQ(LumbrakeFindFaces(detector.get(), pixel, 1, 1, 1, &face, 1), 0);
}

} // namespace
