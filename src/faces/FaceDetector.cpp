// SPDX-License-Identifier: MIT
// Faces found with dlib's HOG frontal face detector, whose model is
// compiled into dlib's headers: no model file is read.
#include "faces/FaceDetection.h"

#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/image_transforms/assign_image.h>

#include <algorithm>
#include <new>
#include <vector>

namespace
{

// dlib scores a face 0 and up; a score below this is not taken as one.
// Faces in photos score 0.6 to 3, while the detector's stray finds in
// pictures without a face (a shirt's badge, a helmet, a photo's grain)
// reach 0.1 and in pictures without any face stay below -0.3.
const double LEAST_CONFIDENCE = 0.3;

} // namespace

struct FaceDetector
{
    dlib::frontal_face_detector detector;
};

extern "C" FaceDetector* LumbrakeMakeFaceDetector(void)
{
    // dlib reports failures by exceptions: none may leave this library.
    try
    {
        return new FaceDetector{dlib::get_frontal_face_detector()};
    }
    catch (...)
    {
        return nullptr;
    }
}

extern "C" void LumbrakeFreeFaceDetector(FaceDetector* detector)
{
    delete detector;
}

extern "C" int LumbrakeFindFaces(FaceDetector* detector, const unsigned char* rgb, int width, int height,
                                 FoundFace* faces, int most)
{
    if (!detector || !rgb || width <= 0 || height <= 0 || most < 0)
        return -1;
    try
    {
        dlib::array2d<dlib::rgb_pixel> colour(height, width);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const unsigned char* pixel = rgb + (size_t(y) * size_t(width) + size_t(x)) * 3;
                colour[y][x] = dlib::rgb_pixel(pixel[0], pixel[1], pixel[2]);
            }
        // Grey, as dlib's own examples give the detector its pictures.
        dlib::array2d<unsigned char> grey;
        dlib::assign_image(grey, colour);
        std::vector<dlib::rect_detection> found;
        detector->detector(grey, found, LEAST_CONFIDENCE);
        const int count = std::min(most, int(found.size()));
        for (int i = 0; i < count; ++i)
        {
            const dlib::rectangle& box = found[size_t(i)].rect;
            faces[i] = {int(box.left()), int(box.top()), int(box.width()), int(box.height()),
                        found[size_t(i)].detection_confidence};
        }
        return count;
    }
    catch (...)
    {
        return -1;
    }
}
