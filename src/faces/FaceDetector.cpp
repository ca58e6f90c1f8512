// SPDX-License-Identifier: MIT
// Faces found with dlib's HOG frontal face detector, whose model is
// compiled into dlib's headers: no model file is read.
//
// dlib scans a pyramid of ever smaller copies of the picture (each 5/6 of
// the one before) with each of its five filters (a face from the front,
// turned left or right, tilted left or right), one after another. Here the
// same work is split into jobs on threads of their own: each level's HOG
// features are worked out as soon as the level is made, and each filter
// scans them as soon as they are there. The largest level's features are
// the longest job, so the window waits about a quarter of dlib's time.
// The finds are put together as dlib puts them together: the surest
// first, none that overlaps one already taken.
#include "faces/FaceDetection.h"
#include "host/Threads.h"

#include <dlib/image_processing/frontal_face_detector.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace
{

// dlib scores a face 0 and up; a score below this is not taken as one.
// Faces in photos score 0.6 to 3, while the detector's stray finds in
// pictures without a face (a shirt's badge, a helmet, a photo's grain)
// reach 0.1 and in pictures without any face stay below -0.3.
const double LEAST_CONFIDENCE = 0.3;

// The largest level's features take about a sixth of all the work: more
// threads than this gain nothing.
const unsigned MOST_THREADS = 6;

// A level's share of the work goes about half to its features and a tenth
// to each filter's scan of them.
const double FEATURES_SHARE = 0.5;
const double FILTER_SHARE = 0.1;

using Pyramid = dlib::pyramid_down<6>;
using Scanner = dlib::frontal_face_detector::image_scanner_type;
using Filter = dlib::processed_weight_vector<Scanner>;

// How small dlib's scanner lets the pyramid's levels get, and how many.
struct PyramidLimits
{
    unsigned long width;
    unsigned long height;
    unsigned long levels;
};

// How many levels dlib's scanner makes of a picture: the picture itself,
// then each 5/6 of the one before, down to the scanner's smallest.
unsigned long LevelsOf(const dlib::rectangle& picture, const PyramidLimits& limits)
{
    Pyramid pyramid;
    unsigned long count = 0;
    dlib::rectangle rect = picture;
    do
    {
        rect = pyramid.rect_down(rect);
        ++count;
    } while (rect.width() >= limits.width && rect.height() >= limits.height && count < limits.levels);
    return count;
}

// Jobs for a few threads, the largest first; the threads end when every
// job is done and no more will come.
class Jobs
{
public:
    struct Job
    {
        double cost;
        unsigned long level;
        int filter; // -1: the level's features
        bool operator<(const Job& other) const { return cost < other.cost; }
    };

    void Add(const Job& job)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_waiting.push(job);
        }
        m_changed.notify_one();
    }

    void NoMoreToCome()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_allCome = true;
        }
        m_changed.notify_all();
    }

    // Does jobs until there are none left; a job that throws ends the
    // others too, and its exception is kept.
    template <typename Do> void Work(const Do& doJob)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;)
        {
            m_changed.wait(lock, [this] { return !m_waiting.empty() || (m_allCome && m_running == 0) || m_failure; });
            if (m_waiting.empty() || m_failure)
                break;
            const Job job = m_waiting.top();
            m_waiting.pop();
            ++m_running;
            lock.unlock();
            std::exception_ptr failure;
            try
            {
                doJob(job);
            }
            catch (...)
            {
                failure = std::current_exception();
            }
            lock.lock();
            --m_running;
            if (failure && !m_failure)
                m_failure = failure;
            m_changed.notify_all();
        }
    }

    std::exception_ptr Failure() const { return m_failure; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::priority_queue<Job> m_waiting;
    bool m_allCome = false;
    int m_running = 0;
    std::exception_ptr m_failure;
};

} // namespace

struct FaceDetector
{
    dlib::test_box_overlap overlaps;
    // The detector's scanner, set to scan the one level it is given.
    Scanner oneLevel;
    std::vector<Filter> filters;
    PyramidLimits limits{};
    unsigned threads = 1;
};

