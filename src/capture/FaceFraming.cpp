// SPDX-License-Identifier: MIT
#include "capture/FaceFraming.h"

#include "formats/PortraitFile.h"

#include <algorithm>
#include <cmath>

namespace
{

// Faces this much apart in width or less are of like size: the ladder's
// largest step.
const double LIKE_SIZE = 1.2;

double ScaleOf(ViewScale scale)
{
    return double(scale.numerator) / scale.denominator;
}

} // namespace

ViewScale SearchScale(int width, int height, int firstRung)
{
    // The product is taken in long long, as two int lengths multiplied could overflow.
    for (int rung = std::max(0, firstRung); rung < VIEW_LADDER_RUNGS; ++rung)
        if ((long long)ScaledLength(width, VIEW_LADDER[rung]) * ScaledLength(height, VIEW_LADDER[rung]) <=
            MOST_SEARCHED_PIXELS)
            return VIEW_LADDER[rung];
    return VIEW_LADDER[VIEW_LADDER_RUNGS - 1];
}

const FoundFace* MostProminentFace(const std::vector<FoundFace>& faces)
{
    int widest = 0;
    for (const FoundFace& face : faces)
        widest = std::max(widest, face.width);
    const FoundFace* chosen = nullptr;
    // With a widest face of 100, one of 84 still competes (84 * 1.2 = 100.8) but one of 80 does
    // not (96). On equal confidence the earlier face stays. The result points into the caller's
    // vector.
    for (const FoundFace& face : faces)
        if (face.width * LIKE_SIZE >= widest && (!chosen || face.confidence > chosen->confidence))
            chosen = &face;
    return chosen;
}

int FramingRung(double faceWidth, const OfferedRungs& rungs)
{
    // The last rung is itself on offer; the loop leaves it out because it is returned untested.
    for (int rung = rungs.first; rung < rungs.last; ++rung)
        if (faceWidth * ScaleOf(VIEW_LADDER[rung]) <= FRAMED_FACE_WIDTH)
            return rung;
    return rungs.last;
}

FramedFace FrameFace(const FoundFace& face, ViewScale copyScale, const OfferedRungs& rungs)
{
    // In upright picture pixels.
    const double perCopyPixel = 1 / ScaleOf(copyScale);
    const double centreX = (face.left + face.width / 2.0) * perCopyPixel;
    const double centreY = (face.top + face.height / 2.0) * perCopyPixel;
    const int rung = FramingRung(face.width * perCopyPixel, rungs);
    const double scale = ScaleOf(VIEW_LADDER[rung]);
    // A face with left 100 and width 60 in a half-scale copy has its centre at 130, so 260 in the
    // picture; at a scale of 1/4 that is 65, and boxX is 65 - 24 = 41.
    return {rung, int(std::lround(centreX * scale - BOX_WIDTH / 2.0)),
            int(std::lround(centreY * scale - BOX_HEIGHT / 2.0))};
}
