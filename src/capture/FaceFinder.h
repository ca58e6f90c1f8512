// SPDX-License-Identifier: MIT
// The faces in a picture the window opens, found with the face detector
// (faces/FaceDetection.h). Making the detector takes a few hundred
// milliseconds, so it is made on a thread of its own while the player
// chooses the picture; a search waits for it where it is not ready yet.
#ifndef LUMBRAKE_CAPTURE_FACEFINDER_H
#define LUMBRAKE_CAPTURE_FACEFINDER_H

#include "faces/FacePart.h"
#include "formats/RgbPixels.h"

#include <mutex>
#include <thread>
#include <vector>

class FaceFinder
{
public:
    FaceFinder() = default;
    ~FaceFinder();
    FaceFinder(const FaceFinder&) = delete;
    FaceFinder& operator=(const FaceFinder&) = delete;

    // Starts making the detector, once.
    void Prepare();

    // The faces in the picture, as it is given (upright), searched doubled
    // in size where asked (faces/FaceDetection.h); none where the detector
    // could not be loaded or made. One search at a time, on any thread.
    std::vector<FoundFace> Find(RgbView picture, bool doubled = false);

private:
    // The worker's job: load the detector's part and make it.
    void Make();

    std::mutex m_searching;
    std::thread m_making;
    bool m_prepared = false;
    FaceDetectorPart m_part;
    FaceDetector* m_detector = nullptr;
};

#endif
