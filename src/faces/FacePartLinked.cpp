// SPDX-License-Identifier: MIT
// The face detector where it is linked into the program (Windows, the
// tests): its entry points taken as they are.
#include "faces/FacePart.h"

// Cannot fail, so the reason is left unnamed and untouched.
bool FindFaceDetectorPart(FaceDetectorPart& part, std::string&)
{
    part = {LumbrakeMakeFaceDetector, LumbrakeFreeFaceDetector, LumbrakeFindFaces};
    return true;
}
