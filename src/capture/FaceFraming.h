// SPDX-License-Identifier: MIT
// Where the window puts the box on a picture that holds a face: the scale
// at which the most prominent face fills three quarters of the box's
// width, and the box centred on it.
#ifndef LUMBRAKE_CAPTURE_FACEFRAMING_H
#define LUMBRAKE_CAPTURE_FACEFRAMING_H

#include "capture/ViewLadder.h"
#include "faces/FaceDetection.h"

#include <vector>

// The face's width on the screen the window aims for, of the box's 48.
const int FRAMED_FACE_WIDTH = 36;

// The detector is given a copy of the picture at most this large: a search
// of it takes about 50 ms on four cores, and finds faces of 80 pixels and
// more in it, so that in a 12-megapixel photo a face a tenth of its width
// is found.
const long long MOST_SEARCHED_PIXELS = 1024 * 768;

// The ladder's largest scale, from the rung the window opens at down, at
// which a picture of width x height pixels (upright) has at most
// MOST_SEARCHED_PIXELS.
ViewScale SearchScale(int width, int height, int firstRung);

// The largest of the faces; of faces of like size (within one step of the
// ladder), the one the detector is surest of. Null when there is none.
const FoundFace* MostProminentFace(const std::vector<FoundFace>& faces);

// Of the rungs offered, the largest scale at which a face faceWidth
// picture pixels wide is at most FRAMED_FACE_WIDTH pixels wide on the
// screen; the last rung where none is.
int FramingRung(double faceWidth, const OfferedRungs& rungs);

struct FramedFace
{
    int rung;
    // The box's top-left corner in the window that centres it on the face,
    // before it is kept inside the picture.
    int boxX;
    int boxY;
};

// For a face found in a copy of the upright picture at the copy's scale.
FramedFace FrameFace(const FoundFace& face, ViewScale copyScale, const OfferedRungs& rungs);

#endif
