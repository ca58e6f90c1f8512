// SPDX-License-Identifier: MIT
// Faces found with dlib's HOG frontal face detector, whose model is
// compiled into dlib's headers: no model file is read.
//
// dlib scans a pyramid of ever smaller copies of the picture (each 5/6 of
// the one before), one after another. Here the copies are made as dlib
// makes them and scanned on threads of their own by copies of the
// detector that each scan one level, so that the window waits a third of
// the time; the finds are then put together as dlib puts them together:
// the surest first, none that overlaps one already taken.
#include "faces/FaceDetection.h"

#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/image_transforms/assign_image.h>

#include <algorithm>
#include <new>
#include <thread>
#include <vector>

namespace
{

// dlib scores a face 0 and up; a score below this is not taken as one.
// Faces in photos score 0.6 to 3, while the detector's stray finds in
// pictures without a face (a shirt's badge, a helmet, a photo's grain)
// reach 0.1 and in pictures without any face stay below -0.3.
const double LEAST_CONFIDENCE = 0.3;

// The largest level takes almost a third of the work: more threads than
// this gain nothing.
const unsigned MOST_THREADS = 4;

using Pyramid = dlib::pyramid_down<6>;

// How small dlib's scanner lets the pyramid's levels get, and how many.
struct PyramidLimits
{
    unsigned long width;
    unsigned long height;
    unsigned long levels;
};

// The pyramid dlib's scanner would make of grey: grey itself, then each
// level made from the one before, down to the scanner's smallest.
std::vector<dlib::array2d<unsigned char>> PyramidOf(dlib::array2d<unsigned char>& grey, const PyramidLimits& limits)
{
    Pyramid pyramid;
    unsigned long count = 0;
    dlib::rectangle rect = dlib::get_rect(grey);
    do
    {
        rect = pyramid.rect_down(rect);
        ++count;
    } while (rect.width() >= limits.width && rect.height() >= limits.height && count < limits.levels);
    std::vector<dlib::array2d<unsigned char>> levels(count);
    dlib::swap(levels[0], grey);
    for (unsigned long level = 1; level < count; ++level)
        pyramid(levels[level - 1], levels[level]);
    return levels;
}

} // namespace

struct FaceDetector
{
    dlib::test_box_overlap overlaps;
    // One per thread, each scanning a single level of the pyramid.
    std::vector<dlib::frontal_face_detector> levelScanners;
    PyramidLimits limits;
};

extern "C" FaceDetector* LumbrakeMakeFaceDetector(void)
{
    // dlib reports failures by exceptions: none may leave this library.
    try
    {
        const dlib::frontal_face_detector full = dlib::get_frontal_face_detector();
        const dlib::frontal_face_detector::image_scanner_type& scanner = full.get_scanner();
        dlib::frontal_face_detector::image_scanner_type oneLevel;
        oneLevel.copy_configuration(scanner);
        oneLevel.set_max_pyramid_levels(1);
        std::vector<dlib::frontal_face_detector::feature_vector_type> weights;
        for (unsigned long i = 0; i < full.num_detectors(); ++i)
            weights.push_back(full.get_w(i));
        const unsigned threads = std::max(1u, std::min(MOST_THREADS, std::thread::hardware_concurrency()));
        return new FaceDetector{full.get_overlap_tester(),
                                std::vector<dlib::frontal_face_detector>(
                                    threads, dlib::frontal_face_detector(oneLevel, full.get_overlap_tester(), weights)),
                                {scanner.get_min_pyramid_layer_width(), scanner.get_min_pyramid_layer_height(),
                                 scanner.get_max_pyramid_levels()}};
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
        const std::vector<dlib::array2d<unsigned char>> levels = PyramidOf(grey, detector->limits);

        // Each level to the thread with the least work so far, largest
        // first; a level has 25/36 of the pixels of the one before.
        const size_t threads = std::min(detector->levelScanners.size(), levels.size());
        std::vector<std::vector<size_t>> levelsOf(threads);
        std::vector<double> work(threads, 0);
        double cost = 1;
        for (size_t level = 0; level < levels.size(); ++level, cost *= 25.0 / 36)
        {
            const size_t least = size_t(std::min_element(work.begin(), work.end()) - work.begin());
            levelsOf[least].push_back(level);
            work[least] += cost;
        }
        std::vector<std::vector<dlib::rect_detection>> found(levels.size());
        const auto scan = [&](size_t thread) {
            Pyramid pyramid;
            for (size_t level : levelsOf[thread])
            {
                detector->levelScanners[thread](levels[level], found[level], LEAST_CONFIDENCE);
                for (dlib::rect_detection& face : found[level])
                    face.rect = pyramid.rect_up(face.rect, (unsigned int)level);
            }
        };
        // An exception on a thread of its own would end the program: each
        // thread keeps its own, and the first is passed on.
        std::vector<std::exception_ptr> failures(threads);
        std::vector<std::thread> running;
        for (size_t thread = 1; thread < threads; ++thread)
            running.emplace_back([&, thread] {
                try
                {
                    scan(thread);
                }
                catch (...)
                {
                    failures[thread] = std::current_exception();
                }
            });
        scan(0);
        for (std::thread& thread : running)
            thread.join();
        for (const std::exception_ptr& failure : failures)
            if (failure)
                std::rethrow_exception(failure);

        std::vector<dlib::rect_detection> all;
        for (const std::vector<dlib::rect_detection>& level : found)
            all.insert(all.end(), level.begin(), level.end());
        std::sort(all.rbegin(), all.rend());
        std::vector<dlib::rect_detection> kept;
        for (const dlib::rect_detection& face : all)
            if (std::none_of(kept.begin(), kept.end(),
                             [&](const dlib::rect_detection& other) { return detector->overlaps(other.rect, face.rect); }))
                kept.push_back(face);

        const int count = std::min(most, int(kept.size()));
        for (int i = 0; i < count; ++i)
        {
            const dlib::rectangle& box = kept[size_t(i)].rect;
            faces[i] = {int(box.left()), int(box.top()), int(box.width()), int(box.height()),
                        kept[size_t(i)].detection_confidence};
        }
        return count;
    }
    catch (...)
    {
        return -1;
    }
}
