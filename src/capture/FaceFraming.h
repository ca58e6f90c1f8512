// SPDX-License-Identifier: MIT
// Where the window puts the box on a picture that holds a face: the scale
// at which the widest face fills three quarters of the box's width, and
// the box centred on it; and the copies of the picture searched for faces.
#ifndef LUMBRAKE_CAPTURE_FACEFRAMING_H
#define LUMBRAKE_CAPTURE_FACEFRAMING_H

#include "capture/ViewLadder.h"
#include "faces/FaceDetection.h"

#include <vector>

// The face's width on the screen the window aims for, of the box's 48.
const int FRAMED_FACE_WIDTH = 36;

// The detector finds faces of about 80 pixels and more in what it is given.
const int LEAST_FOUND_FACE = 80;

// Before the window first shows the picture, the detector is given a copy
// of it of at most this many pixels, never enlarged: small enough for the
// search not to keep the window from opening. Afterwards, a finer copy of at most
// MOST_FINER_PIXELS is searched, enlarged for a small picture, so that
// faces at least LEAST_FRAMED_FACE pixels wide, or a FACE_SHARE of a
// photo's longer side, are found too.
const long long MOST_SEARCHED_PIXELS = 1024 * 768;
const long long MOST_FINER_PIXELS = 2048 * 1536;
const int LEAST_FRAMED_FACE = 40;
const double FACE_SHARE = 0.04;

// A copy of the upright picture for the detector: at one of the ladder's
// scales, and doubled in each direction by the detector itself, which
// enlarges the picture it is given as dlib enlarges pictures for small
// faces, where a small picture's faces need more pixels than it has.
struct SearchPlan
{
    ViewScale copy;
    bool doubled = false;
    // Pixels the detector searches per upright picture pixel.
    double Scale() const;
    // Copy pixels per upright picture pixel: the faces found are in the
    // copy's pixels.
    double CopyScale() const;
    long long Pixels(int width, int height) const;
};

// The search made before the first paint of a picture of width x height
// pixels (upright): the most detail within MOST_SEARCHED_PIXELS, up to the
// picture's own; whatever the screen.
SearchPlan FirstSearch(int width, int height);

// The finer search, made after the first paint: the least detail at which
// a face LEAST_FRAMED_FACE wide, or FACE_SHARE of the picture's longer
// side, whichever is wider, is LEAST_FOUND_FACE in the copy, within
// MOST_FINER_PIXELS. No finer than first where it would find no more.
SearchPlan FinerSearch(int width, int height);
bool IsFiner(const SearchPlan& finer, const SearchPlan& first);

// The widest of the faces; of faces of the same width, the one the
// detector is surest of. Null when there is none.
const FoundFace* WidestFace(const std::vector<FoundFace>& faces);

// The faces in the order Tab goes through them: the widest first (the one
// the window opens with), then the others from left to right.
std::vector<FoundFace> FacesInTurn(std::vector<FoundFace> faces);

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

// For a face found in a copy of the upright picture with copyScale copy
// pixels per picture pixel.
FramedFace FrameFace(const FoundFace& face, double copyScale, const OfferedRungs& rungs);

#endif
