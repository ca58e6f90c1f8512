// SPDX-License-Identifier: MIT
// What the face detector (FaceDetector.cpp, dlib's frontal face detector)
// gives the capture window. On Linux the detector is a shared library of
// its own, loaded only by the window (faces/FacePart.h), so the interface
// is plain C: nothing of the C++ runtime, nor any of dlib's exceptions,
// crosses it.
#ifndef LUMBRAKE_FACES_FACEDETECTION_H
#define LUMBRAKE_FACES_FACEDETECTION_H

extern "C" {

// A face, in pixels of the picture it was found in: the square from the
// eyebrows to the chin that the detector was trained on.
struct FoundFace
{
    int left;
    int top;
    int width;
    int height;
    double confidence; // the detector's score: higher is surer
};

struct FaceDetector;

// Makes a detector: its model, compiled in, is unpacked, which takes a few
// hundred milliseconds. Null when that failed.
typedef struct FaceDetector* (*MakeFaceDetectorFunction)(void);
typedef void (*FreeFaceDetectorFunction)(struct FaceDetector* detector);
// The faces in a picture of width x height pixels, three bytes each (red,
// green, blue), row after row; at most most of them, into faces. With
// doubled, the picture is searched enlarged twice in each direction, for
// faces of half the size the detector finds otherwise; the faces are
// still in the given picture's pixels. How many were found, or -1 when the
// search failed. One search at a time per detector, on any thread.
typedef int (*FindFacesFunction)(struct FaceDetector* detector, const unsigned char* rgb, int width, int height,
                                 int doubled, struct FoundFace* faces, int most);

// The detector's entries, by these names in its shared library.
struct FaceDetector* LumbrakeMakeFaceDetector(void);
void LumbrakeFreeFaceDetector(struct FaceDetector* detector);
int LumbrakeFindFaces(struct FaceDetector* detector, const unsigned char* rgb, int width, int height, int doubled,
                      struct FoundFace* faces, int most);
}

#endif
