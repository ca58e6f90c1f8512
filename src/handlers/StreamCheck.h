// SPDX-License-Identifier: MIT
// The shape every checked reader shares: look at the picture from the
// stream's position, put the stream back, and hand it to the toolkit's
// reader only when the look found nothing that reader would mishandle.
#ifndef LUMBRAKE_HANDLERS_STREAMCHECK_H
#define LUMBRAKE_HANDLERS_STREAMCHECK_H

#include <wx/image.h>
#include <wx/stream.h>

#include <functional>

// True when check passed on the stream and the stream is back where it
// was; otherwise image is emptied, as a failed load leaves it.
bool PassesCheck(wxImage* image, wxInputStream& stream, const std::function<bool(wxInputStream&)>& check);

#endif