extern "C" FaceDetector* LumbrakeMakeFaceDetector(void)
{
    // dlib reports failures by exceptions: none may leave this library.
    try
    {
        const dlib::frontal_face_detector full = dlib::get_frontal_face_detector();
        const Scanner& scanner = full.get_scanner();
        std::unique_ptr<FaceDetector> detector(new FaceDetector);
        detector->overlaps = full.get_overlap_tester();
        detector->oneLevel.copy_configuration(scanner);
        detector->oneLevel.set_max_pyramid_levels(1);
        for (unsigned long i = 0; i < full.num_detectors(); ++i)
        {
            Filter filter;
            filter.w = full.get_w(i);
            filter.init(detector->oneLevel);
            detector->filters.push_back(filter);
        }
        detector->limits = {scanner.get_min_pyramid_layer_width(), scanner.get_min_pyramid_layer_height(),
                            scanner.get_max_pyramid_levels()};
        detector->threads = std::min(MOST_THREADS, Cores());
        return detector.release();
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

namespace
{

// Grey, as dlib turns a colour picture grey; enlarged where asked as dlib
// enlarges a picture for faces smaller than its filters.
dlib::array2d<unsigned char> GreyPicture(const unsigned char* rgb, int width, int height, bool doubled)
{
    dlib::array2d<unsigned char> grey(height, width);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned char* pixel = rgb + (size_t(y) * size_t(width) + size_t(x)) * 3;
            dlib::assign_pixel(grey[y][x], dlib::rgb_pixel(pixel[0], pixel[1], pixel[2]));
        }
    if (doubled)
    {
        dlib::pyramid_down<2> halves;
        dlib::pyramid_up(grey, halves);
    }
    return grey;
}

// What each filter finds at each level of the picture's pyramid, in the
// picture's pixels: level by level, filter by filter (index level *
// filters + filter). The levels are made here, each from the one before,
// while helper threads scan those already made.
std::vector<std::vector<dlib::rect_detection>> ScanLevels(const FaceDetector& detector,
                                                          dlib::array2d<unsigned char>& grey)
{
    const unsigned long count = LevelsOf(dlib::get_rect(grey), detector.limits);
    const size_t filters = detector.filters.size();
    std::vector<dlib::array2d<unsigned char>> levels(count);
    const std::unique_ptr<Scanner[]> scanners(new Scanner[count]);
    std::vector<std::vector<dlib::rect_detection>> found(count * filters);
    const auto costOf = [&](unsigned long level, double share) { return double(levels[level].size()) * share; };

    Jobs jobs;
    const auto doJob = [&](const Jobs::Job& job) {
        if (job.filter < 0)
        {
            scanners[job.level].copy_configuration(detector.oneLevel);
            scanners[job.level].load(levels[job.level]);
            for (size_t filter = 0; filter < filters; ++filter)
                jobs.Add({costOf(job.level, FILTER_SHARE), job.level, int(filter)});
            return;
        }
        // As dlib's object_detector scans with each of its filters.
        const Filter& filter = detector.filters[size_t(job.filter)];
        const double threshold = filter.w(detector.oneLevel.get_num_dimensions());
        std::vector<std::pair<double, dlib::rectangle>> hits;
        scanners[job.level].detect(filter.get_detect_argument(), hits, threshold + LEAST_CONFIDENCE);
        Pyramid pyramid;
        std::vector<dlib::rect_detection>& mine = found[job.level * filters + size_t(job.filter)];
        for (const auto& hit : hits)
        {
            dlib::rect_detection face;
            face.detection_confidence = hit.first - threshold;
            face.weight_index = unsigned(job.filter);
            face.rect = pyramid.rect_up(hit.second, (unsigned int)job.level);
            mine.push_back(face);
        }
    };
    // Fewer helpers where the system gives fewer threads; none runs here,
    // where the levels are made first.
    std::vector<std::thread> helpers;
    for (unsigned thread = 1; thread < detector.threads; ++thread)
    {
        std::thread helper;
        if (!StartThread(helper, [&] { jobs.Work(doJob); }))
            break;
        helpers.push_back(std::move(helper));
    }
    std::exception_ptr failure;
    try
    {
        dlib::swap(levels[0], grey);
        jobs.Add({costOf(0, FEATURES_SHARE), 0, -1});
        Pyramid pyramid;
        for (unsigned long level = 1; level < count; ++level)
        {
            pyramid(levels[level - 1], levels[level]);
            jobs.Add({costOf(level, FEATURES_SHARE), level, -1});
        }
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    jobs.NoMoreToCome();
    if (!failure)
        jobs.Work(doJob);
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
    if (jobs.Failure())
        std::rethrow_exception(jobs.Failure());
    return found;
}

// The finds in dlib's order: filter by filter, each filter's finds the
// surest first; then all of them the surest first, and none kept that
// overlaps one kept before it.
std::vector<dlib::rect_detection> InDlibsOrder(const FaceDetector& detector,
                                               const std::vector<std::vector<dlib::rect_detection>>& found)
{
    const size_t filters = detector.filters.size();
    const size_t count = filters ? found.size() / filters : 0;
    std::vector<dlib::rect_detection> all;
    for (size_t filter = 0; filter < filters; ++filter)
    {
        const size_t first = all.size();
        for (size_t level = 0; level < count; ++level)
        {
            const std::vector<dlib::rect_detection>& mine = found[level * filters + filter];
            all.insert(all.end(), mine.begin(), mine.end());
        }
        std::stable_sort(all.begin() + long(first), all.end(),
                         [](const dlib::rect_detection& a, const dlib::rect_detection& b) {
                             return a.detection_confidence > b.detection_confidence;
                         });
    }
    if (filters > 1)
        std::sort(all.rbegin(), all.rend());
    std::vector<dlib::rect_detection> kept;
    for (const dlib::rect_detection& face : all)
        if (std::none_of(kept.begin(), kept.end(),
                         [&](const dlib::rect_detection& other) { return detector.overlaps(other.rect, face.rect); }))
            kept.push_back(face);
    return kept;
}

} // namespace

extern "C" int LumbrakeFindFaces(FaceDetector* detector, const unsigned char* rgb, int width, int height,
                                 int doubled, FoundFace* faces, int most)
{
    if (!detector || !rgb || width <= 0 || height <= 0 || most < 0)
        return -1;
    try
    {
        dlib::array2d<unsigned char> grey = GreyPicture(rgb, width, height, doubled != 0);
        const std::vector<dlib::rect_detection> kept = InDlibsOrder(*detector, ScanLevels(*detector, grey));
        const int given = std::min(most, int(kept.size()));
        const dlib::pyramid_down<2> halves;
        for (int i = 0; i < given; ++i)
        {
            const dlib::rectangle box =
                doubled ? dlib::rectangle(halves.rect_down(kept[size_t(i)].rect)) : kept[size_t(i)].rect;
            faces[i] = {int(box.left()), int(box.top()), int(box.width()), int(box.height()),
                        kept[size_t(i)].detection_confidence};
        }
        return given;
    }
    catch (...)
    {
        return -1;
    }
}
