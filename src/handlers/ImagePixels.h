// SPDX-License-Identifier: MIT
// The toolkit's images as the portrait code takes pixels, and back.
#ifndef LUMBRAKE_HANDLERS_IMAGEPIXELS_H
#define LUMBRAKE_HANDLERS_IMAGEPIXELS_H

#include "formats/RgbPixels.h"

#include <wx/image.h>

// The image's own pixels, not copied; empty for an image that is not ok.
RgbView ViewOf(const wxImage& image);

// A copy of the pixels as an image; not ok when there are none.
wxImage ImageOf(const RgbPixels& pixels);

// Each pixel of image a square of times x times, exactly: the toolkit's
// nearest-neighbour scaling rounds its step, and its squares come out one
// pixel larger or smaller at the edges.
wxImage Magnified(const wxImage& image, int times);

#endif
