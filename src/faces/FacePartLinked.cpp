// SPDX-License-Identifier: MIT
#include "faces/FacePart.h"

// Cannot fail, so the reason is left unnamed and untouched.
bool FindFaceDetectorPart(FaceDetectorPart& part, std::string&)
{
    part = {LumbrakeMakeFaceDetector, LumbrakeFreeFaceDetector, LumbrakeFindFaces};
    return true;
}
