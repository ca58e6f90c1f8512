#ifndef LUMBRAKE_CAPTURE_LUMBRAKEICON_H
#define LUMBRAKE_CAPTURE_LUMBRAKEICON_H

#include <wx/icon.h>

// The program's 48 x 48 icon: the "LUMBRAKE" icon resource on Windows, the
// same picture compiled in elsewhere.
wxIcon LumbrakeIcon();

#endif
