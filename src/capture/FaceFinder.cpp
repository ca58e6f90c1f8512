// SPDX-License-Identifier: MIT
#include "capture/FaceFinder.h"

#include "host/Threads.h"

#include <string>

namespace
{

// More than any photo a player frames holds; the most prominent is used.
const int MOST_FACES = 64;

} // namespace

FaceFinder::~FaceFinder()
{
    // Joined before the free: Make may still be setting m_detector, and destroying a joinable
    // std::thread ends the program.
    if (m_making.joinable())
        m_making.join();
    if (m_detector)
        m_part.free(m_detector);
}

void FaceFinder::Prepare()
{
    const std::lock_guard<std::mutex> lock(m_searching);
    if (m_prepared)
        return;
    m_prepared = true;
    // With no thread to be had, made here: the selector opens later.
    StartOrRun(m_making, [this] { Make(); });
}

void FaceFinder::Make()
{
    std::string why;
    if (FindFaceDetectorPart(m_part, why))
        m_detector = m_part.make();
}

std::vector<FoundFace> FaceFinder::Find(RgbView picture, bool doubled)
{
    Prepare();
    const std::lock_guard<std::mutex> lock(m_searching);
    if (m_making.joinable())
        m_making.join();
    if (!m_detector || !picture.data)
        return {};
    std::vector<FoundFace> faces(MOST_FACES);
    const int found = m_part.find(m_detector, picture.data, picture.width, picture.height, doubled ? 1 : 0, faces.data(),
                                 MOST_FACES);
    faces.resize(size_t(found > 0 ? found : 0));
    return faces;
}
