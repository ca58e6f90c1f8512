// SPDX-License-Identifier: MIT
// Finding the face detector (faces/FaceDetection.h). FacePartLoaded.cpp
// loads it from a shared library of its own, so that only the window loads
// dlib's code and a batch run never does; FacePartLinked.cpp, for programs
// built in one piece (Windows, the tests), has it linked in.
#ifndef LUMBRAKE_FACES_FACEPART_H
#define LUMBRAKE_FACES_FACEPART_H

#include "faces/FaceDetection.h"

#include <string>

struct FaceDetectorPart
{
    MakeFaceDetectorFunction make = nullptr;
    FreeFaceDetectorFunction free = nullptr;
    FindFacesFunction find = nullptr;
};

// The detector's entries; false, with the reason in why, when its part
// cannot be loaded.
bool FindFaceDetectorPart(FaceDetectorPart& part, std::string& why);

#endif
