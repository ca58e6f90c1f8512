// The host's "show this and end the process now" facility.
#ifndef LUMBRAKE_APP_FATALEXIT_H
#define LUMBRAKE_APP_FATALEXIT_H

#include <wx/string.h>

// Where the host has no such facility, the process ends with this status
// once the user has dismissed the error box.
const int FATAL_EXIT_STATUS = 3;

// Shows line in a modal error box, then ends the process at once: no
// clean-up runs and the caller's code after the call never runs.
[[noreturn]] void ShowFatalErrorAndExit(const wxString& line);

#endif
