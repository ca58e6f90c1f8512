// SPDX-License-Identifier: MIT
#include "faces/FacePart.h"

#include "host/ProgramPart.h"

// All three entries are looked up even when an earlier one is missing, so a false return can leave
// part partly filled; the caller may use its pointers only after true.
bool FindFaceDetectorPart(FaceDetectorPart& part, std::string& why)
{
    const char* const LIBRARY = "liblumbrake-faces.so";
    part.make = reinterpret_cast<MakeFaceDetectorFunction>(
        FindProgramPartEntry(LIBRARY, "LumbrakeMakeFaceDetector", Binding::AT_LOAD, why));
    part.free = reinterpret_cast<FreeFaceDetectorFunction>(
        FindProgramPartEntry(LIBRARY, "LumbrakeFreeFaceDetector", Binding::AT_LOAD, why));
    part.find = reinterpret_cast<FindFacesFunction>(
        FindProgramPartEntry(LIBRARY, "LumbrakeFindFaces", Binding::AT_LOAD, why));
    return part.make && part.free && part.find;
}
