// SPDX-License-Identifier: MIT
#include "capture/FaceFraming.h"

#include "formats/PortraitFile.h"

#include <algorithm>
#include <cmath>

namespace
{

double ScaleOf(ViewScale scale)
{
    return double(scale.numerator) / scale.denominator;
}

// Every copy the detector may be given, the most detailed first: each of
// the ladder's scales, and above scale 1 a copy doubled from one of them.
std::vector<SearchPlan> Plans()
{
    std::vector<SearchPlan> plans;
    // A scale of one half or less is left out here, since doubling it gives at most scale 1.
    for (int rung = 0; rung < VIEW_LADDER_RUNGS; ++rung)
        if (2 * ScaleOf(VIEW_LADDER[rung]) > 1)
            plans.push_back({VIEW_LADDER[rung], true});
    for (int rung = 0; rung < VIEW_LADDER_RUNGS; ++rung)
        plans.push_back({VIEW_LADDER[rung], false});
    return plans;
}

} // namespace

double SearchPlan::Scale() const
{
    return CopyScale() * (doubled ? 2 : 1);
}

double SearchPlan::CopyScale() const
{
    return ScaleOf(copy);
}

long long SearchPlan::Pixels(int width, int height) const
{
    // Doubling both directions makes four times the pixels. The cast comes first so that the
    // product is formed in long long.
    return (long long)ScaledLength(width, copy) * ScaledLength(height, copy) * (doubled ? 4 : 1);
}

SearchPlan FirstSearch(int width, int height)
{
    // Never doubled: on two cores a doubled search of a small picture
    // made the first paint half as late again.
    const std::vector<SearchPlan> plans = Plans();
    for (const SearchPlan& plan : plans)
        if (!plan.doubled && plan.Pixels(width, height) <= MOST_SEARCHED_PIXELS)
            return plan;
    // Even the last, undoubled copy is over the budget, and it is used all the same.
    return plans.back();
}

SearchPlan FinerSearch(int width, int height)
{
    // The share takes over above a longer side of 1000: at 800 the face is 40 wide and the scale
    // wanted 2, at 4000 it is 160 and the scale 0.5.
    const double face = std::max(double(LEAST_FRAMED_FACE), FACE_SHARE * std::max(width, height));
    const double wanted = LEAST_FOUND_FACE / face;
    const std::vector<SearchPlan> plans = Plans();
    // The least detailed that is detailed enough, else the most within the
    // budget.
    const SearchPlan* chosen = nullptr;
    for (const SearchPlan& plan : plans)
    {
        if (plan.Pixels(width, height) > MOST_FINER_PIXELS)
            continue;
        // The first plan within the budget is taken even if it falls short of wanted; later ones
        // replace it only while they still reach it. The small margin absorbs rounding.
        if (!chosen || plan.Scale() >= wanted - 1e-9)
            chosen = &plan;
        else
            break;
    }
    return chosen ? *chosen : plans.back();
}

bool IsFiner(const SearchPlan& finer, const SearchPlan& first)
{
    return finer.Scale() > first.Scale() + 1e-9;
}

const FoundFace* WidestFace(const std::vector<FoundFace>& faces)
{
    // The result points into faces, so it holds only while that vector is unchanged. On a full tie
    // the earlier face stays.
    const FoundFace* chosen = nullptr;
    for (const FoundFace& face : faces)
        if (!chosen || face.width > chosen->width ||
            (face.width == chosen->width && face.confidence > chosen->confidence))
            chosen = &face;
    return chosen;
}

std::vector<FoundFace> FacesInTurn(std::vector<FoundFace> faces)
{
    const FoundFace* widest = WidestFace(faces);
    // An empty list must leave here: begin() + 1 below needs at least one face.
    if (!widest)
        return faces;
    std::iter_swap(faces.begin(), faces.begin() + (widest - faces.data()));
    std::stable_sort(faces.begin() + 1, faces.end(), [](const FoundFace& a, const FoundFace& b) {
        return a.left != b.left ? a.left < b.left : a.top < b.top;
    });
    return faces;
}

int FramingRung(double faceWidth, const OfferedRungs& rungs)
{
    // Stops at the first rung that fits, so the ladder must run from larger to smaller scales. A
    // face 100 wide needs a scale of 0.36 or less.
    for (int rung = rungs.first; rung < rungs.last; ++rung)
        if (faceWidth * ScaleOf(VIEW_LADDER[rung]) <= FRAMED_FACE_WIDTH)
            return rung;
    return rungs.last;
}

FramedFace FrameFace(const FoundFace& face, double copyScale, const OfferedRungs& rungs)
{
    // In upright picture pixels.
    const double perCopyPixel = 1 / copyScale;
    // With copyScale 0.5, a face at left 100 and 80 wide has its centre at 140 in the copy, 280 in
    // the picture.
    const double centreX = (face.left + face.width / 2.0) * perCopyPixel;
    const double centreY = (face.top + face.height / 2.0) * perCopyPixel;
    const int rung = FramingRung(face.width * perCopyPixel, rungs);
    const double scale = ScaleOf(VIEW_LADDER[rung]);
    return {rung, int(std::lround(centreX * scale - BOX_WIDTH / 2.0)),
            int(std::lround(centreY * scale - BOX_HEIGHT / 2.0))};
}
