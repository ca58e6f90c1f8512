// SPDX-License-Identifier: MIT
// The window's reporter: a failure ends the window run with one error box
// saying what went wrong, translated, and for each file or folder
// concerned its path and the system's reason, so that the player can see
// which folder to fix.
#ifndef LUMBRAKE_SAVING_FATALERRORBOX_H
#define LUMBRAKE_SAVING_FATALERRORBOX_H

#include "errors/ErrorReporter.h"

#include <wx/string.h>

class FatalErrorBox final : public ErrorReporter
{
public:
    void ReportError(const Failure& failure) const override { ReportAndExit(failure); }

    // Shows the failure under the application's name in the host's error
    // box, then ends the process: nothing after the call runs.
    [[noreturn]] void ReportAndExit(const Failure& failure) const;
};

// The text translated, the detail after it, then "path: reason" on a line
// per cause, then the advice translated.
wxString WindowWording(const Failure& failure);

#endif
